#pragma once

#include <map>
#include <memory>
#include <vector>

#include "core/booksystem/scenegames/framework/game.h"
#include "platform/physics/physics.h"

class Image;
struct EmitterDescription;
struct ImageSheet;
class Line;

/// A slingshot at the left of a wide landscape, and a construction at the right with enemies in
/// it. The child pulls the projectile back and lets go; an enemy that takes a hard enough blow, or
/// is pushed off the screen, is knocked out, and a round is won when none is left. A camera
/// follows the shot, can be dragged, and moves the landscape by depth.
class Slingshot final : public Game {
 public:
  /// The two games differ in strength, sounds, bursts and where the restart button stands.
  enum class Twin { Snow, Paper };

  explicit Slingshot(Twin twin);

 private:
  enum class State {
    Init,
    Shooting,
    Shoot,
    Crashing,
    Failed,
    Restarting,
    MustPause,
    Paused,
    GameFinished,
  };

  /// The child's hold on the landscape.
  enum class Drag {
    /// The camera slides home by itself.
    None,
    /// A finger moves it.
    Held,
    /// It glides on after the finger has gone, slowing down.
    Gliding,
  };

  struct ScenarioItem {
    Image* picture;
    float originalX;
    float deep;
    bool front;
    /// A picture with a body has a stand-in in the world group, which the body goes with.
    std::optional<BodyOptions> body;
    Handle<DisplayObject> standIn;
  };

  /// A block or an enemy.
  struct Piece {
    Handle<Image> picture;
    Body* body = nullptr;
    bool enemy = false;
    /// An enemy stays a while after it is knocked out, and may still collide.
    bool knockedOut = false;
    std::string audio;
    int audioChannel = 0;
  };

  struct Settings;
  static const Settings kSnow;
  static const Settings kPaper;

  void buildGame(const XmlNode& item) override;
  void play() override;

  void addScenarioItem(const XmlNode& item);
  void addRestartButton(const XmlNode& button);
  void addBullet();
  void nextIteration(bool retry = false);
  void addPiece(const XmlNode& item, float target);
  /// A picture, or a sprite that loops when a frame file lies beside the picture.
  Image& addPicture(const Path& picture, Vec2 size, Vec2 position);
  void restartLevel();
  void resetBullet();
  bool onTouchBullet(const Touch& touch);
  void releaseBullet(Vec2 pull);
  void updateBullet(Vec2 pull);
  void updateRubbers(bool atRest);
  void updateZIndex();
  bool onDragScenario(const Touch& touch);
  void moveScenario(std::optional<float> x = {}, bool forwardOnly = false);
  void restartIn(Milliseconds time);
  void onBulletCollision(Body& other, float force);
  void onGlobalCollision(Body& a, Body& b, float force);
  void checkEnemyOutOfBounds();
  void knockOut(Piece& enemy);
  void destroyEnemy(const Handle<Image>& enemy);
  void checkGameEnd();
  void onEnterFrame();

  Piece* pieceOf(const Body& body);
  bool inPlay(const Piece& enemy) const;
  /// The pull of a finger: from the rest position to the finger, in the game group.
  Vec2 pullTo(Vec2 finger) const;
  void playNumbered(const std::string& role, int count) const;

  const Settings& pTwin;
  State pState = State::Init;
  std::vector<ScenarioItem> pScenarioItems;
  Handle<Group> pBulletGroup;
  Handle<Image> pBullet;
  Body* pBulletBody = nullptr;
  Vec2 pRest;
  bool pBulletDragging = false;
  Handle<Line> pBackRubber;
  Handle<Line> pFrontRubber;
  std::vector<Piece> pPieces;
  /// The construction that stands, which a retry builds again.
  const XmlNode* pPuzzle = nullptr;
  float pScenarioOffset = 0;
  float pTargetPosition = 0;
  Ticket pTimer;
  /// Past this, a hard collision no longer puts the shot's end off.
  Milliseconds pLatestShotEnd = 0;
  Ticket pDragTimer;
  bool pIsStrongCrash = false;
  Handle<Image> pRestartButton;
  Drag pDrag = Drag::None;
  float pSpeed = 0;
  float pDragX = 0;
  bool pLaidOut = false;
  std::shared_ptr<const EmitterDescription> pExplosion;
  /// By picture; none for a still picture.
  std::map<std::string, std::shared_ptr<const ImageSheet>> pSheets;
};
