#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display/bitmap.h"
#include "platform/display/geometry.h"

/// Pixels that never change, shared by all that show them. They are made when first needed, so a
/// run that draws nothing decodes nothing.
class Picture {
 public:
  using Source = std::function<Bitmap()>;

  explicit Picture(Bitmap pixels);
  /// `name` is the file that the pixels come from, if there is one.
  Picture(Vec2 size, Source source, std::string name = {});

  /// In pixels.
  Vec2 size() const { return pSize; }
  const std::string& name() const { return pName; }

  /// Empty when the file turns out to be broken.
  const Bitmap& pixels();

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
  std::shared_ptr<Preparation> pPreparation;
  std::optional<Bitmap> pPixels;
  bool pAskedFor = false;
};
