/*
 * Sounds a key when it is struck and, where there is a microphone, records into a temporary file
 * and plays it back. Stopping a recording leads straight into its playback. The two buttons
 * exclude each other: play is hidden while recording and record while playing, and onAudioStops
 * brings record back. The file lasts no longer than the item.
 */
#include "core/booksystem/scenegames/music/recordinstrument.h"

#include "core/booksystem/soundmanager.h"
#include "core/buttons.h"
#include "platform/audio/audio.h"
#include "platform/display/image.h"
#include "platform/input/input.h"
#include "platform/system/device.h"
#include "platform/system/files.h"
#include "util/localize.h"

namespace {

constexpr Milliseconds kLongestRecording = 60'000;
constexpr Milliseconds kBlink = 500;
// At 500 ms each, nearly six days of blinking.
constexpr int kBlinksForever = 1'000'000;
constexpr float kStruckScale = 0.8f;
constexpr Milliseconds kSpring = 1000;

}  // namespace

void RecordInstrument::onBuild(const XmlNode& item) {
  pGameGroup.contentAnchored = true;
  pGameGroup.add<Rectangle>(Rect::around({666, 480}, {1332, 960})).visible = false;
  if (const XmlNode* keys = item.child("keys")) {
    for (const XmlNode* key : keys->children("key")) addKey(*key);
  }
  const XmlNode* record = item.child("recordbutton");
  const XmlNode* play = item.child("playbutton");
  // Without both buttons and a microphone, pRecordFileName stays empty, which onDestroy tests
  // before removing the file.
  if (record && play && gDesktop->hasMicrophone()) {
    pRecordButton = addToggle(*record, [this] { toggleRecording(); });
    pPlayButton = addToggle(*play, [this] { togglePlaying(); });
    pPlayButton.group->visible = false;
    pRecordFileName = inTemporary(gDevice->info.platformName == "Android" ? "drumsrecord.wav"
                                                                          : "drumsrecord.aif");
  }
  gInput->setMultiTouch(true);
}

void RecordInstrument::addKey(const XmlNode& key) {
  auto& picture =
      pGameGroup.add<Image>(pResourcesPath + key.value().value_or(""), key.size(), key.position());
  // The slot the next line fills; the listener keeps this number to find its sound.
  const std::size_t index = pKeySounds.size();
  pKeySounds.push_back(loadSound(pResourcesPath + key.attribute("audiofile", "")));
  pScope.listen(picture.touches(), [this, &picture, index](const Touch& touch) {
    if (!touch.began()) return true;
    picture.cancelTweens();
    springFrom(pScope, picture, kStruckScale, kSpring);
    if (pKeySounds[index]) gAudio->play(pKeySounds[index]);
    gSoundManager->stopVoiceOff();
    return true;
  });
}

// Lays the selected picture over the normal one, hidden until blink shows it. The tap handler
// belongs to the normal picture.
RecordInstrument::Toggle RecordInstrument::addToggle(const XmlNode& xml, Callback onTap) {
  Group& group = pGameGroup.add<Group>();
  group.setPosition(xml.position());
  Image& normal = group.add<Image>(pResourcesPath + xml.attribute("file", ""), xml.size());
  Image& selected =
      group.add<Image>(pResourcesPath + xml.attribute("selectedfile", ""), xml.size());
  selected.visible = false;
  addPressFeedback(pScope, normal, std::move(onTap));
  return {&group, &selected};
}

void RecordInstrument::blink(Toggle& toggle, bool on) {
  toggle.selected->cancelTweens();
  toggle.selected->visible = on;
  if (!on) return;
  toggle.selected->alpha = 0;
  pScope.tween(*toggle.selected, {.alpha = 1, .time = kBlink, .iterations = kBlinksForever});
}

// Starts a recording, or ends the running one; with force it only ends. The timer is cancelled
// first, so that a recording stopped by hand is not stopped again when its minute is up.
void RecordInstrument::toggleRecording(bool force) {
  pTimer.cancel();
  if (!pIsRecording && !force) {
    pRecording = gDesktop->startRecording(pRecordFileName);
    // A microphone that is listed but cannot be opened: the keys and the last recording stay.
    if (!pRecording) return showWarning("The microphone could not be opened.");
    // A recording that fails must not leave the one before to be played in its place.
    (void)gFiles->remove(pRecordFileName);
    pIsRecording = true;
    blink(pRecordButton, true);
    pPlayButton.group->visible = false;
    pListening = pScope.everyFrame([this] { pRecording->listen(); });
    pTimer = pScope.after(kLongestRecording, [this] { toggleRecording(true); });
    return;
  }
  blink(pRecordButton, false);
  pIsRecording = false;
  // Before pRecording is reset below, because the frame callback dereferences it.
  pListening.cancel();
  // If stopping fails the file is removed, and playFile then finds nothing to play.
  if (!pRecording->stop()) (void)gFiles->remove(pRecordFileName);
  pRecording.reset();
  pPlayButton.group->visible = true;
  playFile();
}

// Stopping only silences the sound; the buttons are put back by the completion that playFile
// passes along.
void RecordInstrument::togglePlaying() { pIsPlaying ? gAudio->stopAll() : playFile(); }

void RecordInstrument::playFile() {
  gAudio->stopAll();
  // Both early returns come before any state changes, so the record button stays visible when
  // there is nothing to play.
  if (!gFiles->exists(pRecordFileName)) return;
  pPlayHandler = loadSound(pRecordFileName);
  if (!pPlayHandler) return;
  pIsPlaying = true;
  pRecordButton.group->visible = false;
  blink(pPlayButton, true);
  gAudio->play(pPlayHandler, {}, pScope, [this](const SoundEnd&) { onAudioStops(); });
}

void RecordInstrument::onAudioStops() {
  pPlayHandler.reset();
  blink(pPlayButton, false);
  pIsPlaying = false;
  pRecordButton.group->visible = true;
}

void RecordInstrument::onDestroy() {
  gAudio->stopAll();
  // A recording still running is dropped before its file is removed.
  pRecording.reset();
  if (!pRecordFileName.name.empty()) (void)gFiles->remove(pRecordFileName);
  gInput->setMultiTouch(false);
}
