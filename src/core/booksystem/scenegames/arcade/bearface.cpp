#include "core/booksystem/scenegames/arcade/bearface.h"

#include <cmath>

#include "platform/display/pictures.h"
#include "platform/system/path.h"
#include "util/easing.h"
#include "util/xmlnode.h"

namespace {

/// A steady rhythm that does not look like one; drawn from no random numbers, so that the
/// bear's looks change nothing of the match.
constexpr std::array<Milliseconds, 5> kBlinkGaps{2600, 4100, 1900, 3400, 5200};
constexpr Milliseconds kBlinkTime = 140;
constexpr Milliseconds kCheerTime = 1700;
constexpr Milliseconds kSulkTime = 1500;
/// How far the face turns, and the pupils inside it, toward the puck.
constexpr float kFaceTurn = 2;
constexpr float kPupilTurn = 5;
/// Units a frame: the eyes glide rather than jump when the puck passes close.
constexpr float kEyeSpeed = 1.5f;

constexpr std::array kCheer{BearFace::Beat{-16, 9, 150}, BearFace::Beat{0, -9, 150},
                            BearFace::Beat{-16, 9, 150}, BearFace::Beat{0, -9, 150},
                            BearFace::Beat{0, 0, 120}};
constexpr std::array kSulk{BearFace::Beat{7, -12, 320}, BearFace::Beat{7, -12, 900},
                           BearFace::Beat{0, 0, 280}};

Vec2 towards(Vec2 from, Vec2 to, float step) {
  const float left = distance(from, to);
  return left <= step ? to : from + (to - from) * (step / left);
}

}  // namespace

BearFace::BearFace(Group& parent, const XmlNode& faces, const Path& resources, const Image& pusher,
                   Scope& scope)
    : pScope(scope) {
  const auto load = [&](const char* name) -> std::shared_ptr<Picture> {
    const auto file = faces.attribute(name);
    return file ? gPictures->load(resources + *file) : nullptr;
  };
  pLooks = {load("calm"), load("blink"), load("cheer"), load("sulk")};
  const Vec2 size{pusher.width, pusher.height};
  Group& follower = parent.add<Group>();
  follower.setPosition(pusher.position());
  Group& pose = follower.add<Group>();
  pFace = pose.add<Image>(pLooks[0], size);
  pPupils = pose.add<Image>(load("pupils"), size);
  pFollower = follower;
  pPose = pose;
  blinkLater();
}

void BearFace::follow(const DisplayObject& pusher, Vec2 puck) {
  pFollower->setPosition(pusher.position());
  pFollower->setScale(pusher.xScale, pusher.yScale);
  const Vec2 look = unit(puck - pusher.position());
  pFace->setPosition(towards(pFace->position(), look * kFaceTurn, kEyeSpeed));
  pPupils->setPosition(towards(pPupils->position(), look * kPupilTurn, kEyeSpeed));
}

void BearFace::cheer() {
  showFor(Look::Cheer, kCheerTime);
  dance(kCheer);
}

void BearFace::sulk() {
  showFor(Look::Sulk, kSulkTime);
  dance(kSulk);
}

void BearFace::calm() {
  pLookEnds.cancel();
  pDance.cancel();
  pPose->setPosition({});
  pPose->rotation = 0;
  show(Look::Calm);
}

void BearFace::show(Look look) {
  pLook = look;
  pFace->setPicture(pLooks[static_cast<std::size_t>(look)]);
  pPupils->visible = look == Look::Calm;
}

void BearFace::showFor(Look look, Milliseconds time) {
  pLookEnds.cancel();
  show(look);
  pLookEnds = pScope.after(time, [this] { show(Look::Calm); });
}

void BearFace::blinkLater() {
  const Milliseconds gap = kBlinkGaps[pBlinks++ % kBlinkGaps.size()];
  pScope.after(gap, [this] {
    // A cheering or sulking bear keeps its eyes as they are, and blinks at the next chance.
    if (pLook == Look::Calm) showFor(Look::Blink, kBlinkTime);
    blinkLater();
  });
}

void BearFace::dance(std::span<const Beat> beats) {
  pDance.cancel();
  if (beats.empty()) return;
  const Beat& beat = beats.front();
  pDance = pScope.tween(*pPose, {.y = beat.y,
                                 .rotation = beat.rotation,
                                 .time = beat.time,
                                 .easing = easeInOut,
                                 .onComplete = [this, beats] { dance(beats.subspan(1)); }});
}
