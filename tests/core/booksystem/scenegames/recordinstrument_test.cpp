/*
 * Tests the drum keyboard and its recorder against a simulated microphone. Most tests open the
 * scene with begin, tap the picture buttons and then look at which buttons show, which sounds were
 * played and whether the recording file exists. Stopping a recording plays it back at once, so the
 * count of plays of that file also tells when a recording has ended.
 */
#include "core/booksystem/soundmanager.h"
#include "core/navigation.h"
#include "core/scenenames.h"
#include "platform/audio/audio.h"
#include "platform/audio/decoder.h"
#include "platform/system/files.h"
#include "support/testgame.h"

namespace {

const Path kRecording = inTemporary("drumsrecord.aif");

class RecordInstrument : public GameTest {
 protected:
  // Hides the base class's begin that takes a screen and a level. Calling it again within a test
  // opens the scene anew.
  void begin() {
    open("music/gamescene6");
    join(1, 500);
  }

  Vec2 button(std::string_view name) const {
    return board.picture("drums/" + std::string(name)).at();
  }
  bool shows(std::string_view name) const {
    return !board.pictures("drums/" + std::string(name)).empty();
  }
  // A failed assertion leaves only this helper, so the tap is skipped but the calling test goes
  // on.
  void closeAlert() {
    ASSERT_TRUE(shownText("OK"));
    tap(*shownText("OK"));
  }
  bool anythingPlays() const {
    // Channels are numbered from 1, and the last number is included.
    for (int channel = 1; channel <= Audio::kChannels; ++channel) {
      if (gAudio->active(channel)) return true;
    }
    return false;
  }
};

TEST_F(RecordInstrument, KeysSoundAtTheTouchEvenTogetherAndSilenceTheVoice) {
  begin();
  ASSERT_TRUE(gAudio->active(SoundManager::kVoiceOffChannel));
  const int before = played("drums/");
  press(board.picture("drums/snare").at());
  EXPECT_EQ(played("drums/"), before + 1);
  // A second finger comes down while the first still holds its key, and the count is read before
  // either lifts.
  press(board.picture("drums/bell").at(), 1);
  EXPECT_EQ(played("drums/"), before + 2);
  EXPECT_FALSE(gAudio->active(SoundManager::kVoiceOffChannel));
  release(1);
  release();
}

TEST_F(RecordInstrument, RecordsWhatTheMicrophoneHearsAndPlaysItBackAtOnce) {
  begin();
  EXPECT_FALSE(shows("play"));
  tap(button("record"));
  // Blinking, so seen only once it has faded in a little.
  wait(250);
  EXPECT_TRUE(shows("recording"));
  wait(1750);
  tap(button("record"));
  EXPECT_EQ(played("drumsrecord.aif"), 1);
  wait(250);
  EXPECT_FALSE(shows("record"));
  EXPECT_TRUE(shows("playing"));
  const auto bytes = gFiles->read(kRecording);
  ASSERT_TRUE(bytes);
  // The two waits before the stop, 250 and 1750, make up the 2000 expected here.
  EXPECT_NEAR(Decoder(*bytes).duration(), 2000, 150);

  // With the 250 already waited this makes 2500, longer than the longest recording accepted above,
  // so playback has ended by itself.
  wait(2250);
  EXPECT_TRUE(shows("record") && shows("play"));
  EXPECT_FALSE(shows("playing"));
  tap(button("play"));
  EXPECT_EQ(played("drumsrecord.aif"), 2);
  // While the recording plays, the same button stops it.
  tap(button("play"));
  step();
  EXPECT_FALSE(anythingPlays());
  EXPECT_TRUE(shows("record") && !shows("playing"));
  EXPECT_TRUE(events.empty());
}

TEST_F(RecordInstrument, ARecordingStopsByItselfAfterAMinute) {
  begin();
  tap(button("record"));
  wait(59'000);
  EXPECT_EQ(played("drumsrecord.aif"), 0);
  // That makes 61 seconds in all. No one taps stop, so the one play must come from the recording
  // ending by itself.
  wait(2000);
  EXPECT_EQ(played("drumsrecord.aif"), 1);
}

// As on a machine whose default capture device is listed but fails to open.
TEST_F(RecordInstrument, AMicrophoneThatFailsToOpenSaysSoAndKeepsWhatStillWorks) {
  gScenes->define(scenes::kActivities, [] { return std::make_unique<Scene>(); });
  // The sign chooses the microphone: below zero it fails to open, zero means there is none, and a
  // positive value gives one that works.
  desktop.microphoneHertz = -1;
  begin();
  tap(button("record"));
  wait(250);
  EXPECT_THAT(texts(), ElementsAre("Warning", "The microphone could not be opened.", "OK"));
  closeAlert();
  wait(250);
  EXPECT_TRUE(shows("record"));
  EXPECT_FALSE(shows("recording") || shows("play"));
  tap(board.picture("drums/tom").at());
  EXPECT_EQ(played("drums/tom"), 1);

  // Once it has recorded, a later failure leaves that recording to be played.
  desktop.microphoneHertz = 330;
  tap(button("record"));
  wait(1000);
  tap(button("record"));
  // Long enough for the second just recorded to play to its end, so the next tap starts from rest.
  wait(1500);
  ASSERT_TRUE(gFiles->exists(kRecording));
  desktop.microphoneHertz = -1;
  tap(button("record"));
  wait(250);
  EXPECT_THAT(texts(), Contains("The microphone could not be opened."));
  closeAlert();
  wait(250);
  EXPECT_TRUE(shows("record") && shows("play"));
  tap(button("play"));
  // The first play was the automatic one after recording, the second is this tap.
  EXPECT_EQ(played("drumsrecord.aif"), 2);

  begin();
  desktop.microphoneHertz = 330;
  tap(button("record"));
  wait(500);
  // The scene is left half a second into a recording, and no file may remain afterwards.
  gotoBookMenu("");
  settle();
  EXPECT_FALSE(gFiles->exists(kRecording));
}

TEST_F(RecordInstrument, WithoutAMicrophoneItIsAKeyboard) {
  desktop.microphoneHertz = 0;
  begin();
  EXPECT_FALSE(shows("record") || shows("play"));
  tap(board.picture("drums/clap").at());
  EXPECT_EQ(played("drums/clap"), 1);
}

}  // namespace
