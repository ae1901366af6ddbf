#include <set>

#include "core/booksystem/scenegames/gameevents.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "support/bookplayers.h"

namespace {

constexpr char kPlay[] = "playbutton_big";

/// The notes heard, by the number of their button, since the game was last begun or, when that
/// is no longer known, since the last wrong tap.
std::vector<int> notesSince(const Board& board, bool& fromTheStart) {
  std::vector<int> notes;
  fromTheStart = false;
  for (const std::string& sound : board.heard()) {
    if (sound.find("repeatsequence.mp3") != std::string::npos) fromTheStart = true;
    if (sound.find("repeatsequence.mp3") != std::string::npos ||
        (!fromTheStart && sound.find("sound/wrong") != std::string::npos))
      notes.clear();
    if (sound.find("/repeat/note") != std::string::npos)
      notes.push_back(Seen{sound.substr(sound.rfind('/'))}.number());
  }
  return notes;
}

std::vector<int> notesOfThisGame(const Board& board) {
  bool fromTheStart = false;
  return notesSince(board, fromTheStart);
}

/// What the notes say, read as tunes that are each tapped after: how much of the last tune is left
/// to tap, or nothing while it is being played. False when they cannot be read so.
struct Reading {
  bool fits = true;
  std::optional<std::vector<int>> left;
};

/// Each tune is tapped after it until a tap goes wrong, when it is played again, or until it is
/// all tapped, when it is played again one note longer.
Reading readTunes(const std::vector<int>& notes, std::size_t length, bool mayGoWrong) {
  std::vector<int> before;
  for (std::size_t at = 0;;) {
    const std::size_t rest = notes.size() - at;
    const auto agrees = [&](std::size_t count) {
      return std::equal(before.begin(), before.begin() + std::min(before.size(), count),
                        notes.begin() + at);
    };
    if (rest < length) return {agrees(rest), std::nullopt};
    if (!agrees(length)) return {false, std::nullopt};
    const std::vector tune(notes.begin() + at, notes.begin() + at + length);
    at += length;
    std::size_t followed = 0;
    while (at < notes.size() && followed < length && notes[at] == tune[followed]) {
      ++at;
      ++followed;
    }
    before = tune;
    if (followed == length) {
      ++length;
    } else if (at == notes.size()) {
      return {true, std::vector(tune.begin() + followed, tune.end())};
    } else if (mayGoWrong) {
      ++at;
    } else {
      return {false, std::nullopt};
    }
  }
}

/// What is left to tap of the last tune heard, or nothing while it is being played.
std::optional<std::vector<int>> tuneToRepeat(const Board& board) {
  bool fromTheStart = false;
  const auto notes = notesSince(board, fromTheStart);
  if (fromTheStart) return readTunes(notes, 1, true).left;
  // After a wrong tap the same tune comes again, but how long it is has been forgotten.
  for (std::size_t length = 1; length <= notes.size(); ++length) {
    const Reading reading = readTunes(notes, length, false);
    if (reading.fits) return reading.left;
  }
  return std::nullopt;
}

std::vector<Seen> buttons(const Board& board) { return board.pictures("repeat/pad"); }

Moves tapTune(Board& board) {
  if (!board.pictures(kPlay).empty()) return {{board.picture(kPlay).at()}};
  const auto all = buttons(board);
  Moves moves;
  for (const int note : tuneToRepeat(board).value_or(std::vector<int>{}))
    moves.push_back({std::ranges::find(all, note, &Seen::number)->at()});
  return moves;
}

/// A button other than the one that sounds, or that comes next in the tune.
Moves tapAnother(Board& board) {
  const auto all = buttons(board);
  const auto lit =
      std::ranges::find_if(all, [](const Seen& button) { return button.name.ends_with("on"); });
  const auto tune = tuneToRepeat(board);
  if (lit == all.end() && !tune) return {};
  const int next = lit != all.end() ? lit->number() : tune->front();
  for (const Seen& button : all) {
    if (button.number() != next) return {{button.at()}};
  }
  return {};
}

const GamePlayer kRepeatSequence = {.screen = "memory/gamescene6",
                                    .right = tapTune,
                                    .wrong = tapAnother,
                                    .answer = {"sound/wrong"},
                                    .ready = 2400,
                                    .settling = 1200,
                                    .hasMusic = false,
                                    .startsWith = kPlay};

INSTANTIATE_TEST_SUITE_P(RepeatSequence, EveryGame, testing::Values(kRepeatSequence), gameName);

class RepeatSequenceRules : public GameTest {
 protected:
  std::vector<int> steps() const {
    std::vector<int> found;
    for (const Event& event : events) {
      if (const auto* progress = event.as<GameProgress>()) {
        found.push_back(progress->iteration);
      }
    }
    return found;
  }
};

TEST_F(RepeatSequenceRules, EveryStepRepeatedIsReportedAndTheLastWinsWithoutASticker) {
  beginChanged("memory/gamescene6", 2, [](XmlNode& item) {
    setOnPuzzles(item, "numiterations", 4);
    for (XmlNode* puzzle : item.listed("puzzles", "puzzle"))
      puzzle->removeProperty("delaybetweennotes");
  });
  wait(1000);
  tap(board.picture(kPlay).at());
  for (std::size_t length = 1; length <= 4; ++length) {
    SCOPED_TRACE(length);
    ASSERT_TRUE(waitUntil([&] { return tuneToRepeat(board).has_value(); }, 4000));
    make(tapTune(board), 10);
    if (length > 1) continue;
    // Without a gap of its own, a note follows the one before after 300.
    const std::size_t heard = notesOfThisGame(board).size();
    wait(2500 + 150);
    EXPECT_EQ(notesOfThisGame(board).size(), heard + 1);
    wait(300);
    EXPECT_EQ(notesOfThisGame(board).size(), heard + 2);
  }
  EXPECT_THAT(steps(), ElementsAre(1, 2, 3, 4));
  EXPECT_EQ(reported("gameCompleted"), 0);
  wait(2500);
  ASSERT_EQ(reported("gameCompleted"), 1);
  const auto* params =
      std::ranges::find(events, "gameCompleted", &Event::name)->as<GameCompletedParams>();
  ASSERT_NE(params, nullptr);
  EXPECT_FALSE(params->hasSticker);
}

TEST_F(RepeatSequenceRules, AWrongTapPlaysTheSameStepAgainAndTapsOutOfTurnCountForNothing) {
  begin(kRepeatSequence, 3);
  make(tapTune(board));
  ASSERT_TRUE(waitUntil([&] { return tuneToRepeat(board).has_value(); }, 5000));
  const auto notes = notesOfThisGame(board);
  const std::vector tune(notes.end() - 2, notes.end());
  const Moves moves = tapTune(board);
  ASSERT_EQ(moves.size(), 2u);
  make({moves[0]});
  const auto all = buttons(board);
  const Seen other =
      *std::ranges::find_if(all, [&](const Seen& button) { return button.number() != tune[1]; });
  make({{other.at()}});
  EXPECT_EQ(reported("gameKO"), 1);
  EXPECT_EQ(played("sound/wrong"), 1);
  // One tap in the pause, and one between the notes of the playback that follows it.
  const std::size_t heard = sounds.size();
  tap(moves[0].from);
  wait(2050);
  tap(moves[0].from);
  wait(100);
  EXPECT_EQ(sounds.size(), heard + 1);
  ASSERT_TRUE(waitUntil([&] { return tuneToRepeat(board).has_value(); }, 5000));
  const auto replayed = notesOfThisGame(board);
  EXPECT_EQ(std::vector(replayed.end() - 2, replayed.end()), tune);
  make(tapTune(board));
  EXPECT_EQ(steps().size(), 2u);
  EXPECT_EQ(steps().back(), 2);
}

// A button that is played twice must flash twice, and a child tells two flashes apart only with a
// dark moment between them that she can see.
TEST_F(RepeatSequenceRules, EveryNoteOfATuneFlashesApartFromTheNext) {
  constexpr int kDarkFrames = 6;
  beginEverywhere(kRepeatSequence, "memory.repeatsequence", [&](int) {
    for (std::size_t length = 1;; ++length) {
      // From the pause before the playback to the start of its last note, when taps open.
      std::vector<std::set<int>> frames;
      do {
        step();
        std::set<int> lit;
        for (const Seen& button : buttons(board)) {
          if (button.name.ends_with("on")) lit.insert(button.number());
        }
        frames.push_back(lit);
      } while (!tuneToRepeat(board) && frames.size() < 600);
      int flashes = 0;
      for (std::size_t frame = 1; frame < frames.size(); ++frame) {
        for (const int button : frames[frame]) {
          if (frames[frame - 1].contains(button)) continue;
          if (flashes++ == 0) continue;
          for (std::size_t before = frame - std::min<std::size_t>(frame, kDarkFrames);
               before < frame; ++before)
            EXPECT_THAT(frames[before], IsEmpty()) << "flash " << flashes << " of " << length;
        }
      }
      if (length > 1) {
        EXPECT_EQ(flashes, static_cast<int>(length));
      }
      // The whole tune is not played back, so that no level is stored for the next begin.
      if (length == 4) break;
      make(tapTune(board), 10);
      wait(1500);
    }
  });
}

TEST_F(RepeatSequenceRules, WithTwoKindsOfButtonTheSecondAlwaysStandsFirst) {
  for (const int seed : {1, 2, 3}) {
    SCOPED_TRACE(seed);
    options.seed = seed;
    launch();
    beginChanged("memory/gamescene6", 1, [](XmlNode& item) {
      item.removeProperty("random");
      XmlNode& kinds = *item.child("buttons");
      while (kinds.numChildren() > 2) kinds.removeChild(*kinds.children().back());
    });
    const auto shown = buttons(board);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].name, "pad2");
  }
}

}  // namespace

GamePlayer repeatSequencePlayer() { return kRepeatSequence; }
