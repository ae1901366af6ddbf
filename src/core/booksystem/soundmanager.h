#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

/// Keeps sounds under ids, and plays them on four reserved channels, one for each kind of sound
/// that must not overlap with its own kind. An id that nothing is kept under plays nothing.
///
/// Music or a voice that the user has switched off is started and paused at once, so that it can
/// be resumed when it is switched on again.
class SoundManager {
 public:
  static constexpr int kAmbienceChannel = 1;
  static constexpr int kMusicChannel = 2;
  static constexpr int kVoiceOffChannel = 3;
  static constexpr int kFXChannel = 4;
  static constexpr float kDefaultMusicVolume = 0.2f;

  /// Reserves the channels.
  void init();
  /// Stops every channel, and forgets every kept sound.
  void destroy();

  /// Replaces what was kept under the id.
  SoundHandle preload(const std::string& id, const Path& file);
  /// Forgets what is kept under the id; a channel that plays it goes on to its end.
  void release(const std::string& id);
  SoundHandle getHandlerById(const std::string& id) const;
  /// 0 for an id that nothing is kept under.
  Milliseconds getDuration(const std::string& id) const;
  std::vector<std::string> getLoadedSounds() const;

  /// On any free channel; with `force`, on the effects channel and only if that is not playing.
  void playFX(const std::string& id, int loops = 0, bool force = false);
  void stopFX() { gAudio->stop(kFXChannel); }
  void pauseFX() { gAudio->pause(kFXChannel); }

  void playAmbience(const std::string& id);
  void stopAmbience() { gAudio->stop(kAmbienceChannel); }
  void pauseAmbience() { gAudio->pause(kAmbienceChannel); }
  void resumeAmbience() { gAudio->resume(kAmbienceChannel); }

  /// Starts from the beginning, unless that very music is playing.
  void playMusic(const std::string& id, int loops = kForever);
  void stopMusic() { gAudio->stop(kMusicChannel); }
  void pauseMusic() { gAudio->pause(kMusicChannel); }
  void resumeMusic();
  /// For the music that is started next.
  void setMusicVolume(float volume = kDefaultMusicVolume) { pMusicVolume = volume; }

  /// Does nothing while another line is playing, unless it is forced.
  void playVoiceOff(const std::string& id, bool force = false);
  /// One after the other; stopping a line ends them all.
  void playVoiceOffSequence(std::vector<std::string> ids);
  /// Says one of the app's own lines at once, whatever the voice switch says.
  void directPlayVoiceOff(const std::string& fileName);
  void stopVoiceOff();
  void pauseVoiceOff() { gAudio->pause(kVoiceOffChannel); }
  void resumeVoiceOff();

  void pauseAll();

  /// Plays on a reserved channel in place of what it has.
  SoundHandle forcePlaySound(const std::string& id, int channel, int loops, float volume);
  /// Emitted when music, an ambience or a `playVoiceOff` line has ended or has been stopped.
  Signal<void(const SoundEnd&)>& ended() { return pEnded; }

  /// One of the app's own spoken lines, in the user's language.
  static Path speechFile(const std::string& fileName);

 private:
  void nextVoiceOff(std::vector<std::string> ids);

  std::map<std::string, SoundHandle> pHandlers;
  std::optional<std::string> pCurrentMusicId;
  float pMusicVolume = kDefaultMusicVolume;
  Signal<void(const SoundEnd&)> pEnded;
  Scope pScope;
  Scope pVoiceOffSequence;
};

extern SoundManager* gSoundManager;

inline void playMainMusic(const std::string& id) { gSoundManager->playMusic(id); }
inline void pauseMainMusic() { gSoundManager->pauseMusic(); }
inline void resumeMainMusic() { gSoundManager->resumeMusic(); }
inline void stopMainMusic() { gSoundManager->stopMusic(); }
