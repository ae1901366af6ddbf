#pragma once

#include "core/booksystem/scenegames/framework/roundgame.h"

class PlayCurtain;

/// Sounding buttons play a tune that the child repeats by tapping them; each time it is repeated
/// whole, it is played again one note longer, until the whole tune has been repeated.
class RepeatSequence final : public RoundGame {
 public:
  RepeatSequence();

 private:
  struct Button {
    Handle<Group> group;
    Handle<Group> muted;
    Handle<Group> playing;
    SoundHandle sound;
    /// Counts its flashes, so that only the end of the latest one puts it out.
    int flashes = 0;
  };

  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;

  void playSequenceNote(std::size_t note);
  void onTapButton(std::size_t button);
  /// Lights the button while its sound plays, or for `longest` if that ends first.
  void sound(std::size_t button, std::optional<Milliseconds> longest = {});
  /// Closes taps, and plays the tune up to the present note again after a pause.
  void replayLater();

  std::vector<XmlNode*> pXMLButtons;
  std::vector<Button> pButtons;
  std::vector<std::size_t> pSequence;
  /// How many notes are to be repeated now, from 1.
  std::size_t pIndex = 1;
  std::vector<std::size_t> pUserSequence;
  Milliseconds pDelayBetweenNotes = 300;
  /// True while taps are closed.
  bool pPlaying = false;
  Ticket pTimer;
  PlayCurtain* pCurtain = nullptr;
};
