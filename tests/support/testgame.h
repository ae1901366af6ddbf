#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "support/test.h"
#include "util/xmlnode.h"

/// A picture or a text on the screen.
struct Seen {
  /// A picture's file name without its folder and extension, or what a text says.
  std::string name;
  Rect box;
  /// A picture drawn flipped left to right.
  bool mirrored = false;
  /// Which part of the whole picture shows, in shares of it: the part drawn, cut to the mask.
  Rect part{0, 0, 1, 1};

  Vec2 at() const { return box.center(); }
  /// The first number in the name.
  int number() const;
};

/// All that a player may know of a game: what a child would see.
class Board {
 public:
  explicit Board(Driver& driver) : pDriver(driver) {}

  /// Both from left to right, and then downwards; only those whose middle lies in `area`.
  std::vector<Seen> pictures(std::string_view path, std::optional<Rect> area = {}) const;
  /// A text with an outline or a shadow counts once.
  std::vector<Seen> texts(std::optional<Rect> area = {}) const;
  /// Filled circles, each named by its colour as in "#ee3c80".
  std::vector<Seen> discs(std::optional<Rect> area = {}) const;
  Seen picture(std::string_view path) const { return pictures(path).at(0); }
  /// Taps there, and tells how loud the sound was that the touch started; 0 for none.
  float listen(Vec2 at);
  /// The file names of all the sounds started so far, in order.
  const std::vector<std::string>& heard() const { return pDriver.sounds; }
  /// What the screen shows in an area, as finely as it shows it.
  Bitmap pixels(const Rect& area) const;
  /// Lets time pass, for a player that must see what a touch uncovers before it makes the next.
  void wait(Milliseconds time) { pDriver.wait(time); }

 private:
  Driver& pDriver;
};

class GameTest;

/// A tap, or with `to` a drag.
struct Move {
  Vec2 from;
  std::optional<Vec2> to;
};
using Moves = std::vector<Move>;

/// A game's own part of the test player: it only says which moves are right, and which are wrong.
struct GamePlayer {
  std::string screen;
  /// Moves that solve the round on the screen, or bring it nearer.
  std::function<Moves(Board&)> right;
  /// Moves that do not, from the start of a round.
  std::function<Moves(Board&)> wrong;
  /// What the game answers to those: parts of sounds' names, and whether it reports "gameKO".
  std::vector<std::string> answer;
  bool reportsWrong = true;
  /// False for a game that starts without a level, and is offered again with one play button.
  bool hasLevels = true;
  /// How long the game takes to be ready for the first move, and after each move. A turn whose
  /// `right` finds nothing to do yet waits `settling` too.
  Milliseconds ready = 1500;
  Milliseconds settling = 700;
  /// False for a game that is played by ear.
  bool hasMusic = true;
  /// A picture that is tapped once the game is ready, such as a play curtain's button, before the
  /// game's own moves; then the game is given `settling`.
  std::string startsWith;
  /// True for a game that cannot be won without wrong guesses, such as one of hidden cards.
  bool guesses = false;
  /// How many turns a win may take.
  int turns = 60;
  /// For a game that is played frame by frame, with strokes or tilts rather than moves: plays
  /// the ready game until it is won, or until it gives up. `right` is not used then.
  std::function<void(GameTest&)> play;
};

void PrintTo(const GamePlayer& player, std::ostream* out);

/// A piece dragged to a point, and what the game has answered in all once it lies there.
struct Drop {
  /// The piece that belongs there, or another.
  bool rightPiece;
  Vec2 to;
  /// How often "gameOK" and "gameKO" have been reported.
  int right = 0;
  int wrong = 0;
  /// The one sound that the drop plays, if any.
  const char* sound = nullptr;
};

/// Plays games by touch alone.
class GameTest : public AppTest {
 public:
  /// How often the game has reported that event since `join`.
  int reported(const std::string& event) const;

  Board board{*this};
  std::vector<Event> events;

 protected:
  /// Opens a game's scene, and gets it going at that level the way that the game asks for.
  void begin(const std::string& screen, int level, Milliseconds ready = 1500);
  /// Begins the player's game as `begin` does, and taps its `startsWith`.
  void begin(const GamePlayer& player, int level);
  /// Makes the moves of one turn after another, each followed by `settling`, until a turn has
  /// nothing more to do; a turn of no moves only waits.
  void playWhile(const std::function<std::optional<Moves>(Board&)>& turn,
                 Milliseconds settling = 700);
  /// Begins a game's scene as `begin` does, with its game item changed first.
  void beginChanged(const std::string& screen, int level,
                    const std::function<void(XmlNode&)>& change, Milliseconds ready = 1500);
  /// Follows the game in the scene that is open, and answers the level chooser if it is up.
  void join(int level, Milliseconds ready = 1500);
  void make(const Moves& moves, Milliseconds settling = 700);
  /// Makes the drops one after another, each with the piece found by `pieceAt`, and checks the
  /// answers; `check` may look further after each.
  void expectAnswers(std::span<const Drop> drops, const std::function<Vec2(bool right)>& pieceAt,
                     const std::function<void(const Drop&)>& check = {});
  /// For a test that leaves a game: from now on the book menu is an empty scene, and what runs
  /// before a game is opened is what must run after it is left.
  void prepareToLeave();
  /// Leaves the game for the book menu, and lifts the finger that may still be down. Nothing of
  /// the game may then run, be heard or stay over the menu for `listen`.
  void leaveAndExpectNothingBehind(Milliseconds listen = 10'000);
  /// Builds the game item of the scene that is open again and again, each time with another part
  /// of it taken out or made absurd, starts it and makes the moves.
  void survivesBadItemData(const Moves& moves, int level);
  /// Begins the player's game as `begin` does in every book scene of that module, at each level,
  /// and plays it there by `play`.
  void beginEverywhere(GamePlayer player, std::string_view gameModule,
                       const std::function<void(int level)>& play);
  /// Plays right moves until the game reports that it is won. False when it never does.
  bool win(const GamePlayer& player);

 private:
  Scope pListening;
  Census pBeforeGame;
};

/// Every book scene, as "<book id>/<scene id>", that has a game item of that module.
std::vector<std::string> scenesUsing(std::string_view gameModule);

/// Gives every puzzle of a game item that attribute.
void setOnPuzzles(XmlNode& item, std::string_view attribute, double value);
/// Takes every puzzle but the one at that place out of a game item, so that the game plays it
/// alone, at every level.
void keepOnlyPuzzle(XmlNode& item, std::size_t kept);

/// How opaque an object looks, with the groups around it.
float seenAlpha(const DisplayObject& object);

/// What every game must pass. Instantiate it with the players of a book, named by `gameName`.
class EveryGame : public GameTest, public testing::WithParamInterface<GamePlayer> {};

std::string gameName(const testing::TestParamInfo<GamePlayer>& info);
