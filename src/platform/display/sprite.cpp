/*
 * Plays sequences by time: each step adds to the elapsed time, and the frame to show is worked out
 * from the total, so frames are skipped when they are shorter than a step. `setFrame` sets the
 * elapsed time to match its frame, which lets `play` go on from there. `show` alone changes the
 * picture.
 */
#include "platform/display/sprite.h"

#include "platform/system/trace.h"

Sprite::Sprite(std::vector<SpriteSequence> sequences)
    : Image(std::shared_ptr<Picture>(), {}), pSequences(std::move(sequences)) {
  // `current` needs at least one sequence, and the clamping and divisions below need at least one
  // frame in each.
  if (pSequences.empty()) pSequences.emplace_back();
  for (SpriteSequence& sequence : pSequences)
    sequence.frameCount = std::max(sequence.frameCount, 1);
  setFrame(1);
}

bool Sprite::setSequence(std::string_view name) {
  const auto found = std::ranges::find(pSequences, name, &SpriteSequence::name);
  if (found == pSequences.end()) {
    trace("Sprite has no sequence {}", name);
    return false;
  }
  pause();
  pCurrent = found - pSequences.begin();
  setFrame(1);
  return true;
}

void Sprite::play() {
  if (pAtEnd) setFrame(1);
  if (!playing()) pPlaying = scope().everyFrame([this] { step(); });
}

void Sprite::setFrame(int frame) {
  show(std::clamp(frame, 1, current().frameCount));
  pElapsed = (pFrame - 1) * frameTime();
  pAtEnd = false;
}

Milliseconds Sprite::frameTime() const {
  // At least 1 ms, so that a sequence with no time does not divide by zero in `step`.
  return std::max(current().time / current().frameCount, 1.0);
}

void Sprite::step() {
  pElapsed += kStepTime;
  const SpriteSequence& sequence = current();
  const std::int64_t count = sequence.frameCount;
  // A bounce does not repeat its end frames: 4 frames run 1 2 3 4 3 2, a loop of 6. A single frame
  // would give 0, hence the `max`.
  const std::int64_t loopLength = sequence.bounce ? std::max(2 * count - 2, count) : count;
  // The small addition keeps a rounding error just below a frame's start from showing the frame
  // before.
  const auto shown = static_cast<std::int64_t>(pElapsed / frameTime() + 1e-6);
  if (sequence.loopCount > 0 && shown / loopLength >= sequence.loopCount) {
    show(sequence.bounce ? 1 : sequence.frameCount);
    // Paused and marked as ended before the signal, so that a listener may call `play` or
    // `setSequence` without having it undone here.
    pause();
    pAtEnd = true;
    pEnded.emit(sequence.name);
    return;
  }
  const std::int64_t place = shown % loopLength;
  // On the way back, with 4 frames, place 4 shows frame 3 and place 5 shows frame 2.
  show(static_cast<int>(1 + (place < count ? place : loopLength - place)));
}

void Sprite::show(int frame) {
  pFrame = frame;
  const auto& sheet = current().sheet;
  // Both `start` and `frame` count from 1, so 1 and 1 give index 0. An index outside the sheet
  // shows no picture and leaves the size as it was.
  const std::int64_t index = std::int64_t{current().start} + frame - 2;
  if (!sheet || index < 0 || index >= std::ssize(sheet->frames)) return setPicture(nullptr);
  setPicture(sheet->picture, sheet->frames[index].part);
  width = sheet->frames[index].size.x;
  height = sheet->frames[index].size.y;
}
