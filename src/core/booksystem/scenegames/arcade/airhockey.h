#pragma once

#include <deque>
#include <optional>

#include "core/booksystem/scenegames/arcade/bearface.h"
#include "core/booksystem/scenegames/framework/game.h"
#include "platform/display/image.h"
#include "platform/input/touch.h"

class Body;
class DragHint;

/// Air hockey against the computer on a table seen from above. The child drags the pusher on the
/// right, the computer's pusher on the left follows a small brain, and the puck slides without
/// friction. The first side to reach the level's score wins: the child's win completes the game,
/// the computer's shows the defeat screen and begins a new match a while later.
class AirHockey final : public Game {
 public:
  AirHockey();

 private:
  enum class Scorer { User, Computer };
  enum class Status {
    Idle,
    MustReact,
    Reacting,
    FirstResponse,
    Shoot,
    Shooting,
    GoBack,
    GoingBack,
  };

  /// How the computer plays, from the level's puzzle.
  struct Brain {
    Status status = Status::Idle;
    Milliseconds minReactionTime = 0;
    Milliseconds maxReactionTime = 0;
    float minforce = 0;
    float maxforce = 0;
    float serveforce = 0;
    /// Units a frame.
    float speed = 0;
    Ticket pTimer;
  };

  struct Piece {
    Handle<Image> image;
    Handle<Body> body;
    Vec2 home;
    /// For the 100 ms after a hit, so that one contact counts once.
    bool pPaused = false;
    /// From 1 just after a hit down to 0, as the pusher springs back into shape.
    float pSquash = 0;
    Vec2 position() const { return image->position(); }
  };

  struct Score {
    Handle<SimpleTextItem> text;
    int pNumber = 0;
  };

  struct TouchPoint {
    Milliseconds time;
    Vec2 at;
  };

  void buildGame(const XmlNode& item) override;
  void play() override;

  Piece addPiece(const XmlNode& element, float radius, bool dynamic);
  Score addScore(XmlNode& element);
  void buildDefeatScreen(const XmlNode& item);
  void chooseBrain();

  void nextPoint(std::optional<Scorer> scorer);
  void resetGame(std::optional<Scorer> scorer);
  void resetScore();
  void onEnterFrame();
  void squashPushers();
  void stepBrain(Vec2 velocity);
  void shoot(Vec2 velocity);

  bool onPusherTouch(const Touch& touch);
  void releaseTouch();
  void addVelocityPoint(Milliseconds time, Vec2 at);
  /// Units a millisecond, summed over the recent moves.
  float getVelocity() const;

  void onPuckCollision();
  void onComputerCollision();
  /// Pushes the puck away from the pusher 1 ms after their contact, and pauses the pusher.
  void hit(Piece& pusher, float force, bool wakesBrain);
  void scoreGoal(Scorer scorer);
  void defeatAnimation1();

  Piece pComputerPusher;
  Piece pUserPusher;
  Piece pPuck;
  /// None for a book that gives the bear no faces: its pusher is then all there is.
  std::optional<BearFace> pBear;
  Score pComputerScore;
  Score pUserScore;
  Handle<DragHint> pDragInstructions;
  bool pHintHidden = false;
  Handle<Group> pDefeatScreen;
  Brain pBrain;
  std::deque<TouchPoint> pVelocityTracker;
  /// The finger that holds the pusher, and where it holds it.
  std::optional<Touch> pHeld;
  Vec2 pGrip;
  bool pActive = false;
  int pScoreToWin = 5;
  /// How long the puck has lain still while in play.
  Milliseconds pStillFor = 0;
  Ticket pTimer;
};
