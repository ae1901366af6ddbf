#include <map>
#include <set>

#include "support/bookplayers.h"

namespace {

/// Long enough for a tapped card to show its face.
constexpr Milliseconds kTurned = 250;
/// Long enough for a wrong pair to lie face down again, in either book.
constexpr Milliseconds kSettled = 2300;

/// How a player tells the cards apart: by their pictures, or by their sounds.
struct Cards {
  std::string faces;
  bool byEar = false;
};

bool near(Vec2 a, Vec2 b) { return distance(a, b) < 20; }

/// The middle of every card on the board, face up or down.
std::vector<Vec2> cardsOn(const Board& board) {
  std::vector<Vec2> cards;
  for (const char* side : {"memory/back", "memory/front"}) {
    for (const Seen& card : board.pictures(side)) {
      if (std::ranges::none_of(cards, [&](Vec2 known) { return near(known, card.at()); }))
        cards.push_back(card.at());
    }
  }
  return cards;
}

/// The picture on the card there, if it lies face up.
std::string faceAt(const Board& board, const Cards& kind, Vec2 card) {
  for (const Seen& face : board.pictures(kind.faces)) {
    if (near(face.at(), card)) return face.name;
  }
  return "";
}

/// Turns the card there, and tells what it shows; or, by ear, which sound it started.
std::string turn(Board& board, const Cards& kind, Vec2 card) {
  const std::size_t before = board.heard().size();
  board.listen(card);
  board.wait(kTurned);
  if (!kind.byEar) return faceAt(board, kind, card);
  for (std::size_t i = before; i < board.heard().size(); ++i) {
    if (board.heard()[i].find("memory/sound/") != std::string::npos) return board.heard()[i];
  }
  return "";
}

/// What the player has learnt of a round: the cards it has not yet paired, and what it has seen.
struct Table {
  std::vector<Vec2> hidden;
  std::vector<std::pair<Vec2, std::string>> seen;

  std::optional<Vec2> mateOf(Vec2 card, const std::string& what) const {
    for (const auto& [where, shown] : seen) {
      if (shown == what && !near(where, card) && isHidden(where)) return where;
    }
    return {};
  }
  bool isHidden(Vec2 card) const {
    return std::ranges::any_of(hidden, [&](Vec2 one) { return near(one, card); });
  }
  bool isSeen(Vec2 card) const {
    return std::ranges::any_of(seen, [&](const auto& one) { return near(one.first, card); });
  }
  void pair(Vec2 a, Vec2 b) {
    std::erase_if(hidden, [&](Vec2 one) { return near(one, a) || near(one, b); });
  }
};

/// Looks at a round once every wrong pair has turned back: cards whose picture is face up twice
/// have been found.
Table lookAt(Board& board, const Cards& kind) {
  board.wait(kTurned);
  const auto faceUp = [&] {
    std::map<std::string, int> count;
    for (const Vec2 card : cardsOn(board)) ++count[faceAt(board, kind, card)];
    return count;
  };
  const auto count = faceUp();
  if (std::ranges::any_of(count,
                          [](const auto& one) { return !one.first.empty() && one.second == 1; }))
    board.wait(kSettled);
  Table table;
  for (const Vec2 card : cardsOn(board)) {
    if (faceAt(board, kind, card).empty()) table.hidden.push_back(card);
  }
  return table;
}

/// Turns cards, remembering each, until only one pair is hidden, and leaves that pair to be
/// turned by the moves it gives. Every pair that it knows it turns at once.
Moves pairUp(Board& board, const Cards& kind) {
  Table table = lookAt(board, kind);
  for (int turns = 0; turns < 60 && table.hidden.size() > 2; ++turns) {
    const auto known = std::ranges::find_if(table.seen, [&](const auto& one) {
      return table.isHidden(one.first) && table.mateOf(one.first, one.second);
    });
    if (known != table.seen.end()) {
      const Vec2 first = known->first;
      const Vec2 second = *table.mateOf(first, known->second);
      turn(board, kind, first);
      turn(board, kind, second);
      table.pair(first, second);
      continue;
    }
    const auto unseen = [&](std::optional<Vec2> but = {}) {
      return *std::ranges::find_if(table.hidden, [&](Vec2 card) {
        return !table.isSeen(card) && !(but && near(card, *but));
      });
    };
    const Vec2 first = unseen();
    const std::string shown = turn(board, kind, first);
    table.seen.emplace_back(first, shown);
    const Vec2 second = table.mateOf(first, shown).value_or(unseen(first));
    const std::string other = turn(board, kind, second);
    if (!table.isSeen(second)) table.seen.emplace_back(second, other);
    if (other == shown) table.pair(first, second);
  }
  Moves moves;
  for (const Vec2 card : table.hidden) moves.push_back({card});
  return moves;
}

/// Turns two cards that differ, and ends on a tap on a card that is face up.
Moves mismatch(Board& board, const Cards& kind) {
  Table table = lookAt(board, kind);
  for (std::size_t i = 0; i + 1 < table.hidden.size(); i += 2) {
    const std::string first = turn(board, kind, table.hidden[i]);
    if (turn(board, kind, table.hidden[i + 1]) != first) return {{table.hidden[i]}};
  }
  ADD_FAILURE() << "every pair turned matched";
  return {};
}

GamePlayer cardPairs(const std::string& screen, const Cards& kind, bool hasMusic) {
  return {.screen = screen,
          .right = [kind](Board& b) { return pairUp(b, kind); },
          .wrong = [kind](Board& b) { return mismatch(b, kind); },
          .answer = {"memory/flip"},
          .settling = 400,
          .hasMusic = hasMusic,
          .guesses = true};
}

const Cards kToys{"memory/toy/"};
const Cards kInstruments{"memory/instrument/", true};
const GamePlayer kToyPairs = cardPairs("memory/gamescene1", kToys, true);
const GamePlayer kInstrumentPairs = cardPairs("music/gamescene2", kInstruments, false);

INSTANTIATE_TEST_SUITE_P(CardPairs, EveryGame, testing::Values(kToyPairs, kInstrumentPairs),
                         gameName);

class CardPairsRules : public GameTest {
 protected:
  /// Plays one puzzle of that grid alone, in a box of that size.
  void beginGrid(int columns, int rows, Vec2 box = {500, 500}) {
    beginChanged(kToyPairs.screen, 1, [&](XmlNode& item) {
      XmlNode& puzzles = *item.child("puzzles");
      while (puzzles.children("puzzle").size() > 1)
        puzzles.removeChild(*puzzles.children("puzzle").back());
      setOnPuzzles(item, "columns", columns);
      setOnPuzzles(item, "rows", rows);
      item.child("objects")->addProperty("maxwidth", box.x);
      item.child("objects")->addProperty("maxheight", box.y);
    });
  }

  /// Turns cards until two are known that differ, both face down again.
  std::pair<Vec2, Vec2> findDifferent(const Cards& kind) {
    const Table table = lookAt(board, kind);
    const Vec2 a = table.hidden.at(0);
    const std::string first = turn(board, kind, a);
    for (std::size_t i = 1; i < table.hidden.size(); ++i) {
      if (turn(board, kind, table.hidden[i]) != first) {
        board.wait(kSettled);
        return {a, table.hidden[i]};
      }
      turn(board, kind, a);
    }
    ADD_FAILURE() << "all cards alike";
    return {};
  }

  /// Turns cards until the places of a pair are known, both face down again.
  std::pair<Vec2, Vec2> findPair(const Cards& kind) {
    const Table table = lookAt(board, kind);
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < table.hidden.size(); ++i) {
      seen.push_back(turn(board, kind, table.hidden[i]));
      const auto mate = std::ranges::find(seen.begin(), seen.end() - 1, seen.back()) - seen.begin();
      if (mate == std::ssize(seen) - 1) continue;
      // Turned together, the two are found already.
      if (i % 2 == 1 && mate == std::ssize(seen) - 2) continue;
      // The card waits for a second: one that cannot be its mate.
      if (i % 2 == 0) turn(board, kind, table.hidden[i == 1 ? 2 : 1]);
      board.wait(kSettled);
      return {table.hidden[mate], table.hidden[i]};
    }
    ADD_FAILURE() << "no pair found";
    return {};
  }

  bool isFaceUp(Vec2 card) const { return !faceAt(board, kToys, card).empty(); }

  Vec2 faceDownBut(Vec2 a, Vec2 b) const {
    for (const Vec2 card : cardsOn(board)) {
      if (!near(card, a) && !near(card, b) && !isFaceUp(card)) return card;
    }
    ADD_FAILURE() << "no other card is face down";
    return {};
  }
};

TEST_F(CardPairsRules, DealsHalfTheGridInPairsAndShrinksItToFitTheBox) {
  struct Grid {
    int columns;
    int rows;
    Vec2 box;
    std::vector<int> perRow;
    float cardWidth;
  };
  // Cards are 200 x 240 with gaps of 20: a row of four is 860 wide.
  const Grid grids[] = {
      {3, 3, {2000, 2000}, {3, 3, 2}, 200},
      {2, 2, {500, 500}, {2, 2}, 200},
      {4, 1, {430, 500}, {4}, 100},
      {2, 3, {2000, 390}, {2, 2, 2}, 200 * 390 / 760.0f},
  };
  std::optional<Vec2> centre;
  for (const Grid& grid : grids) {
    SCOPED_TRACE(testing::Message() << grid.columns << " x " << grid.rows);
    beginGrid(grid.columns, grid.rows, grid.box);
    const auto backs = board.pictures("memory/back");
    std::map<float, int> rows;
    for (const Seen& back : backs) ++rows[std::round(back.at().y)];
    std::vector<int> perRow;
    for (const auto& row : rows) perRow.push_back(row.second);
    EXPECT_EQ(perRow, grid.perRow);
    EXPECT_NEAR(backs.at(0).box.width(), grid.cardWidth, 1);
    Rect around = backs[0].box;
    for (const Seen& back : backs) around = around.united(back.box);
    // Centred on the game, whatever its size.
    if (!centre) centre = around.center();
    EXPECT_NEAR(around.center().x, centre->x, 1);
    EXPECT_NEAR(around.center().y, centre->y, 1);
  }
}

TEST_F(CardPairsRules, TapsWhileTheCardsAreDealtAreIgnored) {
  beginGrid(2, 1);
  make(pairUp(board, kToys));
  // The next round is dealt after the pause.
  wait(2500 - 700 + 50);
  const int flips = played("memory/flip");
  tap(cardsOn(board).at(0));
  wait(kTurned);
  EXPECT_FALSE(isFaceUp(cardsOn(board).at(0)));
  EXPECT_EQ(played("memory/flip"), flips);
}

TEST_F(CardPairsRules, TheLastPairWinsTheRoundWithoutAGameOK) {
  beginGrid(3, 1);
  const auto cards = board.pictures("memory/back");
  ASSERT_EQ(cards.size(), 2u);
  make({{cards[0].at()}, {cards[1].at()}});
  EXPECT_EQ(reported("gameIterationOK"), 1);
  EXPECT_EQ(reported("gameOK"), 0);
  EXPECT_EQ(played("completed"), 1);
}

TEST_F(CardPairsRules, AWrongPairStaysUpForAMomentThatIsLongerByEar) {
  const std::pair<const GamePlayer*, Milliseconds> books[] = {{&kToyPairs, 1200},
                                                              {&kInstrumentPairs, 2000}};
  for (const auto& [player, shown] : books) {
    SCOPED_TRACE(player->screen);
    const Cards kind = player == &kToyPairs ? kToys : kInstruments;
    begin(*player, 2);
    const auto [a, b] = findDifferent(kind);
    const int wrong = reported("gameKO");
    tap(a);
    wait(kTurned);
    tap(b);
    EXPECT_EQ(reported("gameKO"), wrong + 1);
    wait(shown - 100);
    EXPECT_FALSE(faceAt(board, kind, a).empty());
    wait(100 + 2 * 100 + 50);
    EXPECT_TRUE(faceAt(board, kind, a).empty());
    EXPECT_TRUE(faceAt(board, kind, b).empty());
  }
}

TEST_F(CardPairsRules, AThirdCardTurnsAWrongPairBackAtOnceAndStaysUp) {
  begin(kToyPairs, 2);
  const auto [a, b] = findDifferent(kToys);
  tap(a);
  wait(kTurned);
  tap(b);
  wait(kTurned);
  const Vec2 third = faceDownBut(a, b);
  tap(third);
  wait(kTurned);
  EXPECT_FALSE(isFaceUp(a));
  EXPECT_FALSE(isFaceUp(b));
  EXPECT_TRUE(isFaceUp(third));
  // The wrong pair's own turning back must not take the new card with it.
  wait(2000);
  EXPECT_TRUE(isFaceUp(third));
}

TEST_F(CardPairsRules, ACardTappedJustAfterAPairIsFoundSilencesItsStars) {
  begin(kToyPairs, 2);
  const auto [a, b] = findPair(kToys);
  const int right = reported("gameOK");
  const int praised = played("sound/gameok");
  tap(a);
  wait(kTurned);
  tap(b);
  EXPECT_EQ(reported("gameOK"), right + 1);
  wait(100);
  const Vec2 third = faceDownBut(a, b);
  tap(third);
  wait(1000);
  EXPECT_EQ(played("sound/gameok"), praised);
  EXPECT_TRUE(isFaceUp(a));
  EXPECT_TRUE(isFaceUp(b));
  EXPECT_TRUE(isFaceUp(third));
}

TEST_F(CardPairsRules, EveryRoundOfAVisitDealsTheSamePairs) {
  beginGrid(2, 2);
  std::vector<std::set<std::string>> rounds;
  for (int round = 0; round < 3; ++round) {
    board.wait(400);
    std::set<std::string> faces;
    for (const Vec2 card : cardsOn(board)) faces.insert(turn(board, kToys, card));
    rounds.push_back(faces);
    make(pairUp(board, kToys));
    ASSERT_TRUE(waitUntil([&] { return played("completed") == round + 1; }));
    wait(2600);
  }
  EXPECT_EQ(rounds[0].size(), 2u);
  EXPECT_EQ(rounds[1], rounds[0]);
  EXPECT_EQ(rounds[2], rounds[0]);
}

TEST_F(CardPairsRules, ACaptionShowsOnlyOnAFaceThatIsUp) {
  beginChanged(kInstrumentPairs.screen, 1, [](XmlNode& item) {
    XmlNode& style = item.addChild(XmlNode::newNode("textstyle"));
    style.addProperty("fontsize", 30.0);
    style.addProperty("top", 90.0);
    for (XmlNode* object : item.listed("objects", "object"))
      object->child("item")->addProperty("text", std::string("la"));
  });
  EXPECT_THAT(board.texts(), IsEmpty());
  const Vec2 card = cardsOn(board).at(0);
  const std::string sound = turn(board, kInstruments, card);
  EXPECT_THAT(sound, HasSubstr("memory/sound/"));
  const auto captions = board.texts();
  ASSERT_EQ(captions.size(), 1u);
  EXPECT_EQ(captions[0].name, "la");
  EXPECT_NEAR(captions[0].at().y,
              card.y + 90 * (board.pictures("memory/back").at(0).box.height() / 240), 2);
}

}  // namespace

GamePlayer cardPairsPlayer(bool music) { return music ? kInstrumentPairs : kToyPairs; }
