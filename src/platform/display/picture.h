#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/bitmap.h"
#include "platform/display/geometry.h"

/// Pixels that never change, shared by all that show them. They are made when first needed, so a
/// run that draws nothing decodes nothing.
///
/// A picture from a file is made with fewer pixels than the file has when all that shows it draws
/// it smaller than that. Its size stays the file's, and its pixels cover the same ground.
class Picture {
 public:
  using Source = std::function<Bitmap()>;

  explicit Picture(Bitmap pixels);
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture();
  /// `name` is the file that the pixels come from, if there is one.
  Picture(Vec2 size, Source source, std::string name = {});

  /// In the file's pixels.
  Vec2 size() const { return pSize; }
  const std::string& name() const { return pName; }

  /// Empty when the file turns out to be broken.
  const Bitmap& pixels();

  /// Says that the picture is drawn with this share of its file's pixels each way, 1 being one
  /// screen pixel to each. Its pixels are made as fine as the finest that was asked for before
  /// they were. When they turn out to be too coarse by much, they are made again, finer than
  /// asked for, and the generation counts on. Pixels made ahead are made again ahead too: the
  /// coarse ones stay until the finer are done, and are replaced at a later call. Coarse pixels
  /// that no worker has begun are made finer in their place.
  void drawnAt(float fineness);
  /// The share of the file's pixels each way that its pixels have, or will have when made.
  float fineness() const;
  int generation() const { return pGeneration; }

  /// Starts making the pixels on another thread, unless they were made once already; the source
  /// must allow that.
  void prepare();
  /// Frees the pixels if they can be made again.
  void releasePixels();
  /// The bytes of pixels made ahead that nothing has asked for yet, also while they are made.
  std::size_t waitingBytes() const;
  /// Frees pixels made ahead that nothing has asked for, once they are done, so that they are
  /// made again if they are wanted after all. Gives whether it freed them.
  bool forgetWaiting();

 private:
  Vec2 pSize;
  Source pSource;
  std::string pName;
  struct Preparation;
  std::shared_ptr<Preparation> startMaking(float fineness);
  /// Takes the finer pixels once they are done.
  void takeFiner();

  std::shared_ptr<Preparation> pPreparation;
  /// Finer pixels being made ahead, of `pFinerAt`, to replace those of this generation.
  std::shared_ptr<Preparation> pFiner;
  float pFinerAt = 0;
  /// Made ahead but no longer needed, and left to finish, since dropping it would wait.
  std::shared_ptr<Preparation> pAbandoned;
  std::optional<Bitmap> pPixels;
  bool pAskedFor = false;
  bool pMadeAhead = false;
  /// The finest that was asked for, if anything was.
  float pWanted = 0;
  /// The fineness of the pixels made or being made; none while there are none.
  float pMade = 0;
  int pGeneration = 0;
};
