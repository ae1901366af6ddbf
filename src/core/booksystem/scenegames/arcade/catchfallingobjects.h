#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/scenegames/framework/game.h"
#include "platform/display/image.h"
#include "platform/input/touch.h"

class AccelerometerHint;
class Body;
class SceneLayer;
class SimpleTextItem;
struct Acceleration;

/// What differs between the catch games: walls, the bucket's range, goals and how full the grid is.
struct CatchRules {
  /// The inner edges of the side walls, which are 10 units thick unless `leftWallWidth` says.
  float leftWall = 0;
  float leftWallWidth = 50;
  float rightWall = 1000;
  /// Where the bucket's middle may go, before half its width is added on either side.
  float bucketLeft = 0;
  float bucketRight = 1000;
  float bucketStart = 500;
  int goalBase = 250;
  /// A cell gets an obstacle when a draw from 1 to 100 is below min(base + 5 L, most).
  int obstacleBase = 20;
  int obstacleMost = 40;
  /// The tilt picture: its scale and how far right of the screen's middle it stands.
  float hintScale = 0.4f;
  float hintOffset = -490;
  /// One bucket for the whole game, from the item's `bucket`; else the game brings its own.
  bool fixedBucket = true;
  /// The counting number rides under the top of the score bar rather than above it.
  bool labelInsideBar = false;
  /// A ball left lying too long bursts like this.
  std::string burst = "resource/particles/snowexplosion.json";
  std::string burstSound = "enemyexplosion";
};

/// The child tilts the device to steer a bucket along the bottom, and catches balls that fall
/// through pegs. Each goal reached brings a level with more pegs, stronger gravity, more balls and
/// another minute on the clock; when the clock runs out the game is over.
class CatchFallingObjects : public Game {
 public:
  CatchFallingObjects();

 protected:
  struct Ball {
    Handle<Group> group;
    int points = 0;
    std::string id;
  };

  CatchFallingObjects(CatchRules rules, GameOptions options);

  void buildGame(const XmlNode& item) override;
  void play() override;

  /// Begins the announcement of the next level.
  void clearLevel();
  void createBall();
  void destroyBall(Group& ball, bool explode);
  /// A ball touched the bottom of the bucket.
  virtual void onBallInBucket(Ball& ball);
  void addPoints(int points);
  /// Shows a text that rises from the bucket, with a burst of stars.
  void floatAtBucket(const std::string& text, std::optional<Color> color,
                     const std::string& emitter);
  void moveBucket(float x);
  void resetBucket();
  /// Stops what the clock's end stops in every game: new balls and the drag.
  void stopPlay();
  void beginFirstLevel();
  /// Lets the child drag the bucket where there is no tilt to steer it.
  void watchBucket();

  // The points where the two games part.

  /// Begins the first level, or waits for the child to be ready.
  virtual void startPlay();
  /// The bucket is new at every level in the game with typed buckets.
  virtual void setUpBucket() {}
  virtual const XmlNode& chooseBall();
  /// The goal is reached; the announcement follows.
  virtual void onGoal() {}
  virtual void onLevelSetUp() {}
  virtual void onClockOut();

  std::vector<Ball>& balls() { return pBalls; }
  Ball* findBall(const Group& group);
  Vec2 bucketPlace() const;
  float bottomEdge() const;

  CatchRules pRules;
  bool pAnimating = true;
  int pTotalScore = 0;
  int pTime = 0;
  Handle<Image> pBucket;
  Handle<Image> pBucketFront;
  Handle<SceneLayer> pScore;
  Ticket pBallCreatorTimer;

 private:
  struct Box {
    Handle<DisplayObject> shape;
    Vec2 offset;
  };

  void buildWalls();
  void buildBucketBoxes(const XmlNode& physics);
  void buildScore(const XmlNode& item);
  void levelAnimation2();
  void levelAnimation3();
  void nextIteration(int level);
  void buildObstacles(int level);
  void onAccelerometer(const Acceleration& reading);
  void onEnterFrame();
  void updateTime();
  bool onBucketTouch(const Touch& touch);
  void resetScore();
  void updateScoreDisplay();
  void setProgressBar();
  /// The range that balls start in: the grid's width, less a margin on each side.
  std::pair<float, int> ballRange() const;

  Handle<AccelerometerHint> pAccelerometerInstructions;
  float pTiltSum = 0;
  Milliseconds pLastReading = -1;
  std::vector<Box> pBucketPhysics;
  std::vector<Handle<DisplayObject>> pConstructionItems;
  std::vector<Ball> pBalls;
  Handle<SimpleTextItem> pLevelText;
  Handle<SimpleTextItem> pTimeBonusText;
  Handle<SimpleTextItem> pTimeLabel;
  Handle<SimpleTextItem> pTotalScoreLabel;
  Handle<SimpleTextItem> pCurrentScoreLabel;
  Handle<SimpleTextItem> pGoalScoreLabel;
  Handle<Group> pTimeGroup;
  Handle<Group> pTotalScoreGroup;
  Handle<Group> pProgressBar;
  int pCurrentScore = 0;
  int pGoalScore = 0;
  std::optional<Touch> pDrag;
  float pDragOffset = 0;
};

/// Minutes and two-digit seconds, as the clock shows them: 90 reads "1:30".
std::string timeToString(int seconds);
