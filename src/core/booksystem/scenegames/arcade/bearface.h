#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>

#include "platform/display/group.h"
#include "platform/display/image.h"
#include "platform/time/scope.h"

class Picture;
struct Path;
class XmlNode;

/// The bear's face over its pusher. It blinks now and then, its eyes follow the puck, it cheers
/// its own goals with a hop and a wiggle and sulks a while at the child's. It swaps pictures that
/// it loaded at the start, so that a frame allocates nothing, and starts every timer and tween
/// through a scope of the game's, so that leaving mid-cheer leaves nothing behind.
class BearFace final {
 public:
  /// One move of the face, from wherever the last left it.
  struct Beat {
    float y;
    float rotation;
    Milliseconds time;
  };

  /// `faces` names a picture for each look. The face takes the size of the pusher, and lies on it
  /// from the start, so that it widens no box of the board.
  BearFace(Group& parent, const XmlNode& faces, const Path& resources, const Image& pusher,
           Scope& scope);

  /// Keeps the face on the pusher, squashed as it is, and the eyes on the puck. Once a frame.
  void follow(const DisplayObject& pusher, Vec2 puck);
  void cheer();
  void sulk();
  /// Back to the plain face at once, as at a match's start.
  void calm();

 private:
  enum class Look { Calm, Blink, Cheer, Sulk };

  void show(Look look);
  /// Shows the look for a while, and then the plain face again.
  void showFor(Look look, Milliseconds time);
  void blinkLater();
  void dance(std::span<const Beat> beats);

  Scope pScope;
  Handle<Group> pFollower;
  /// Hops, wiggles and droops inside the follower.
  Handle<Group> pPose;
  Handle<Image> pFace;
  Handle<Image> pPupils;
  std::array<std::shared_ptr<Picture>, 4> pLooks;
  Look pLook = Look::Calm;
  Ticket pLookEnds;
  Ticket pDance;
  std::size_t pBlinks = 0;
};
