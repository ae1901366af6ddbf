#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/scenegames/framework/arcademessage.h"
#include "core/booksystem/scenegames/framework/game.h"
#include "platform/display/image.h"

class SceneLayer;

/// The life pictures of a game with lives, in a row: all are there at every start, and one goes
/// with each life lost, given its farewell by the game.
class Lives {
 public:
  /// The end of the row that a lost life is taken from.
  enum class Order { LastFirst, FirstFirst };

  explicit Lives(Order order = Order::LastFirst) : pOrder(order) {}

  /// In place of the row before: `count` pictures, each `spacing` to the right of the one before.
  void draw(Group& parent, const Path& picture, Vec2 size, Vec2 first, float spacing, int count);
  /// Takes a life, and gives its picture; null when no life was left or its picture is gone.
  Image* lose();
  int left() const { return pLeft; }

 private:
  Order pOrder;
  std::vector<Handle<Image>> pPictures;
  int pLeft = 0;
};

/// What differs between the games that keep lives.
struct ArcadeRules {
  /// The level-up sound plays as the level changes, or once the level is set up.
  bool levelUpFirst = true;
  /// How long the "Level" line stays.
  Milliseconds levelMessageHold = 2000;
  /// The "Game Over" line waits this long. The music stops and its sound plays as it grows.
  Milliseconds gameOverDelay = 0;
  GameOverRule gameOver;
};

/// The frame of a game with lives, a score and levels of its own, in place of rounds. The child
/// releases the play button, and level 1 begins a second later. Each level ends when the score
/// reaches its target, and the last level repeats. When the last life goes the game is over: won
/// beyond level 1, begun anew in it.
///
/// The item has `sound`, a `score` panel with a text item "score" and the life picture `live`,
/// `levels` with their number of `lives` and a `level` each, a `message` style and a `playbutton`.
class ArcadeGame : public Game {
 protected:
  ArcadeGame(ArcadeRules rules, GameOptions options);

  /// What lies below the score panel.
  virtual void buildScenery(const XmlNode& /*item*/) {}
  /// The game's own pieces, above the panel and under the curtain.
  virtual void buildBoard(const XmlNode& item) = 0;
  /// Clears what the last game left, at every start.
  virtual void clearBoard() {}
  /// Reads a level and sets `pScoreTarget`.
  virtual void setUpLevel(const XmlNode& level) = 0;
  /// Stops the game's own play at the game's end.
  virtual void stopPlay() {}

  void nextLevel();
  void addScore();
  /// False when the game is over already, and nothing was lost.
  bool removeLive();
  void endGame();
  void showMessage(const std::string& text, Milliseconds hold = 2000, Milliseconds delay = 0,
                   Callback onGrow = {});

  bool finished() const { return pGameFinished; }
  /// Before the first level of a game, 0.
  int level() const { return pArcadeLevel; }
  int score() const { return pScore; }
  int livesLeft() const { return pLives.left(); }
  /// The score item, in the panel's group.
  Group& scoreGroup() const;

  /// The score at which the present level ends.
  int pScoreTarget = 0;

 private:
  void buildGame(const XmlNode& item) final;
  void play() final;
  void drawLives();

  ArcadeRules pRules;
  std::vector<XmlNode*> pLevels;
  int pLivesPerGame = 0;
  Handle<SceneLayer> pPanel;
  Handle<SimpleTextItem> pScoreItem;
  std::optional<ArcadeMessage> pMessage;
  Handle<PlayCurtain> pCurtain;
  Lives pLives;
  int pScore = 0;
  int pArcadeLevel = 0;
};
