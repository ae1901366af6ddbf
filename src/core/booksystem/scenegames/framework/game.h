#pragma once

#include <map>
#include <string>

#include "core/booksystem/scenegames/framework/deck.h"
#include "core/booksystem/scenegames/framework/gameoptions.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "platform/audio/sound.h"

class PlayCurtain;
class SimpleTextItem;

enum class GameEvent { Right, Wrong };

/// When the child hears that it should try again.
enum class TryAgain {
  /// At once, beside whatever is said next.
  Now,
  /// After a moment, on the voice channel.
  Soon,
};

/// How a game that keeps lives ends when the last one is lost. Lost beyond the first level it is
/// won, and reported a while later; lost in the first, the child is cheered on and it begins anew.
struct GameOverRule {
  Milliseconds voice = 3000;
  Milliseconds restart = 6000;
  /// Whether the new game brings the book's music back.
  bool restartsMusic = true;
};

/// What every game shares: its start, its board, its sounds and its ways to answer the child.
/// Most games derive from `RoundGame`.
class Game : public GameItem {
 public:
  void startGame(std::optional<int> level = std::nullopt) final;

 protected:
  explicit Game(GameOptions options) : pOptions(std::move(options)) {}

  /// Reads the item, which has all that the options need, and adds what stays for the whole game.
  virtual void buildGame(const XmlNode& /*item*/) {}
  /// Begins play, or begins it again. `pLevel` and `pPuzzles` are set, `pIteration` is 0, and
  /// `pPlayScope` is empty.
  virtual void play() = 0;
  /// Runs before `buildGame`, for the classes of the framework.
  virtual void readItem(const XmlNode& /*item*/) {}

  /// A role is a child of the item's `<sound>`, or the id of a `<file>` there. One that the item
  /// leaves out is silent.
  void playSound(const std::string& role) const;
  /// The sound of a role, for a game that plays it on a channel of its own; null for none.
  SoundHandle sound(const std::string& role) const;
  void report(GameEvent event);
  void reportCompleted(std::optional<int> score = {});
  /// Reports a right move that does not yet solve the round, and plays its sound.
  void praise(const std::string& sound = "gameok");
  /// Reports a wrong move, and asks the child to try again.
  void reject(TryAgain when);
  /// Asks the child to try again, for a game that does not report wrong moves.
  void tryAgain(TryAgain when);

  /// Ends a game with lives by the rule, at the level that was reached.
  void gameOver(int level, int score, const GameOverRule& rule);

  /// Builds an image element, or a simple text element that then shows `text`.
  Group& addImage(Group& parent, XmlNode& image, Vec2 position = {}) const;
  SimpleTextItem& addLabel(Group& parent, XmlNode& style, const std::string& text,
                           Vec2 position) const;
  /// Points won, in the style of the item's `floatingpoints`, which rise `rise` units from `at`
  /// on the board as they swell and fade away.
  SimpleTextItem& floatPoints(const std::string& text, Vec2 at, float rise);

  /// Covers the game with the item's play curtain, centred on a point of `pDisplayGroup`.
  PlayCurtain& addCurtain(Vec2 center = {});
  void onDestroy() override;

  GameOptions pOptions;
  /// The puzzles of this game, chosen afresh at every start by the one rule of every game: a lone
  /// puzzle serves at any level; of several, those of the level are played, or all of them when
  /// it has none. Without a level, all are. They come in the order written or, where the options
  /// let the item's `random` decide, shuffled. A game without puzzles is dealt its item.
  Deck<XmlNode*> pPuzzles;
  /// The round being played, from 1; 0 before the first.
  int pIteration = 0;
  /// Rounds to a game: the options' number, unless the item says `iterations`.
  int pIterations = pOptions.rounds;
  /// False while the child plays; true before the first start, at the game's end, and while a
  /// round that is won waits for the next.
  bool pGameFinished = true;
  /// The board. Its box is fixed at the end of `build`, so it stays put wherever pieces go.
  Group& pGameGroup = pDisplayGroup.add<Group>();
  /// Cancelled at every start.
  Scope pPlayScope{pScope};
  /// The try-again line that is waiting to be said.
  Ticket pTryAgain;

 private:
  void onBuild(const XmlNode& item) final;
  void loadSounds(const XmlNode& sound);
  void startGame2(int level);
  std::vector<XmlNode*> choosePuzzles() const;

  std::string pGameModule;
  bool pPlayable = false;
  std::map<std::string, SoundHandle> pSoundHandlers;
  /// The channel of a `TryAgain::Now` line, while it is being said.
  int pVoiceChannel = 0;
};

/// Throws stars from a point of a group.
void burstStars(Group& parent, Vec2 position);
