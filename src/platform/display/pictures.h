#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/picture.h"
#include "platform/system/path.h"

/// Loads PNG and JPEG files. A picture of the resource directory is shared while anything shows
/// it; any other is read anew each time, because its file may have been rewritten.
class Pictures {
 public:
  /// With `decodeAhead`, decoding starts on other threads as soon as a picture is loaded.
  explicit Pictures(bool decodeAhead);

  /// Null, with a trace line, when the file is missing or is no picture.
  std::shared_ptr<Picture> load(const Path& path);
  /// Loads a picture of the resource directory and keeps it even while nothing shows it.
  void keep(const Path& path);

 private:
  std::shared_ptr<Picture> read(const Path& path) const;

  bool pDecodeAhead;
  std::map<std::string, std::weak_ptr<Picture>> pShared;
  std::vector<std::shared_ptr<Picture>> pKept;
};

extern Pictures* gPictures;
