#include "core/booksystem/bookmanager.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/scenegames/gameevents.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "core/booksystem/sceneitems/progressbar.h"
#include "core/designarea.h"
#include "platform/time/clock.h"
#include "support/bookplayers.h"

namespace {

/// Near enough to the mark to press, for notes that move up to a few units a frame.
constexpr float kNear = 12;
/// A note stays near the mark for a few frames; it is pressed once.
constexpr Milliseconds kBetweenPresses = 250;

/// The note nearest the mark, and how far it still has to come.
std::optional<std::pair<Seen, float>> onTheMark(const Board& board) {
  const auto marks = board.pictures("pianola/mark");
  const auto notes = board.pictures("pianola/note");
  if (marks.empty() || notes.empty()) return std::nullopt;
  const float mark = marks[0].at().x;
  const Seen nearest = *std::ranges::min_element(
      notes, {}, [&](const Seen& note) { return std::abs(note.at().x - mark); });
  return std::pair(nearest, nearest.at().x - mark);
}

/// Presses the key of the note that comes onto the mark, or with `rightly` false another key.
Moves playAlong(Board& board, bool rightly, Milliseconds& lastPress) {
  if (const auto play = board.pictures("playbutton_big"); !play.empty()) return {{play[0].at()}};
  const auto note = onTheMark(board);
  if (!note || std::abs(note->second) > kNear) return {};
  // A clock that went back belongs to a new run.
  const Milliseconds now = gClock->now();
  if (now >= lastPress && now - lastPress < kBetweenPresses) return {};
  lastPress = now;
  const auto keys = board.pictures("pianola/key");
  const int wanted = note->first.number();
  const Seen key = *std::ranges::find_if(
      keys, [&](const Seen& one) { return (one.number() == wanted) == rightly; });
  return {{key.at()}};
}

const GamePlayer kPianola = {.screen = "music/gamescene5",
                             .right =
                                 [](Board& b) {
                                   static Milliseconds last = -1e9;
                                   return playAlong(b, true, last);
                                 },
                             .wrong =
                                 [](Board& b) {
                                   static Milliseconds last = -1e9;
                                   return playAlong(b, false, last);
                                 },
                             .answer = {"wrong"},
                             .reportsWrong = false,
                             .ready = 2300,
                             .settling = 33,
                             .hasMusic = false,
                             .turns = 3000};

INSTANTIATE_TEST_SUITE_P(Pianola, EveryGame, testing::Values(kPianola), gameName);

class PianolaRules : public GameTest {
 protected:
  /// Plays the scene at a level with notes that come at one unit a frame.
  void beginSlow(int level) {
    beginChanged("music/gamescene5", level, [](XmlNode& item) {
      for (XmlNode* puzzle : item.listed("puzzles", "puzzle")) {
        puzzle->addProperty("tempo", 1);
        puzzle->addProperty("autoplay", 1);
      }
    });
    tap(board.picture("playbutton_big").at());
    wait(200);
  }

  /// Waits until the coming note is that far from the mark, and presses a key.
  void pressAt(float distance, bool ownKey = true) {
    ASSERT_TRUE(waitUntil(
        [&] {
          const auto note = onTheMark(board);
          return note && std::abs(note->second - distance) < 0.5f;
        },
        60'000));
    const int wanted = onTheMark(board)->first.number();
    const auto keys = board.pictures("pianola/key");
    tap(std::ranges::find_if(keys, [&](const Seen& key) {
          return (key.number() == wanted) == ownKey;
        })->at());
    wait(400);
  }

  float fill() const { return find<ProgressBar>()->fill(); }
  int said(const std::string& text) const {
    return static_cast<int>(std::ranges::count(texts(), text));
  }
};

TEST_F(PianolaRules, NotesThatHaveGoneByLeaveTheStaffBeforeItsClef) {
  // The rehearsal room's staff begins with its clef, which reaches this far into the design area.
  constexpr float kClefEnds = 125;
  for (const int level : {1, 2, 3}) {
    SCOPED_TRACE(level);
    launch();
    begin("music/gamescene5", level);
    tap(board.picture("playbutton_big").at());
    const float clef = designOrigin().x + kClefEnds;
    const auto keys = board.pictures("pianola/key");
    int frames = 0;
    float leftmost = 1e9;
    for (;
         frames < 3000 && reported(game_events::kRoundSolved) + reported(game_events::kWrong) == 0;
         ++frames) {
      // In steps, a press every half second brings the song along.
      if (frames % 15 == 14) tap(keys[0].at());
      step();
      for (const Image* note : images("pianola/note")) {
        if (seenAlpha(*note) < 0.02f) continue;
        leftmost = std::min(leftmost, note->contentBounds().left);
      }
    }
    EXPECT_LT(frames, 3000) << "the song never ended";
    EXPECT_GT(leftmost, clef) << "a note was seen " << clef - leftmost << " units over the clef";
  }
}

TEST_F(PianolaRules, APressIsJudgedByHowFarItsNoteIsFromTheMark) {
  beginSlow(2);
  struct Case {
    float distance;
    float gain;
    const char* message;
  };
  for (const auto& [distance, gain, message] : {Case{4, 0.10f, "Perfect!"},
                                                {20, 0.08f, "Well Done!"},
                                                {66, 0.03f, "Not Bad!"},
                                                {70, 0, "Too Soon!"},
                                                {-70, 0, "Too Late!"}}) {
    SCOPED_TRACE(message);
    const float before = fill();
    pressAt(distance);
    EXPECT_NEAR(fill() - before, gain, 0.005);
    EXPECT_EQ(said(message), 1);
    wait(2000);
  }
}

TEST_F(PianolaRules, AnotherKeySoundsWrongAndSoDoesAPressWithNoNoteNear) {
  beginSlow(2);
  pressAt(0, false);
  EXPECT_EQ(played("sound/wrong"), 1);
  EXPECT_EQ(said("Wrong Note!"), 0);
  // A note that has gone by is out of sight, and the next one is not yet near.
  ASSERT_TRUE(waitUntil(
      [&] {
        const auto note = onTheMark(board);
        return note && note->second > 160;
      },
      60'000));
  tap(board.pictures("pianola/key")[0].at());
  wait(400);
  EXPECT_EQ(played("sound/wrong"), 2);
  EXPECT_EQ(said("Wrong Note!"), 1);
}

TEST_F(PianolaRules, ALostSongIsPlayedBackAndTriedAgainALevelLower) {
  for (const auto& [level, lower] : {std::pair(3, 2), {1, 1}}) {
    SCOPED_TRACE(level);
    beginSlow(level);
    ASSERT_TRUE(waitUntil([&] { return reported(game_events::kWrong) == 1; }, 120'000));
    EXPECT_TRUE(waitUntil([&] { return played("gamebetter") == 1; }, 20'000));
    EXPECT_TRUE(waitUntil([&] { return !board.pictures("playbutton_big").empty(); }));
    EXPECT_EQ(find<GameItem>()->pLevel, lower);
    // The first start came before the test listened.
    EXPECT_EQ(reported(game_events::kStart), 1);
  }
}

TEST_F(PianolaRules, SongsThatMakeNoSenseNeitherBreakNorRunForEver) {
  addResource("books/music/pianola/partitures.json",
              R"({"empty": [], "odd": [[99, 1], [0, 1], [1, -2], [2, 0.5], "x", [3, 1]]})");
  beginChanged("music/gamescene5", 2, [](XmlNode& item) {
    for (XmlNode* puzzle : item.listed("puzzles", "puzzle")) puzzle->addProperty("tempo", 0);
  });
  tap(board.picture("playbutton_big").at());
  wait(200);
  EXPECT_EQ(board.pictures("pianola/note").size(), 2u);
  EXPECT_TRUE(waitUntil([&] { return reported(game_events::kWrong) == 1; }, 120'000));
  expectBadResource("partitures.json: 4 of the notes of the song odd cannot be played");
}

}  // namespace

GamePlayer pianolaPlayer() { return kPianola; }
