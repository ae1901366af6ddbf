/*
 * Plays the sorting game on screen "music/gamescene4" and checks its sounds, its rules and how far
 * apart the volumes are. sortByEar turns the volumes it hears into drags onto the spots and ends
 * with a press of the check button. kSortByVolume wraps it as a right and a wrong player, for the
 * EveryGame suite, the fixture's tests and, through sortByVolumePlayer, other sources. What counts
 * as a piece is settled in instruments, which sortByEar and volumes both go through.
 */
#include <cmath>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "core/navigation.h"
#include "core/scenenames.h"
#include "platform/audio/audio.h"
#include "platform/audio/decoder.h"
#include "platform/system/files.h"
#include "support/bookplayers.h"

namespace {

constexpr int kSharedChannel = 10;

std::vector<Seen> instruments(const Board& board) {
  auto all = board.pictures("sortbyvolume/");
  // Spots and the direction picture share the folder with the pieces, so they are dropped by name.
  std::erase_if(all, [](const Seen& one) { return one.name == "spot" || one.name == "direction"; });
  return all;
}

/// Listens to every instrument, then lines them up from the loudest, or from the quietest.
Moves sortByEar(Board& board, bool rightly) {
  std::vector<std::pair<float, Seen>> heard;
  for (const Seen& instrument : instruments(board))
    heard.emplace_back(board.listen(instrument.at()), instrument);
  // Stable, so that pieces heard equally loud keep the board's order and the moves stay
  // repeatable.
  std::ranges::stable_sort(heard, [&](const auto& a, const auto& b) {
    return rightly ? a.first > b.first : a.first < b.first;
  });
  const auto spots = board.pictures("sortbyvolume/spot");
  Moves moves;
  for (std::size_t i = 0; i < heard.size(); ++i) {
    // A piece within 20 of its spot gets no move, so the list may be shorter than the number of
    // pieces. The checked at(i) comes first and guards the plain spots[i] below.
    if (distance(heard[i].second.at(), spots.at(i).at()) > 20)
      moves.push_back({heard[i].second.at(), spots[i].at()});
  }
  // Stays last: the failed check test takes it off the end to press it by itself.
  moves.push_back({board.picture("checkbutton").at()});
  return moves;
}

const GamePlayer kSortByVolume = {.screen = "music/gamescene4",
                                  .right = [](Board& b) { return sortByEar(b, true); },
                                  .wrong = [](Board& b) { return sortByEar(b, false); },
                                  .answer = {"wrong", "gamerepeat"},
                                  .hasMusic = false};

INSTANTIATE_TEST_SUITE_P(SortByVolume, EveryGame, testing::Values(kSortByVolume), gameName);

class SortByVolumeRules : public GameTest {
 protected:
  std::vector<float> volumes() {
    std::vector<float> heard;
    for (const Seen& instrument : instruments(board))
      heard.push_back(board.listen(instrument.at()));
    // Loudest first, so expectations don't depend on where the pieces stand.
    std::ranges::sort(heard, std::greater{});
    return heard;
  }
};

TEST_F(SortByVolumeRules, EachPieceSoundsALittleQuieterThanTheOneBefore) {
  beginChanged("music/gamescene4", 3, [](XmlNode& item) {
    // With a step of 0.25 the volumes are powers of 3/4, down to 27/64, which floats hold exactly,
    // so they can be compared for equality.
    for (XmlNode* puzzle : item.listed("puzzles", "puzzle"))
      puzzle->addProperty("volumestep", 0.25);
  });
  // Each keeps three quarters of the one before.
  EXPECT_THAT(volumes(), ElementsAre(1, 0.75, 0.5625, 0.421875));
  EXPECT_EQ(played("sortbyvolume/"), 4);
  // Each grab cuts the sound of the one before.
  const auto all = instruments(board);
  press(all[0].at());
  // A second finger grabs while the first still holds its piece.
  press(all[1].at(), 1);
  EXPECT_EQ(gAudio->soundOn(kSharedChannel)->name, sounds.back());
  release(1);
  release();
}

/// How loud a clip is, in dB below full scale, over its loudest fifth of a second.
float loudnessOf(const std::string& file) {
  const std::string bytes = gFiles->read(file).value();
  Decoder decoder(bytes);
  std::vector<float> samples(static_cast<std::size_t>(decoder.sampleRate()) * 60);
  samples.resize(decoder.read(samples));
  // Counted in interleaved samples: at 44100 Hz in stereo, 8820 * 2 = 17640.
  const auto window = static_cast<std::size_t>(decoder.sampleRate() / 5) * decoder.channels();
  double energy = 0;
  double loudest = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    energy += samples[i] * samples[i];
    // Drops the sample that leaves the window, so energy stays a running sum and the clip is gone
    // through once.
    if (i >= window) energy -= samples[i - window] * samples[i - window];
    loudest = std::max(loudest, energy);
  }
  // A clip shorter than the window is averaged over its own length. A mean square of 0.01 gives
  // -20 dB; pure silence gives minus infinity and fails the kQuietest check.
  return static_cast<float>(10 * std::log10(loudest / std::min(window, samples.size())));
}

// Loudness steps much below 6 dB are hard for a small child to tell apart, and the quietest piece
// must still be heard in a room.
TEST_F(SortByVolumeRules, EveryStepOfLoudnessCanBeHeard) {
  constexpr float kHeardStep = 6;
  constexpr float kQuietest = -40;
  beginEverywhere(kSortByVolume, "music.sortbyvolume", [&](int level) {
    // Every puzzle of the level, but without winning the game, so that no level is stored for the
    // next begin.
    const XmlNode& item = *find<GameItem>()->pItemXML;
    const auto puzzles = std::ranges::count_if(item.listed("puzzles", "puzzle"), [&](auto* one) {
      return one->number("level", 0) == static_cast<float>(level);
    });
    // With 3 puzzles and 5 iterations this plays 3 rounds, with 8 puzzles 4.
    const auto rounds = std::min<std::ptrdiff_t>(puzzles, item.number("iterations", 5) - 1);
    // Without this, a level with no puzzles would pass with nothing checked.
    ASSERT_GT(rounds, 0);
    for (std::ptrdiff_t round = 1; round <= rounds; ++round) {
      std::vector<float> levels;
      for (const Seen& instrument : instruments(board)) {
        const float volume = board.listen(instrument.at());
        ASSERT_TRUE(lastHeard && volume > 0);
        // Volume scales the amplitude, hence 20 rather than 10: a clip at -12 dB played at 0.5
        // comes to about -18 dB.
        levels.push_back(loudnessOf(lastHeard->sound) + 20 * std::log10(volume));
      }
      std::ranges::sort(levels, std::greater{});
      for (std::size_t i = 1; i < levels.size(); ++i)
        EXPECT_GE(levels[i - 1] - levels[i], kHeardStep) << testing::PrintToString(levels);
      EXPECT_GE(levels.back(), kQuietest) << testing::PrintToString(levels);
      make(sortByEar(board, true));
      // Lets the next puzzle come up before its pieces are looked for.
      wait(2600);
    }
  });
}

TEST_F(SortByVolumeRules, APieceGoesOnAFreeSpotFromNearerThanAHundred) {
  begin(kSortByVolume, 1);
  const Vec2 spot = board.pictures("sortbyvolume/spot").at(0).at();
  const Seen first = instruments(board).at(0);
  make({{first.at(), spot + Vec2{0, 100}}});
  EXPECT_EQ(distance(board.pictures(first.name).at(0).at(), first.at()), 0);
  // Starts from the same place, as the piece has just gone back there.
  make({{first.at(), spot + Vec2{0, 99}}});
  EXPECT_LT(distance(board.pictures(first.name).at(0).at(), spot), 1);
  EXPECT_EQ(played("snap"), 1);
}

TEST_F(SortByVolumeRules, AFailedCheckAsksOnceToTryAgainHowEverOftenItIsPressed) {
  begin(kSortByVolume, 1);
  Moves wrong = sortByEar(board, false);
  const Move check = wrong.back();
  wrong.pop_back();
  make(wrong);
  // Each press comes before the voice of the one before.
  make({check, check, check}, 350);
  wait(1000);
  EXPECT_EQ(reported("gameKO"), 3);
  EXPECT_EQ(played("wrong"), 3);
  EXPECT_EQ(played("gamerepeat"), 1);
}

TEST_F(SortByVolumeRules, WithoutACheckButtonNothingSoundsAndTheEndOffersOnePlay) {
  beginChanged("music/gamescene4", 1, [](XmlNode& item) {
    item.removeChild(*item.child("checkbutton"));
    item.addProperty("iterations", 1);
  });
  EXPECT_THAT(volumes(), testing::Each(0));
  // By trial, since the ear cannot help.
  for (const Seen& instrument : instruments(board)) {
    for (const Seen& spot : board.pictures("sortbyvolume/spot")) {
      make({{instrument.at(), spot.at()}});
      // A refused piece must be back at its start for the next drag to grab it; one that stays is
      // left alone.
      if (distance(board.pictures(instrument.name).at(0).at(), spot.at()) < 1) break;
    }
  }
  wait(2600);
  EXPECT_EQ(reported("gameCompleted"), 1);
  EXPECT_TRUE(waitUntil([&] { return image("playbutton_big.png") != nullptr; }));
}

TEST_F(SortByVolumeRules, LeavingGivesTheSharedChannelItsFullVolumeBack) {
  gScenes->define(scenes::kActivities, [] { return std::make_unique<Scene>(); });
  begin(kSortByVolume, 3);
  board.listen(instruments(board).back().at());
  // Shows that the volume was really lowered, or the last check would prove nothing.
  EXPECT_LT(gAudio->volume(kSharedChannel), 1);
  gotoBookMenu("");
  settle();
  EXPECT_EQ(gAudio->volume(kSharedChannel), 1);
}

}  // namespace

// Outside the unnamed namespace, so that other sources can link to it.
GamePlayer sortByVolumePlayer() { return kSortByVolume; }
