/*
 * Sets up TraceableShape with paths built from the folder and the id, and answers its hooks with
 * sounds and coordinates. With folder "shapes/" and id "a", the shape file is "shapes/a.json". The
 * base is constructed before pFolder and the sounds, so its settings use the constructor's
 * arguments, not the members.
 */
#include "core/booksystem/scenes/scenesutils/traceablesilhouette.h"

#include "platform/audio/audio.h"

namespace {

constexpr Vec2 kBox{520, 600};
constexpr Vec2 kPointSize{39, 39};
/// Just enough to see where the shape is.
constexpr float kSilhouetteAlpha = 0.1f;

void play(const SoundHandle& sound) {
  // An empty handle is skipped.
  if (sound) gAudio->play(sound);
}

}  // namespace

TraceableSilhouette::TraceableSilhouette(const std::string& id, const Path& folder, bool editing)
    : TraceableShape({.id = id,
                      .shapeFile = folder + id + ".json",
                      .maskFolder = folder,
                      .pointPicture = folder + "point.png",
                      .endPointPicture = folder + "endpoint.png",
                      .box = kBox,
                      .pointSize = kPointSize},
                     editing),
      pFolder(folder),
      pWrongTrace(loadSound(folder + "wrong.mp3")),
      pPoint(loadSound(folder + "point.mp3")),
      pEndTrace(loadSound(folder + "endtrace.mp3")) {
  pShape.alpha = kSilhouetteAlpha;
  pBackgroundKeepsTouches = true;
}

void TraceableSilhouette::onPointReached() { play(pPoint); }

void TraceableSilhouette::onPathDone() { play(pEndTrace); }

void TraceableSilhouette::onWrong() { play(pWrongTrace); }

Vec2 TraceableSilhouette::sampleAt(const Touch& touch) const {
  // Only the group's position is taken off, not its scale or rotation.
  return touch.position - pDisplayGroup.position();
}

void TraceableSilhouette::markRecordedPoint(Vec2 at) {
  pDisplayGroup.add<Image>(pFolder + "point.png", kPointSize, at);
}
