#include "support/bookplayers.h"

namespace {

constexpr Milliseconds kLook = 100;
/// Long enough for the places to gather and spread out once the animal has vanished.
constexpr Milliseconds kShuffle = 1600;

bool near(Vec2 a, Vec2 b) { return distance(a, b) < 10; }

/// Presses the play button if the curtain is up, then watches the animal until it has hidden and
/// the places have stopped moving. Tells which place it hid in.
std::optional<std::string> watch(Board& board) {
  if (const auto play = board.pictures("playbutton_big"); !play.empty()) board.listen(play[0].at());
  std::optional<std::string> hider;
  for (int look = 0; look < 150; ++look) {
    board.wait(kLook);
    const auto animal = board.pictures("hideandseek/thing/");
    if (animal.empty() && hider) break;
    for (const Seen& place : board.pictures("hideandseek/place/")) {
      if (!animal.empty() && near(animal[0].at(), place.at())) hider = place.name;
    }
  }
  if (!hider) return {};
  board.wait(kShuffle);
  return hider;
}

/// Touches the place that the animal hid in, or another.
Moves touch(const Board& board, const std::optional<std::string>& hider, bool rightly) {
  if (!hider) return {};
  for (const Seen& place : board.pictures("hideandseek/place/")) {
    if ((place.name == *hider) == rightly) return {{place.at()}};
  }
  return {};
}

Moves seek(Board& board, bool rightly) { return touch(board, watch(board), rightly); }

const GamePlayer kHideAndSeek = {.screen = "memory/gamescene2",
                                 .right = [](Board& b) { return seek(b, true); },
                                 .wrong = [](Board& b) { return seek(b, false); },
                                 .answer = {"wrong", "gamerepeat"},
                                 .ready = 2500};

INSTANTIATE_TEST_SUITE_P(HideAndSeek, EveryGame, testing::Values(kHideAndSeek), gameName);

class HideAndSeekRules : public GameTest {};

TEST_F(HideAndSeekRules, AWrongTapShowsTheAnimalAndTheRoundIsPlayedAgainUnderItsNumber) {
  beginChanged(kHideAndSeek.screen, 2, [](XmlNode& item) { item.addProperty("iterations", 2.0); });
  const std::vector<bool> answers = {false, true, false, true};
  for (const bool rightly : answers) {
    const auto hider = watch(board);
    ASSERT_TRUE(hider);
    const Moves moves = touch(board, hider, rightly);
    ASSERT_EQ(moves.size(), 1u);
    tap(moves[0].from);
    wait(900);
    // Shown where it hid, after a wrong tap as after a right one.
    const auto animal = board.pictures("hideandseek/thing/");
    ASSERT_EQ(animal.size(), 1u);
    const auto places = board.pictures("hideandseek/place/");
    EXPECT_TRUE(std::ranges::any_of(places, [&](const Seen& place) {
      return place.name == *hider && near(place.at(), animal[0].at());
    }));
    wait(2500 - 900 + 100);
  }
  EXPECT_EQ(reported("gameKO"), 2);
  EXPECT_EQ(reported("gameIterationOK"), 2);
  EXPECT_EQ(reported("gameCompleted"), 1);
  EXPECT_EQ(played("gamerepeat"), 2);
}

TEST_F(HideAndSeekRules, TapsWhileThePlacesMoveOrAfterAnAnswerDoNothing) {
  begin(kHideAndSeek, 1);
  board.listen(board.picture("playbutton_big").at());
  const auto tapAll = [&] {
    for (const Seen& place : board.pictures("hideandseek/place/")) tap(place.at());
  };
  // While the animal comes and hides, and then while the places gather.
  std::optional<std::string> hider;
  for (int look = 0; look < 100; ++look) {
    const auto animal = board.pictures("hideandseek/thing/");
    for (const Seen& place : board.pictures("hideandseek/place/")) {
      if (!animal.empty() && near(animal[0].at(), place.at())) hider = place.name;
    }
    if (animal.empty() && hider) break;
    tapAll();
    wait(kLook);
  }
  for (int look = 0; look < 3; ++look) {
    wait(kLook);
    tapAll();
  }
  EXPECT_EQ(reported("gameKO") + reported("gameIterationOK"), 0);
  wait(kShuffle);
  const Moves moves = touch(board, hider, false);
  ASSERT_EQ(moves.size(), 1u);
  tap(moves[0].from);
  tapAll();
  wait(2000);
  tapAll();
  EXPECT_EQ(reported("gameKO"), 1);
  EXPECT_EQ(reported("gameIterationOK"), 0);
}

}  // namespace

GamePlayer hideAndSeekPlayer() { return kHideAndSeek; }
