/*
 * Plays short sounds through gAudio and checks which channel each one gets and when its end is
 * reported. The fixture's play() ties a sound to pScope and gathers the reported ends in pEnds, so
 * a test moves time on with wait() or step() and then looks at what has arrived there. A returned
 * channel of 0 means that nothing plays.
 */
#include "platform/audio/audio.h"

#include "support/test.h"

namespace {

class AudioChannels : public PlatformTest {
 protected:
  SoundHandle tone(const std::string& name, Milliseconds duration) const {
    addSound(name, duration);
    return loadSound(name);
  }

  int play(const SoundHandle& sound, PlayOptions options = {}) {
    return gAudio->play(sound, options, pScope,
                        [this](const SoundEnd& end) { pEnds.push_back(end); });
  }

  Scope pScope;
  std::vector<SoundEnd> pEnds;
};

TEST_F(AudioChannels, WithoutAnOutputASoundEndsOnTimeCountingLoopsButNotPauses) {
  // Two loops follow the first pass, so the sound lasts 3 x 200 = 600 ms: 300 before the pause and
  // 300 after it.
  const int channel = play(tone("a.wav", 200), {.loops = 2});
  wait(300);
  gAudio->pause(channel);
  wait(1000);
  EXPECT_TRUE(gAudio->active(channel));
  EXPECT_FALSE(gAudio->playing(channel));
  gAudio->resume(channel);
  wait(300 - kStepTime);
  EXPECT_THAT(pEnds, IsEmpty());
  step();
  ASSERT_EQ(pEnds.size(), 1u);
  EXPECT_TRUE(pEnds[0].completed);
  EXPECT_FALSE(gAudio->active(channel));
}

TEST_F(AudioChannels, StoppingIsReportedLaterWithTheSoundThatWasStopped) {
  play(tone("first.wav", 500), {.channel = 3, .loops = kForever});
  gAudio->stop(3);
  play(tone("second.wav", 500), {.channel = 3});
  EXPECT_THAT(pEnds, IsEmpty());
  step();
  ASSERT_EQ(pEnds.size(), 1u);
  EXPECT_EQ(pEnds[0].sound->name, "first.wav");
  EXPECT_FALSE(pEnds[0].completed);

  gAudio->stop(3);
  // Cancelling the scope between the stop and the next step drops the report that was still due.
  pScope.cancelAll();
  step();
  EXPECT_EQ(pEnds.size(), 1u);
}

TEST_F(AudioChannels, ReservedChannelsGoOnlyToThoseWhoAskForThem) {
  const SoundHandle sound = tone("a.wav", 500);
  gAudio->reserveChannels(4);
  // Channels count from 1, so with 1 to 4 reserved the free choice begins at 5.
  for (int channel = 5; channel <= Audio::kChannels; ++channel) EXPECT_EQ(play(sound), channel);
  EXPECT_EQ(play(sound), 0);
  EXPECT_EQ(play(sound, {.channel = 2}), 2);
  EXPECT_EQ(play(sound, {.channel = 2}), 0);
  EXPECT_EQ(play(sound, {.channel = Audio::kChannels + 1}), 0);
}

TEST_F(AudioChannels, AMissingOrBrokenSoundPlaysNothing) {
  addResource("broken.mp3", "no sound at all");
  for (const char* name : {"missing.mp3", "broken.mp3"}) {
    EXPECT_EQ(play(loadSound(name)), 0);
    expectBadResource(name);
  }
}

}  // namespace
