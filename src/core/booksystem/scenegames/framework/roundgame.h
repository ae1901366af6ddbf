#pragma once

#include "core/booksystem/scenegames/framework/dealing.h"
#include "core/booksystem/scenegames/framework/deck.h"
#include "core/booksystem/scenegames/framework/game.h"
#include "core/booksystem/scenegames/framework/piece.h"
#include "platform/system/random.h"
#include "util/tablehelper.h"

/// Nearer than this, a dropped piece counts as on its target.
inline constexpr float kSnapDistance = 100;

/// What a `<checkbutton>` element describes.
enum class CheckButton {
  /// A button item, with pictures from the book.
  Push,
  /// A plain picture of "resource/common/".
  Picture,
  /// An elastic button with a picture of "resource/common/", which answers once it has sprung.
  Elastic,
  /// The same, answering at the tap.
  ElasticAtTap,
};

/// A game of several rounds, each dealt from one of the level's puzzles in turn. A game deals a
/// round, and calls `finishRound` when the child has solved it; the rest happens here.
class RoundGame : public Game {
 protected:
  using Game::Game;

  /// Resets what the game keeps from round to round.
  virtual void onStart() {}
  /// Fills `round()`. The round before is gone, and so is whatever pointed into it.
  virtual void dealRound(const XmlNode& puzzle) = 0;
  /// Takes a solved round away before the next is dealt, and calls `done` when it is gone; by
  /// default at once. Run it on the round's own tweens or timers, so that a restart cancels it.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): overrides keep it for later.
  virtual void clearRound(Callback done) { done(); }

  /// Plays "completed" and reports the round. After a pause the next is dealt, or the game is won.
  void finishRound();
  /// Closes the round, and after the pause deals a fresh one in its place, from the next puzzle.
  void dealAgain();
  /// False before the first round and from `finishRound` on; pieces and the check button ask this.
  bool playing() const { return !pGameFinished; }

  /// Holds the present round, in the board's coordinates. Its scope ends with the round.
  Group& round() const { return *pRound; }

  /// Adds a piece to the round, or to a group inside it.
  template <std::derived_from<Piece> P = Piece>
  P& addPiece(Vec2 home, DragStyle style = {}, Group* parent = nullptr) {
    P& piece = (parent ? *parent : round()).attach<P>();
    piece.deal(home, style, [this] { return playing(); });
    return piece;
  }

  /// A finger on `source`, which lies in the round, draws a copy out of it. `makeCopy` gives that
  /// piece its picture and its rules.
  void addCopySource(DisplayObject& source, DragStyle style, std::function<void(Piece&)> makeCopy);
  /// Answers a wrong drop: the "snap" sound, the report, and the piece goes home.
  void refuse(Piece& piece);

  /// Adds the item's `<checkbutton>`, if it has one, and tells whether it has.
  bool addCheckButton(CheckButton kind, Callback checkResult, Vec2 defaultPosition = {});

  void burstStars(Vec2 position) { ::burstStars(round(), position); }
  /// Ends the round with stars on all those points, or rejects it.
  void judge(bool solved, const std::vector<Vec2>& stars, TryAgain tryAgain = TryAgain::Now);
  /// Turns the labels green one after another, each with a bounce and stars.
  void cheer(const std::vector<SimpleTextItem*>& labels);

 private:
  void readItem(const XmlNode& item) final;
  void play() final;
  /// Clears the round that is shown, then deals the next.
  void nextIteration();
  void dealNext();

  Handle<PlayCurtain> pCurtain;
  Handle<Group> pRound;
  Handle<Group> pCheckButton;
};
