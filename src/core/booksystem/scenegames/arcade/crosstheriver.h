#pragma once

#include <optional>
#include <vector>

#include "core/booksystem/scenegames/framework/arcadegame.h"
#include "platform/input/touch.h"

class DragHint;

/// Jumpers come onto the left bank, walk to the water and leap. The child slides a trampoline
/// along the river so that each one coming down bounces on. A jumper that reaches the far side is
/// a point; one that comes down in the water costs a life.
///
/// The motion is the game's own, a frame at a time: speeds are in units per frame, gravity in
/// units per frame per frame, and a jumper's position is where its feet are.
///
/// Besides the frame's parts, the item has `jumpers` with the course (`ground`, `creationx`, the
/// take-off point `trampoline`, the river's `leftbound` and `rightbound`, and `destroyx`) and a
/// `jumper` picture each, which may be a `sheet` of `walk` frames and then `leap` frames; the
/// `platform`; and levels with their creation times, `maxjumpers`, speeds, `gravity`, `jumpforce`
/// and the total score `jumperstocomplete`.
class CrossTheRiver final : public ArcadeGame {
 public:
  CrossTheRiver();

 private:
  struct Jumper {
    Handle<Image> picture;
    float speedX = 0;
    /// Downwards positive.
    float speedY = 0;
    bool jumping = false;
    bool drowning = false;
  };
  /// Where the jumpers go, along x, and the ground line.
  struct Course {
    float ground = 0;
    float creationX = 0;
    /// A walking jumper takes off beyond this.
    float takeOff = 0;
    float leftBound = 0;
    float rightBound = 0;
    /// A jumper beyond this has crossed.
    float destroyX = 0;
  };
  struct Level {
    Milliseconds minCreationTime = 0;
    Milliseconds maxCreationTime = 0;
    std::size_t maxJumpers = 1;
    float minSpeed = 0;
    float maxSpeed = 0;
    float gravity = 0;
    float jumpForce = 0;
  };

  void buildBoard(const XmlNode& item) override;
  void clearBoard() override;
  void setUpLevel(const XmlNode& level) override;
  void stopPlay() override;

  /// Schedules the next attempt, in place of any pending one.
  void scheduleCreation(Milliseconds extra = 0);
  void tryToCreateJumper();
  Handle<Image> addJumperPicture(const XmlNode& jumper, Vec2 feet);
  void onEnterFrame();
  /// Moves a jumper on by a frame. False once it is gone.
  bool moveJumper(Jumper& jumper);
  void startJump(Jumper& jumper);
  /// Below the ground line: in the water, or on a bank.
  void comeDown(Jumper& jumper);
  void fallIn(Jumper& jumper);
  bool platformCollision(const Jumper& jumper) const;
  bool onPlatformTouch(const Touch& touch);
  void releaseDrag();

  Course pCourse;
  Level pSettings;
  std::vector<XmlNode*> pXMLJumpers;
  std::size_t pNextJumper = 0;
  std::vector<Jumper> pJumpers;
  Handle<Image> pPlatform;
  Handle<Group> pJumperLayer;
  Vec2 pPlatformHome;
  Handle<DragHint> pDragInstructions;
  /// The touch that holds the trampoline, and how far right of its middle the finger is.
  std::optional<Touch> pDrag;
  float pGrabOffset = 0;
  Ticket pCreation;
};
