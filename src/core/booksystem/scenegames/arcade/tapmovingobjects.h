#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/booksystem/scenegames/framework/arcadegame.h"
#include "platform/display/emitter.h"
#include "platform/display/image.h"

class SimpleTextItem;

/// Groups of things are thrown up from below; the child strikes them with a touch or a sweep of
/// the finger, which leaves a fading trail. Every thing struck scores; striking a bomb ends the
/// game at once, and each thing that falls back unstruck costs one of five lives. Waves end after
/// a number of strikes, the last one repeating, and the end is always reported as completed.
class TapMovingObjects final : public Game {
 public:
  TapMovingObjects();

 private:
  /// A thing in the air.
  struct Object {
    Handle<Image> image;
    float pSpeedX = 0;
    float pSpeedY = 0;
    /// Only for a thing thrown up that falls back.
    std::optional<Milliseconds> pGravityTime;
    int pPoints = 0;
    Milliseconds thrownAt = 0;
    bool bomb() const { return pPoints < 0; }
  };

  void buildGame(const XmlNode& item) override;
  void play() override;

  void nextIteration();
  void giveNextPieceGroup();
  /// Whether the thing made is a bomb; none when no bomb was allowed and every kind is one.
  std::optional<bool> createPiece(bool bombAllowed);
  void onEnterFrame();
  bool onObjectTap(const Touch& touch, Object& object);
  void tapItemActions(Object& object);
  void targetMissed(Object& object);
  void gameOver();
  void endGame();
  void destroyObject(Object& object);
  bool drawSlashLine(const Touch& touch);
  bool pastItsEnd(const Object& object) const;
  void burst(const char* description, Vec2 at, float scale = 1);

  std::vector<XmlNode*> pXMLObjects;
  /// The wave being played, from 1: one of the puzzles, the last of which repeats.
  std::size_t pWave = 0;
  int pNumItems = 0;
  int pNumItemsToComplete = 10;
  std::vector<std::unique_ptr<Object>> pObjects;
  int pTotalScore = 0;
  /// Counted from the left, the first goes first.
  Lives pLives{Lives::Order::FirstFirst};
  Handle<SimpleTextItem> pScore;
  Handle<Image> pProgressBar;
  float pStartX = 0;
  float pEndX = 0;
  float pDeltaOnTap = 0;
  Handle<Group> pGameOverText;
  /// In front of everything, so that the trail and the last words are drawn above the scene.
  Handle<Group> pFront;
  Ticket pTimer;
  std::vector<Vec2> pEndPoints;
  bool pSlashSoundEnabled = true;
  std::vector<SoundHandle> pSlashSounds;
  /// Read once, for the many bursts of a game.
  std::map<std::string, EmitterDescription, std::less<>> pBursts;
};
