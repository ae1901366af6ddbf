#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/scenegames/framework/arcademessage.h"
#include "core/booksystem/scenegames/framework/game.h"
#include "platform/display/image.h"

class SceneLayer;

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
  int livesLeft() const { return pLivesLeft; }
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
  std::vector<Handle<Image>> pLives;
  int pLivesLeft = 0;
  int pScore = 0;
  int pArcadeLevel = 0;
  bool pGameFinished = true;
};
