#include "core/booksystem/scenegames/gameevents.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "support/bookplayers.h"

namespace {

/// What the player read on the list: each thing and how many.
using List = std::vector<std::pair<std::string, int>>;

bool isThing(const Seen& seen) {
  return seen.name != "page" && seen.name != "basket" && seen.name != "ok" && seen.name != "ko";
}

std::vector<Seen> things(const Board& board, std::optional<Rect> area = {}) {
  auto seen = board.pictures("shoplist/", area);
  std::erase_if(seen, [](const Seen& one) { return !isThing(one); });
  return seen;
}

/// The shelf lies at full size, the notebook's and the list's pictures smaller.
bool onShelf(const Seen& thing) { return thing.box.width() > 100; }

/// Reads the list while it is up; each number stands to the right of its picture.
List read(const Board& board) {
  const auto pages = board.pictures("shoplist/page");
  const Vec2 middle = gStage->center();
  const Seen page = *std::ranges::min_element(
      pages, {}, [&](const Seen& one) { return distance(one.at(), middle); });
  List list;
  for (const Seen& number : board.texts(page.box)) {
    auto left = things(board, page.box);
    std::erase_if(left, onShelf);
    const Seen thing = *std::ranges::min_element(left, {}, [&](const Seen& one) {
      return one.at().x < number.at().x ? distance(one.at(), number.at()) : 1e9f;
    });
    list.emplace_back(thing.name, number.number());
  }
  return list;
}

/// Taps play, reads the list while it is shown, and buys it once it has gone, with one too many
/// of the first thing unless `rightly`.
Moves shop(Board& board, bool rightly, List& remembered) {
  if (const auto play = board.pictures("playbutton_big"); !play.empty()) return {{play[0].at()}};
  if (board.pictures("shoplist/page").size() == 2) {
    remembered = read(board);
    return {};
  }
  if (remembered.empty()) return {};
  const Vec2 basket = board.picture("shoplist/basket").at();
  Moves moves;
  for (const auto& [name, count] : remembered) {
    auto shelf = things(board);
    std::erase_if(shelf, [](const Seen& one) { return !onShelf(one); });
    const Seen thing = *std::ranges::find(shelf, name, &Seen::name);
    const int bought = count + (!rightly && &name == &remembered[0].first ? 1 : 0);
    moves.insert(moves.end(), bought, {thing.at(), basket});
  }
  moves.push_back({board.picture("checkbutton").at()});
  remembered.clear();
  return moves;
}

const GamePlayer kShopList = {.screen = "memory/gamescene5",
                              .right =
                                  [](Board& b) {
                                    static List remembered;
                                    return shop(b, true, remembered);
                                  },
                              .wrong =
                                  [](Board& b) {
                                    static List remembered;
                                    return shop(b, false, remembered);
                                  },
                              .answer = {"wrong", "gamerepeat"},
                              .ready = 2300};

INSTANTIATE_TEST_SUITE_P(ShopList, EveryGame, testing::Values(kShopList), gameName);

class ShopListRules : public GameTest {
 protected:
  /// Presses play and waits until the list has gone; gives what it said.
  List beginShopping(int level) {
    begin(kShopList, level);
    tap(board.picture("playbutton_big").at());
    wait(500);
    List list = read(board);
    EXPECT_TRUE(waitUntil([&] { return board.pictures("shoplist/page").size() == 1; }));
    return list;
  }

  Seen onTheShelf(const std::string& name) const {
    auto all = things(board);
    return *std::ranges::find_if(all,
                                 [&](const Seen& one) { return onShelf(one) && one.name == name; });
  }

  /// What the notebook counts of that thing.
  int counted(const std::string& name) const {
    const Rect notebook = board.picture("shoplist/page").box;
    auto entries = things(board, notebook);
    const Seen entry = *std::ranges::find(entries, name, &Seen::name);
    return board.texts(Rect::around(entry.at() + Vec2{78, 0}, {60, 80})).at(0).number();
  }
};

TEST_F(ShopListRules, AThingGoesIntoTheBasketFromTwoHundredAwayOrNearer) {
  const List list = beginShopping(1);
  const std::string name = list.at(0).first;
  const Vec2 basket = board.picture("shoplist/basket").at();
  make({{onTheShelf(name).at(), basket + Vec2{0, -201}}});
  EXPECT_EQ(counted(name), 0);
  EXPECT_EQ(played("snap"), 0);
  make({{onTheShelf(name).at(), basket + Vec2{0, -200}}});
  EXPECT_EQ(counted(name), 1);
  EXPECT_EQ(played("snap"), 1);
}

// A child taps a thing to look at it: what she has not carried to the basket must stay on the
// shelf, since nothing comes out of the basket again.
TEST_F(ShopListRules, APlainTapOnTheShelfBuysNothing) {
  for (const std::string& screen : scenesUsing("memory.shoplist")) {
    SCOPED_TRACE(screen);
    begin(screen, 1, kShopList.ready);
    tap(board.picture("playbutton_big").at());
    ASSERT_TRUE(waitUntil([&] { return board.pictures("shoplist/page").size() == 1; }));
    auto shelf = things(board);
    std::erase_if(shelf, [](const Seen& one) { return !onShelf(one); });
    ASSERT_FALSE(shelf.empty());
    for (const Seen& thing : shelf) {
      make({{thing.at()}});
      EXPECT_EQ(counted(thing.name), 0) << thing.name;
    }
    EXPECT_EQ(played("snap"), 0);
  }
}

TEST_F(ShopListRules, NothingCanBeBoughtOrCheckedWhileTheListIsShown) {
  begin(kShopList, 3);
  tap(board.picture("playbutton_big").at());
  wait(500);
  const List list = read(board);
  make({{onTheShelf(list.at(0).first).at(), board.picture("shoplist/basket").at()},
        {board.picture("checkbutton").at()}});
  EXPECT_EQ(played("snap"), 0);
  EXPECT_EQ(reported(game_events::kWrong) + reported(game_events::kRoundSolved), 0);
  EXPECT_TRUE(waitUntil([&] { return board.pictures("shoplist/page").size() == 1; }));
  EXPECT_EQ(counted(list.at(0).first), 0);
}

TEST_F(ShopListRules, AWrongBasketIsShoppedAgainWithoutCountingTheRound) {
  const List list = beginShopping(1);
  // Something that is not on the list at all.
  const auto all = things(board);
  const auto other = std::ranges::find_if(all, [&](const Seen& one) {
    return onShelf(one) &&
           std::ranges::find(list, one.name, &List::value_type::first) == list.end();
  });
  make({{other->at(), board.picture("shoplist/basket").at()}});
  for (const auto& [name, count] : list) {
    for (int i = 0; i < count; ++i)
      make({{onTheShelf(name).at(), board.picture("shoplist/basket").at()}});
  }
  make({{board.picture("checkbutton").at()}});
  EXPECT_EQ(reported(game_events::kWrong), 1);
  ASSERT_TRUE(win(kShopList));
  std::vector<int> rounds;
  for (const Event& event : events) {
    if (const auto* progress = event.as<GameProgress>()) rounds.push_back(progress->iteration);
  }
  EXPECT_THAT(rounds, ElementsAre(1, 2, 3, 4));
}

}  // namespace

GamePlayer shopListPlayer() { return kShopList; }
