#pragma once

#include <memory>
#include <vector>

#include "core/booksystem/scenegames/framework/arcadegame.h"
#include "platform/display/image.h"

class AnimationItem;

/// The park scrolls past beneath the runner, and the child taps her to jump. Coins that she
/// touches fly to the score, an obstacle that she lands on is squashed, and one that she runs into
/// costs a life and stops the run for a moment, after which she is briefly safe.
///
/// Besides the frame's, the item has the `scenario` strip (a layer and its `width`), the `player`
/// and `coin` animations (the coin's run lies between its `miny` and `maxy`), the `obstacles` that
/// stand on their `top` line, and levels with `speed`, `completedscore`, `jumpforce` and `gravity`.
/// Speeds are in units a frame, and gravity in units a frame a frame.
class PlatformRunner final : public ArcadeGame {
 public:
  PlatformRunner();

 private:
  struct Strip {
    Handle<SceneLayer> layer;
    float width = 0;
    /// How far past its end the walk of its obstacles went, where the next strip's walk goes on.
    float obstaclesBeyond = 0;
  };
  struct Coin {
    Handle<AnimationItem> item;
    Ticket spin;
    bool touched = false;
    bool mustDie = false;
  };
  struct Obstacle {
    Handle<Image> picture;
    /// Squashed: it never hurts again.
    bool touched = false;
    /// Run into: it blinks and goes.
    bool hit = false;
  };

  void buildScenery(const XmlNode& item) override;
  void buildBoard(const XmlNode& item) override;
  void clearBoard() override;
  void setUpLevel(const XmlNode& level) override;
  void stopPlay() override;
  /// Silences every channel as the game goes.
  void onDestroy() override;

  void createCoins(Strip& strip);
  /// Begins `from` along the strip, so that the step from the strip before it is kept.
  void createObstacles(Strip& strip, float from);
  /// Whether a point of the strip lies past the right edge of a wide screen, where nothing is seen
  /// to appear.
  bool offScreen(const Strip& strip, float x) const;
  bool onPlayerTouch(const Touch& touch);
  void onEnterFrame();
  void wrapStrips();
  void moveRunner();
  void collectCoins();
  void meetObstacles();
  void collect(Coin& coin);
  void landOn(Obstacle& obstacle);
  void runInto(Obstacle& obstacle);
  void destroyCoin(std::size_t number);
  void destroyObstacle(std::size_t number);
  /// 15 blinks; with `immune` the runner cannot be hurt until they end.
  void blink(DisplayObject& object, bool immune, Callback onEnd = {});
  void resume();

  std::vector<Strip> pScenarios;
  Handle<AnimationItem> pPlayer;
  float pStandingY = 0;
  float pPlayerHalfHeight = 0;
  bool pJumping = false;
  float pSpeedY = 0;
  float pGravity = 0;
  bool pInmortal = false;

  /// The park scrolls, and the runner can move and jump.
  bool pActive = false;
  /// From a hit until play resumes; the level's start gives way to it.
  bool pHitPause = false;
  float pSpeed = 0;
  const XmlNode* pCurrentLevelXML = nullptr;
  std::vector<std::unique_ptr<Coin>> pCoins;
  std::vector<Obstacle> pObstacles;
};
