#pragma once

#include "platform/audio/sound.h"

/// The interface sounds, which every screen plays on any free channel.
struct SoundHandlers {
  SoundHandle tap = loadSound("resource/sound/tap.mp3");
  SoundHandle snap = loadSound("resource/sound/snap.mp3");
  SoundHandle sparkle = loadSound("resource/sound/sparkle.mp3");
  SoundHandle crowd = loadSound("resource/sound/crowd.mp3");
  SoundHandle wrong = loadSound("resource/sound/wrong.mp3");
};

inline SoundHandlers* gSoundHandlers = nullptr;
