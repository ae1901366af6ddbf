#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/image.h"
#include "platform/display/imagesheet.h"

/// A run of frames of one sheet.
struct SpriteSequence {
  std::string name;
  std::shared_ptr<const ImageSheet> sheet;
  /// Frames are numbered from 1.
  int start = 1;
  int frameCount = 1;
  /// For one run through the frames.
  Milliseconds time = 1000;
  /// How often it plays; 0 is for ever.
  int loopCount = 0;
  /// Each loop runs forwards and then back.
  bool bounce = false;
};

/// An image that plays named sequences. It starts paused on the first frame of the first.
class Sprite final : public Image {
 public:
  explicit Sprite(std::vector<SpriteSequence> sequences);

  /// Pauses on the first frame of that sequence. False, with a trace line, when there is none.
  bool setSequence(std::string_view name);
  /// Goes on from the present frame, or from the first if the sequence has ended.
  void play();
  void pause() { pPlaying.cancel(); }
  /// Shows a frame of the present sequence, counted from 1.
  void setFrame(int frame);

  bool playing() const { return pPlaying.active(); }
  const std::string& sequence() const { return current().name; }
  int frame() const { return pFrame; }

  /// Emitted with its name when a sequence has played all its loops.
  Signal<void(const std::string&)>& ended() { return pEnded; }

 private:
  const SpriteSequence& current() const { return pSequences[pCurrent]; }
  Milliseconds frameTime() const;
  void step();
  void show(int frame);

  std::vector<SpriteSequence> pSequences;
  std::size_t pCurrent = 0;
  int pFrame = 1;
  Milliseconds pElapsed = 0;
  bool pAtEnd = false;
  Ticket pPlaying;
  Signal<void(const std::string&)> pEnded;
};
