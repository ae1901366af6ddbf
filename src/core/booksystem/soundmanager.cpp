/*
 * Sounds are kept in a map under ids and handed to gAudio to be played. Ambience, music and single
 * voice lines go through forcePlaySound, which empties the channel, sets its volume and applies
 * the user's music and voice switches. A voice sequence takes its own path, in which the end of
 * one line starts the next. preload and release keep pCurrentMusicId in step with the map, because
 * playMusic relies on it to tell whether the running tune is the one asked for.
 */
#include "core/booksystem/soundmanager.h"

#include "core/booksystem/config.h"

SoundManager* gSoundManager = nullptr;

namespace {

constexpr float kAmbienceVolume = 0.05f;

}  // namespace

void SoundManager::init() {
  // The highest channel number doubles as the count: 4 covers channels 1 to 4.
  gAudio->reserveChannels(kFXChannel);
  gAudio->setVolume(kAmbienceChannel, kAmbienceVolume);
  gAudio->setVolume(kMusicChannel, pMusicVolume);
  gAudio->setVolume(kVoiceOffChannel, 1);
}

void SoundManager::destroy() {
  gAudio->stopAll();
  pHandlers.clear();
}

SoundHandle SoundManager::preload(const std::string& id, const Path& file) {
  // Every book calls its music "gamemusic": the same id may now mean another tune.
  const SoundHandle old = getHandlerById(id);
  // With the id forgotten, playMusic starts the new tune even while the old one is playing. If the
  // file is the same, the id stays and the music runs on.
  if (id == pCurrentMusicId && old && old->name != file.name) pCurrentMusicId.reset();
  return pHandlers[id] = loadSound(file);
}

void SoundManager::release(const std::string& id) {
  pHandlers.erase(id);
  if (id == pCurrentMusicId) pCurrentMusicId.reset();
}

SoundHandle SoundManager::getHandlerById(const std::string& id) const {
  const auto kept = pHandlers.find(id);
  return kept == pHandlers.end() ? nullptr : kept->second;
}

Milliseconds SoundManager::getDuration(const std::string& id) const {
  SoundHandle sound = getHandlerById(id);
  return sound ? sound->duration : 0;
}

std::vector<std::string> SoundManager::getLoadedSounds() const {
  std::vector<std::string> ids;
  for (const auto& [id, sound] : pHandlers) {
    if (sound) ids.push_back(id);
  }
  return ids;
}

SoundHandle SoundManager::forcePlaySound(const std::string& id, int channel, int loops,
                                         float volume) {
  // The stop comes before the lookup, so an unknown id still silences the channel. The voice
  // channel goes through stopVoiceOff, which also ends a sequence waiting for its next line.
  channel == kVoiceOffChannel ? stopVoiceOff() : gAudio->stop(channel);
  SoundHandle sound = getHandlerById(id);
  if (!sound) return nullptr;
  gAudio->setVolume(channel, volume);
  gAudio->play(sound, {channel, loops}, pScope, [this](const SoundEnd& end) { pEnded.emit(end); });
  if (!gConfig->getMusicOn()) pauseMusic();
  if (!gConfig->getVoiceOn()) pauseVoiceOff();
  return sound;
}

void SoundManager::playFX(const std::string& id, int loops, bool force) {
  if (force && gAudio->playing(kFXChannel)) return;
  if (force) stopFX();
  // Without force, the channel is known only from what play returns, so the volume is set
  // afterwards.
  gAudio->setVolume(gAudio->play(getHandlerById(id), {force ? kFXChannel : 0, loops}), 1);
}

void SoundManager::playAmbience(const std::string& id) {
  forcePlaySound(id, kAmbienceChannel, kForever, kAmbienceVolume);
}

void SoundManager::playMusic(const std::string& id, int loops) {
  if (id == pCurrentMusicId && gAudio->playing(kMusicChannel)) return;
  pCurrentMusicId = id;
  forcePlaySound(id, kMusicChannel, loops, pMusicVolume);
}

void SoundManager::resumeMusic() {
  if (gConfig->getMusicOn()) gAudio->resume(kMusicChannel);
}

void SoundManager::playVoiceOff(const std::string& id, bool force) {
  if (force || !gAudio->playing(kVoiceOffChannel)) forcePlaySound(id, kVoiceOffChannel, 0, 1);
}

void SoundManager::playVoiceOffSequence(std::vector<std::string> ids) {
  stopVoiceOff();
  nextVoiceOff(std::move(ids));
}

void SoundManager::nextVoiceOff(std::vector<std::string> ids) {
  // With "a" and "b", "a" plays while its end handler holds "b", and the end of "b" finds the list
  // empty. The voice switch is read before each line, so switching it off ends the chain there.
  if (ids.empty() || !gConfig->getVoiceOn()) return;
  const SoundHandle line = getHandlerById(ids.front());
  ids.erase(ids.begin());
  gAudio->play(line, {kVoiceOffChannel}, pVoiceOffSequence, [this, ids](const SoundEnd& end) {
    if (end.completed) nextVoiceOff(ids);
  });
}

void SoundManager::directPlayVoiceOff(const std::string& fileName) {
  stopVoiceOff();
  gAudio->play(loadSound(speechFile(fileName)), {kVoiceOffChannel});
}

void SoundManager::stopVoiceOff() {
  pVoiceOffSequence.cancelAll();
  gAudio->stop(kVoiceOffChannel);
}

void SoundManager::resumeVoiceOff() {
  if (gConfig->getVoiceOn()) gAudio->resume(kVoiceOffChannel);
}

void SoundManager::pauseAll() {
  // Relies on the four channel numbers being consecutive. Effects on free channels lie outside the
  // range and are not paused.
  for (int channel = kAmbienceChannel; channel <= kFXChannel; ++channel) gAudio->pause(channel);
}

Path SoundManager::speechFile(const std::string& fileName) {
  return "resource/sound/speech/" + gConfig->getLanguage() + "/" + fileName;
}
