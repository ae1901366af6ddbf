/*
 * Plays the listening game by ear and checks when a tapped thing is judged. A thing's picture and
 * its sound file share a name, so the last sound heard tells which picture is the answer. Two
 * player functions built on this drive the shared game tests. The fixtures below then look at
 * timing, at sounds cut short, at leaving the game, and at a game cut down to two things.
 */
#include "core/navigation.h"
#include "core/scenenames.h"
#include "platform/audio/audio.h"
#include "support/bookplayers.h"

namespace {

constexpr char kPlay[] = "playbutton_big";
constexpr char kStatement[] = "listen/statement";
/// Longer than the longest sound of a thing.
constexpr Milliseconds kHeard = 1800;

std::vector<Seen> things(const Board& board) {
  auto all = board.pictures("listen/");
  std::erase_if(all, [](const Seen& one) { return one.name == "statement"; });
  return all;
}

/// The thing whose sound was started last, by the sound's file name.
std::string thingHeard(const Board& board) {
  // Goes back from the newest sound and passes over those from other folders, such as the feedback
  // after a wrong thing. The name lies between the last slash and the last dot: a path ending in
  // /listen/trumpet.mp3 gives trumpet.
  for (auto sound = board.heard().rbegin(); sound != board.heard().rend(); ++sound) {
    if (sound->find("/listen/") == std::string::npos) continue;
    const std::size_t start = sound->rfind('/') + 1;
    return sound->substr(start, sound->rfind('.') - start);
  }
  return "";
}

/// Has the sound played again, then listens to one thing after another until one sounds the same,
/// and taps that one.
Moves findByEar(Board& board) {
  // While the curtain is up, pressing play is the whole answer; a later call does the listening.
  if (!board.pictures(kPlay).empty()) return {{board.picture(kPlay).at()}};
  board.listen(board.picture(kStatement).at());
  const std::string said = thingHeard(board);
  for (const Seen& thing : things(board)) {
    const std::size_t before = board.heard().size();
    board.listen(thing.at());
    // Without the count, a thing whose touch started no sound would leave the statement as the
    // last one heard and be taken for the answer.
    if (board.heard().size() > before && thingHeard(board) == said) return {{thing.at()}};
  }
  return {};
}

/// A thing that does not look like what was heard.
Moves pickAnother(Board& board) {
  const std::string said = thingHeard(board);
  for (const Seen& thing : things(board)) {
    if (thing.name != said) return {{thing.at()}};
  }
  return {};
}

const GamePlayer kListenAndRecognize = {.screen = "music/gamescene1",
                                        .right = findByEar,
                                        .wrong = pickAnother,
                                        .answer = {"wrong", "gamerepeat"},
                                        .reportsWrong = false,
                                        .ready = 2400,
                                        .settling = kHeard,
                                        .hasMusic = false,
                                        .startsWith = kPlay};

INSTANTIATE_TEST_SUITE_P(ListenAndRecognize, EveryGame, testing::Values(kListenAndRecognize),
                         gameName);

class ListenAndRecognizeRules : public GameTest {
 protected:
  void SetUp() override {
    begin(kListenAndRecognize, 3);
    // Must be read before any tap, since a touched thing sounds too and would then be the last one
    // heard.
    said = thingHeard(board);
  }

  Seen answer() const {
    const auto all = things(board);
    return *std::ranges::find(all, said, &Seen::name);
  }
  std::vector<Seen> others() const {
    auto all = things(board);
    std::erase_if(all, [&](const Seen& one) { return one.name == said; });
    return all;
  }

  /// The thing whose sound was played first.
  std::string said;
  // Divides the width now by the width when seen, so 1 means at rest, and 120 now against 100 then
  // gives 1.2.
  float scaleOf(const Seen& seen) const {
    return board.pictures(seen.name).at(0).box.width() / seen.box.width();
  }
};

TEST_F(ListenAndRecognizeRules, AWrongThingIsJudgedWhenItsSoundHasEndedAndOnlyThen) {
  const auto wrong = others();
  ASSERT_GE(wrong.size(), 2u);
  tap(wrong[0].at());
  wait(300);
  // The second cuts the first short, which is then not judged at all.
  tap(wrong[1].at());
  wait(kHeard);
  // The wrong sound follows the second thing's own sound, and gamerepeat comes later still, within
  // the next 500 ms. No gameKO goes with them, in line with reportsWrong being false.
  EXPECT_EQ(played("sound/wrong"), 1);
  EXPECT_EQ(played("gamerepeat"), 0);
  wait(500);
  EXPECT_EQ(played("gamerepeat"), 1);
  EXPECT_EQ(reported("gameKO"), 0);
  EXPECT_FLOAT_EQ(scaleOf(wrong[0]), 1);
  EXPECT_FLOAT_EQ(scaleOf(wrong[1]), 1);
  // The round goes on.
  tap(answer().at());
  wait(kHeard);
  EXPECT_EQ(reported("gameIterationOK"), 1);
}

TEST_F(ListenAndRecognizeRules, TheAnswerClosesTheRoundAtOnceButWinsItWhenItHasBeenHeard) {
  const Seen right = answer();
  tap(right.at());
  wait(300);
  // Counted once the answer's own sound has started, so an equal count afterwards means that the
  // two taps started nothing.
  const std::size_t before = sounds.size();
  tap(others()[0].at());
  tap(board.picture(kStatement).at());
  EXPECT_EQ(sounds.size(), before);
  EXPECT_EQ(reported("gameIterationOK"), 0);
  wait(kHeard);
  EXPECT_EQ(reported("gameIterationOK"), 1);
  EXPECT_EQ(played("sound/completed"), 1);
}

TEST_F(ListenAndRecognizeRules, TheAnswerCutShortStillWinsTheRound) {
  tap(answer().at());
  wait(50);
  // For the answer, a sound that is stopped counts as heard: the win comes within 100 ms instead
  // of waiting out the full length.
  gAudio->stopAll();
  wait(100);
  EXPECT_EQ(reported("gameIterationOK"), 1);
}

TEST_F(ListenAndRecognizeRules, NothingThrobsOnceItsSoundIsCutShort) {
  // Stopped before the throb would have begun.
  const Seen statement = board.picture(kStatement);
  tap(statement.at());
  wait(50);
  gAudio->stopAll();
  const Seen wrong = others()[0];
  wait(500);
  EXPECT_FLOAT_EQ(scaleOf(statement), 1);
  tap(wrong.at());
  wait(50);
  gAudio->stopAll();
  wait(500);
  EXPECT_FLOAT_EQ(scaleOf(wrong), 1);
  // Unlike the answer, a wrong thing whose sound is cut short gets no verdict.
  EXPECT_EQ(played("sound/wrong"), 0);
}

TEST_F(ListenAndRecognizeRules, NoSoundIsJudgedAfterTheGameIsLeft) {
  // Gives gotoBookMenu an empty scene to arrive at.
  gScenes->define(scenes::kActivities, [] { return std::make_unique<Scene>(); });
  tap(answer().at());
  gotoBookMenu("");
  // Forgets the sounds made so far. The 3000 ms that follow outlast kHeard, so a verdict still
  // pending would show itself.
  sounds.clear();
  wait(3000);
  EXPECT_THAT(sounds, IsEmpty());
  EXPECT_EQ(reported("gameIterationOK"), 0);
}

TEST_F(ListenAndRecognizeRules, LeavingSilencesWhateverTheGameLeftSounding) {
  gScenes->define(scenes::kActivities, [] { return std::make_unique<Scene>(); });
  tap(others()[0].at());
  ASSERT_TRUE(waitUntil([&] { return played("sound/wrong") == 1; }, kHeard));
  std::vector<SoundHandle> sounding;
  // Keeps the handles and not the channel numbers, since a new sound may take over a channel. The
  // assertion after the loop keeps the test from passing with nothing to compare.
  for (int channel = 1; channel <= Audio::kChannels; ++channel) {
    if (SoundHandle sound = gAudio->soundOn(channel)) sounding.push_back(sound);
  }
  ASSERT_THAT(sounding, Not(IsEmpty()));
  // The way out may sound a tap of its own; nothing of the game's may go on.
  gotoBookMenu("", kAtOnce);
  wait(100);
  for (int channel = 1; channel <= Audio::kChannels; ++channel)
    EXPECT_THAT(sounding, Not(Contains(gAudio->soundOn(channel)))) << channel;
}

class ListenAndRecognizeData : public GameTest {};

TEST_F(ListenAndRecognizeData, WithTwoThingsTheAnswerIsTheSecondOneOnTheSecondPlace) {
  beginChanged("music/gamescene1", 1, [](XmlNode& item) {
    // Both lists are cut from the end to the same length, so the two things left have two places.
    for (XmlNode* list : {item.child("objects"), item.child("positions")}) {
      while (list->numChildren() > 2) list->removeChild(*list->children().back());
    }
  });
  wait(1000);
  tap(board.picture(kPlay).at());
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    wait(100);
    ASSERT_EQ(thingHeard(board), "trumpet");
    const auto shown = things(board);
    ASSERT_EQ(shown.size(), 2u);
    // The places are 200 apart.
    EXPECT_EQ(shown[1].name, "trumpet");
    EXPECT_NEAR(shown[1].at().x - shown[0].at().x, 200, 1);
    tap(shown[1].at());
    // These 4300 ms cover the answer's sound and the change to the next round, which must again
    // ask for the second thing.
    wait(kHeard + 2500);
  }
}

}  // namespace

GamePlayer listenAndRecognizePlayer() { return kListenAndRecognize; }
