/*
 * Plays sounds through OpenAlOutput's loopback mode, which hands the mixed samples to the test,
 * and measures them. listen() takes turns between rendering a stretch of sound and stepping the
 * app, so heard time and app time advance together. The helpers then reduce the left channel to
 * its level, pitch or length. The output is connected by a reboot of the platform and must be
 * disconnected before it is destroyed.
 */
#include "platform/audio/openaloutput.h"

#include "platform/audio/audio.h"
#include "platform/audio/decoder.h"
#include "support/test.h"

namespace {

using Samples = std::vector<float>;

constexpr int kRate = OpenAlOutput::kLoopbackRate;
/// The peak of the driver's tones.
constexpr float kToneLevel = 0.5f;

// The projection compares sizes but max returns the sample itself, sign included, hence the second
// abs. The span must not be empty.
float peak(std::span<const float> samples) {
  return std::abs(std::ranges::max(samples, {}, [](float sample) { return std::abs(sample); }));
}

// Counts the places where the wave rises through zero, one per wave: 440 of them in kRate samples
// make 440 Hz.
double hertz(const Samples& samples) {
  int rises = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) rises += samples[i - 1] < 0 && samples[i] >= 0;
  return 1.0 * rises * kRate / samples.size();
}

/// Up to the last sample that can be heard.
Milliseconds lengthHeard(Samples samples) {
  while (!samples.empty() && std::abs(samples.back()) < 0.01f) samples.pop_back();
  return 1000.0 * samples.size() / kRate;
}

class Speakers : public PlatformTest {
 protected:
  Speakers() { connect(pOutput.get()); }
  // Runs before the members are destroyed, so the platform has let go of the output by the time
  // pOutput frees it.
  ~Speakers() override { connect(nullptr); }

  void connect(AudioOutput* output) {
    options.audioOutput = output;
    reboot();
  }

  int playTone(Milliseconds duration, float pitch, PlayOptions how = {}) const {
    // Writes the file anew on each call, so a later tone has the same name but other contents.
    addSound("tone.wav", duration, pitch);
    return gAudio->play(loadSound("tone.wav"), how);
  }

  /// The left speaker, while the app steps once in every `stepTime`.
  Samples listen(Milliseconds time, Milliseconds stepTime = kStepTime) {
    Samples left;
    // Left and right samples alternate, so a step of 10 ms takes kRate / 100 pairs, and every
    // second value belongs to the left.
    Samples both(2 * std::lround(stepTime * kRate / 1000));
    for (long i = 0; i < std::lround(time / stepTime); ++i) {
      // Rendering comes before the step, so the first stretch holds just what play() had set going
      // by itself.
      pOutput->render(both);
      for (std::size_t at = 0; at < both.size(); at += 2) left.push_back(both[at]);
      step();
    }
    return left;
  }

  std::unique_ptr<OpenAlOutput> pOutput = OpenAlOutput::openLoopback();
};

TEST_F(Speakers, ASoundStartsInsideThePlayCallAtItsOwnPitchAndLevel) {
  wait(5000);
  playTone(2000, 440);
  // One stretch of 10 ms, rendered before any step: a sound that waited for the next step would be
  // silent here.
  EXPECT_NEAR(peak(listen(10, 10)), kToneLevel, 0.02);
  EXPECT_NEAR(hertz(listen(1000)), 440, 1.5);
}

TEST_F(Speakers, VolumeStaysWithItsChannel) {
  gAudio->setVolume(1, 0.2f);
  playTone(2000, 440, {.channel = 1});
  EXPECT_NEAR(peak(listen(100)), 0.2 * kToneLevel, 0.005);
  gAudio->setVolume(1, 0.8f);
  // The change reaches a sound that is already playing, from a peak of 0.1 to one of 0.4.
  EXPECT_NEAR(peak(listen(200)), 0.8 * kToneLevel, 0.02);
}

TEST_F(Speakers, APausedSoundGoesOnFromWhereItWas) {
  const int channel = playTone(1500, 440);
  listen(500);
  gAudio->pause(channel);
  suspendAndResume();
  EXPECT_LT(lengthHeard(listen(4000)), 5);
  gAudio->resume(channel);
  // 500 of the 1500 ms were heard before the pause, so 1000 remain, however long the silence
  // lasted.
  EXPECT_NEAR(lengthHeard(listen(2000)), 1000, 5);
}

TEST_F(Speakers, StoppingIsImmediateAndARewrittenFileIsHeardAnew) {
  gAudio->stop(playTone(1000, 440));
  EXPECT_LT(lengthHeard(listen(200)), 5);
  // The same file name now holds another pitch; hearing 440 Hz again would mean that old samples
  // were reused.
  playTone(1000, 660);
  EXPECT_NEAR(hertz(listen(1000)), 660, 1.5);
}

TEST_F(Speakers, LoopsJoinWithoutASeamEvenWhenEveryStepIsAHitch) {
  // A whole number of waves, in a length that does not divide the pieces.
  playTone(170, 200, {.loops = 9});
  // Nine loops after the first playing make 10 times 170 ms, or 1700 ms, rendered 300 ms at a
  // time.
  const Samples heard = listen(3000, 300);
  EXPECT_NEAR(lengthHeard(heard), 1700, 2);
  // At 200 Hz two waves last 10 ms, so each sample must equal the one kRate / 100 later. A gap or
  // a click at a seam breaks this. The loop ends at 1.68 s so that the later sample still lies
  // inside the sound.
  constexpr int kTwoWaves = kRate / 100;
  for (int i = kTwoWaves; i < 1.68 * kRate; ++i) {
    ASSERT_NEAR(heard[i], heard[i + kTwoWaves], 0.01) << "at sample " << i;
  }
}

TEST_F(Speakers, AnEndlessSoundComesBackAfterTheQueueHasRunDry) {
  playTone(500, 440, {.loops = kForever});
  // Renders two seconds in a single piece, with no step in between to queue more of the
  // half-second sound.
  listen(2000, 2000);
  EXPECT_NEAR(hertz(listen(1000)), 440, 1.5);
}

TEST_F(Speakers, AReleasedSoundPlaysToItsEndAndIsThenFreed) {
  // A weak pointer, so the test itself does not keep the sound alive.
  const std::weak_ptr sound = gAudio->soundOn(playTone(1000, 440));
  EXPECT_NEAR(lengthHeard(listen(1200)), 1000, 2);
  EXPECT_TRUE(sound.expired());
}

TEST_F(Speakers, ARealTuneIsHeardSampleForSampleAcrossItsLoop) {
  const SoundHandle tune = loadSound("resource/sound/endgamemusic.mp3");
  Decoder decoder(tune->bytes);
  ASSERT_EQ(decoder.sampleRate(), kRate);
  // The buffer has exactly the length that the handle states, and the decoder must be able to fill
  // it.
  Samples file(std::lround(tune->duration * kRate / 1000));
  ASSERT_EQ(decoder.read(file), file.size());
  ASSERT_GT(peak(file), 0.2);

  gAudio->play(tune, {.loops = kForever});
  const Samples heard = listen(tune->duration + 1000);
  // The extra second that was listened to runs past the end, where i % file.size() starts again at
  // the first sample. The first hundredth of a second is not compared.
  for (std::size_t i = kRate / 100; i < heard.size(); ++i) {
    ASSERT_NEAR(heard[i], file[i % file.size()], 0.02) << "at sample " << i;
  }
}

}  // namespace
