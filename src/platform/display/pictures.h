#pragma once

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/picture.h"
#include "platform/system/path.h"

/// Loads PNG and JPEG files. A picture of the resource directory is shared while anything shows
/// it, and the last small ones loaded stay a while after, so that a picture shown now and then (a
/// falling fruit, a celebration's buttons) is not read from the disk each time. Any other picture
/// is read anew each time, because its file may have been rewritten.
class Pictures {
 public:
  /// With `decodeAhead`, decoding starts on other threads as soon as a picture is loaded.
  explicit Pictures(bool decodeAhead);

  /// Null, with a trace line, when the file is missing or is no picture. Made as fine as the file.
  std::shared_ptr<Picture> load(const Path& path);
  /// To be drawn at this size, in units: made no finer than the screen shows it.
  std::shared_ptr<Picture> load(const Path& path, Vec2 drawnSize);
  /// To be drawn at the size, in units, that this gives for the file's size in pixels.
  std::shared_ptr<Picture> load(const Path& path, const std::function<Vec2(Vec2)>& drawnSize);
  /// To be drawn at this many of the file's pixels to the unit.
  std::shared_ptr<Picture> loadAtDensity(const Path& path, float pixelsPerUnit);
  /// Loads a picture of the resource directory and keeps it even while nothing shows it.
  void keep(const Path& path);
  void keep(std::shared_ptr<Picture> picture);
  /// A picture decoded ahead that is to be shown soon, though no frame has drawn it yet, such as
  /// the next sequence of an animation, waits outside the budget of `settle`.
  void expect(const std::shared_ptr<Picture>& picture);
  /// Called after a frame is drawn. Pictures decoded ahead that no frame has drawn yet, such as
  /// those of a hidden panel, may take only so much memory: beyond that the oldest are freed, to be
  /// decoded again if they are shown after all.
  void settle();

 private:
  /// `fineness` gives the share of the file's pixels each way that is drawn, from their size.
  std::shared_ptr<Picture> loadAtFineness(const Path& path,
                                          const std::function<float(Vec2)>& fineness);
  std::shared_ptr<Picture> read(const Path& path);
  /// Keeps the picture among the recent ones, and lets the oldest go beyond the budget.
  void remember(const std::shared_ptr<Picture>& picture);

  bool pDecodeAhead;
  std::map<std::string, std::weak_ptr<Picture>> pShared;
  std::vector<std::shared_ptr<Picture>> pKept;
  /// The most recently loaded first.
  std::list<std::shared_ptr<Picture>> pRecent;
  std::size_t pRecentBytes = 0;
  /// What was decoded ahead and may not have been drawn yet, the oldest first.
  std::list<std::weak_ptr<Picture>> pAhead;
};

extern Pictures* gPictures;
