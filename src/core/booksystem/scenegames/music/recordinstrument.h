#pragma once

#include "core/booksystem/scenegames/gameitem.h"
#include "platform/audio/sound.h"
#include "platform/desktop/desktop.h"

class Image;

/// An instrument to play freely: keys that sound at a touch, several at once, and with the
/// recorder the child can record a minute of playing through the microphone and hear it back.
/// It has no rounds and reports nothing.
class RecordInstrument final : public GameItem {
 public:
  /// There is nothing to start.
  void startGame(std::optional<int> /*level*/) override {}

 private:
  /// A button with a picture at rest and one that blinks above it.
  struct Toggle {
    Group* group = nullptr;
    Image* selected = nullptr;
  };

  void onBuild(const XmlNode& item) override;
  void onDestroy() override;

  void addKey(const XmlNode& key);
  Toggle addToggle(const XmlNode& xml, Callback onTap);
  void blink(Toggle& toggle, bool on);

  void toggleRecording(bool force = false);
  void togglePlaying();
  void playFile();
  void onAudioStops();

  std::vector<SoundHandle> pKeySounds;
  Group& pGameGroup = pDisplayGroup.add<Group>();
  Toggle pRecordButton;
  Toggle pPlayButton;
  bool pIsRecording = false;
  bool pIsPlaying = false;
  Path pRecordFileName;
  std::unique_ptr<Recording> pRecording;
  SoundHandle pPlayHandler;
  Ticket pTimer;
  Ticket pListening;
};
