/*
 * Plays short sounds through the channels for music, voice, ambience and effects, and checks when
 * a request starts, replaces, waits or is dropped. The fixture loads three sounds of 500 ms under
 * the ids a, b and c, and writes down each end that the manager announces. The tests then compare
 * that list, and the list of sounds that were started, with what should be heard.
 */
#include "core/booksystem/soundmanager.h"

#include "core/booksystem/config.h"
#include "support/test.h"

namespace {

constexpr int kMusic = SoundManager::kMusicChannel;
constexpr int kVoice = SoundManager::kVoiceOffChannel;

class SoundChannels : public AppTest {
 protected:
  SoundChannels() {
    for (const std::string id : {"a", "b", "c"}) {
      addSound(id + ".wav", 500);
      manager.preload(id, id + ".wav");
    }
    scope.listen(manager.ended(), [this](const SoundEnd& end) {
      endings.push_back(end.sound->name + (end.completed ? " ended" : " stopped"));
    });
  }

  SoundManager& manager = *gSoundManager;
  Scope scope;
  std::vector<std::string> endings;
};

TEST_F(SoundChannels, MusicStartsAnewOnlyWhenItIsNotPlaying) {
  playMainMusic("a");
  wait(2000);
  // The new volume does not reach music that is already playing. It stays at 0.2 until the music
  // is started anew.
  manager.setMusicVolume(0.7f);
  playMainMusic("a");
  EXPECT_EQ(played("a.wav"), 1);
  EXPECT_FLOAT_EQ(gAudio->volume(kMusic), 0.2f);

  pauseMainMusic();
  playMainMusic("a");
  EXPECT_EQ(played("a.wav"), 2);
  EXPECT_FLOAT_EQ(gAudio->volume(kMusic), 0.7f);

  // The id now stands for another sound, so asking for the same id no longer counts as music that
  // is already playing.
  manager.preload("a", "b.wav");
  playMainMusic("a");
  EXPECT_EQ(gAudio->soundOn(kMusic)->name, "b.wav");
}

TEST_F(SoundChannels, WhatIsSwitchedOffWaitsUntilItIsSwitchedOnAndResumed) {
  gConfig->setMusicOn(false);
  gConfig->setVoiceOn(false);
  manager.playMusic("a");
  manager.playVoiceOff("b");
  manager.playAmbience("c");
  // In the first round the switches are still off, and resuming must change nothing. Ambience
  // obeys neither switch, and still plays after rounds of 1000 ms although its sound lasts 500.
  for (const bool on : {false, true}) {
    wait(1000);
    gConfig->setMusicOn(on);
    gConfig->setVoiceOn(on);
    manager.resumeMusic();
    manager.resumeVoiceOff();
    EXPECT_EQ(gAudio->playing(kMusic), on);
    EXPECT_EQ(gAudio->playing(kVoice), on);
    EXPECT_TRUE(gAudio->playing(SoundManager::kAmbienceChannel));
  }
}

TEST_F(SoundChannels, OnlyAForcedLineCutsAnotherAndEachEndIsTold) {
  manager.playVoiceOff("a");
  manager.playVoiceOff("b");
  manager.playVoiceOff("c", true);
  // The line that was cut is not announced within the call that cuts it, but later. The refused
  // "b" has no end to tell.
  EXPECT_THAT(endings, IsEmpty());
  wait(600);
  EXPECT_THAT(endings, ElementsAre("a.wav stopped", "c.wav ended"));
}

TEST_F(SoundChannels, ASequenceRunsUntilItIsStoppedReplacedOrSwitchedOff) {
  // Each callback runs at 700 ms, in the middle of the second line. The one that switches the
  // voice off has to come last, because nothing switches it on again.
  const std::pair<Callback, std::vector<std::string>> cases[] = {
      {[] {}, {"a.wav", "b.wav", "c.wav"}},
      {[&] { manager.stopVoiceOff(); }, {"a.wav", "b.wav"}},
      {[&] {
         manager.playVoiceOffSequence({"b", "a"});
       },
       {"a.wav", "b.wav", "b.wav", "a.wav"}},
      {[] { gConfig->setVoiceOn(false); }, {"a.wav", "b.wav"}},
  };
  for (const auto& [duringSecondLine, heard] : cases) {
    sounds.clear();
    manager.playVoiceOffSequence({"a", "b", "c"});
    wait(700);
    duringSecondLine();
    wait(2000);
    EXPECT_EQ(sounds, heard);
  }
  // Lines of a sequence are not announced, whether they run out or are stopped.
  EXPECT_THAT(endings, IsEmpty());
}

TEST_F(SoundChannels, ADirectLineIsInTheUsersLanguageAndIgnoresTheSwitch) {
  addSound("resource/sound/speech/de/hello.wav", 300);
  gConfig->setLanguage("de");
  gConfig->setVoiceOn(false);
  manager.directPlayVoiceOff("hello.wav");
  EXPECT_TRUE(gAudio->playing(kVoice));
  wait(500);
  EXPECT_THAT(endings, IsEmpty());
}

TEST_F(SoundChannels, EffectsOverlapUnlessForcedAndKeepOffTheReservedChannels) {
  manager.playFX("a");
  manager.playFX("a");
  for (int channel = 1; channel <= SoundManager::kFXChannel; ++channel) {
    EXPECT_FALSE(gAudio->active(channel));
  }
  // A forced effect does not cut the forced one before it: "c" is dropped while "b" is playing.
  manager.playFX("b", 0, true);
  manager.playFX("c", 0, true);
  EXPECT_THAT(sounds, ElementsAre("a.wav", "a.wav", "b.wav"));
}

TEST_F(SoundChannels, AnIdWithoutASoundPlaysNothing) {
  manager.playAmbience("a");
  manager.preload("b", "missing.wav");
  expectBadResource("missing.wav");
  // The failed load also takes away the sound that the fixture had loaded under this id.
  EXPECT_THAT(manager.getLoadedSounds(), Not(Contains("b")));
  manager.playAmbience("b");
  manager.playFX("b");
  // A request that finds no sound still ends the ambience that was playing.
  EXPECT_FALSE(gAudio->active(SoundManager::kAmbienceChannel));

  manager.playMusic("c");
  manager.destroy();
  manager.playMusic("c");
  EXPECT_FALSE(gAudio->active(kMusic));
  EXPECT_THAT(sounds, ElementsAre("a.wav", "c.wav"));
}

}  // namespace
