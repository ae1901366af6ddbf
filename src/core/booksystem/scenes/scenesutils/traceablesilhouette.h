#pragma once

#include "core/booksystem/scenegames/traceshapes/traceableshape.h"
#include "platform/audio/sound.h"

/// A traceable shape of a fixed size whose files all lie in one folder. It shows the shape as a
/// faint silhouette of its mask, always shows its guide points, keeps every touch on its box, and
/// plays its own sounds: at a reached point, at a finished path and at a wrong trace.
class TraceableSilhouette final : public TraceableShape {
 public:
  /// `folder` ends in "/" and holds "<id>.json", its mask, "point.png", "endpoint.png" and the
  /// sounds "wrong.mp3", "point.mp3" and "endtrace.mp3".
  TraceableSilhouette(const std::string& id, const Path& folder, bool editing = false);

 private:
  void onPointReached() override;
  void onPathDone() override;
  void onWrong() override;
  Vec2 sampleAt(const Touch& touch) const override;
  void markRecordedPoint(Vec2 at) override;

  Path pFolder;
  SoundHandle pWrongTrace;
  SoundHandle pPoint;
  SoundHandle pEndTrace;
};
