/*
 * Reads sprite sheets and named sequences from the element and plays them on one sprite, or on two
 * when a glowing copy lies over the first. Control goes through startAnimation(), whether it comes
 * from autoplay, a trigger action, a random loop or the end of the sequence before. The delays,
 * loops and listeners hang on the item's scope. A follow-up sequence waits in pNextSequence until
 * the main sprite reports its end.
 */
#include "core/booksystem/sceneitems/animationitem.h"

#include "core/booksystem/sceneitems/effects.h"
#include "core/booksystem/triggeraction.h"
#include "platform/display/pictures.h"
#include "platform/system/random.h"
#include "platform/system/trace.h"

namespace {

constexpr float kDefaultFramesSecond = 15;

}  // namespace

void AnimationItem::onBuild(const XmlNode& xml) {
  const auto sequences = readSequences(xml);
  for (const SpriteSequence& sequence : sequences) {
    pSequencesName.push_back(sequence.name);
    // A sequence is there to be played, and a sheet decoded only when it starts would hold that
    // frame up: Pompom's cheer at a right answer came a frame of 40 ms late.
    if (sequence.sheet) gPictures->expect(sequence.sheet->picture);
  }

  pMainSprite = pDisplayGroup.add<Sprite>(sequences);
  pMainSprite->blend = blendNamed(xml.attribute("blend", ""));
  if (xml.attribute("effect") == "animatedglow") {
    pEffectSprite = pDisplayGroup.add<Sprite>(sequences);
    glow(*pEffectSprite);
  }
  // Only the main sprite is heard, so a glowing copy does not start the follow-up a second time.
  // The name is copied first because startAnimation() overwrites pNextSequence; called without a
  // follow-up it clears it, so the chain ends after one step.
  pScope.listen(pMainSprite->ended(), [this](const std::string&) {
    if (const auto next = pNextSequence) startAnimation(*next);
  });
  if (const auto autoplay = xml.attribute("autoplay")) startAnimation(*autoplay);
}

std::vector<SpriteSequence> AnimationItem::readSequences(const XmlNode& xml) const {
  const Path folder{xml.attribute("path", pResourcesPath.name), pResourcesPath.directory};
  std::map<std::string, std::shared_ptr<const ImageSheet>> sheets;
  for (const XmlNode* sheet : xml.listed("spritesheets", "spritesheet")) {
    // Sheets are keyed by id for the sequences below; of two with the same id the later one stays.
    sheets[sheet->attribute("id", "")] =
        ImageSheet::load(folder + sheet->attribute("image", ""),
                         folder + sheet->attribute("sheetdata", "") + ".json");
  }

  float framesSecond = xml.number("framessecond", kDefaultFramesSecond);
  // The rate is a divisor below, so zero or less falls back to the default. At 15 frames a second,
  // 30 frames last 30 * 1000 / 15 = 2000 ms.
  if (framesSecond <= 0) framesSecond = kDefaultFramesSecond;
  std::vector<SpriteSequence> sequences;
  for (const XmlNode* sequence : xml.listed("sequences", "sequence")) {
    const int frameCount = sequence->integer("framecount", 1);
    sequences.push_back({.name = sequence->attribute("name", ""),
                         .sheet = sheets[sequence->attribute("sheet", "")],
                         .start = sequence->integer("start", 1),
                         .frameCount = frameCount,
                         .time = frameCount * 1000.0 / framesSecond,
                         .loopCount = sequence->integer("loopcount", 0),
                         .bounce = sequence->attribute("loopdirection") == "bounce"});
    // An unknown sheet id makes the map hand out a null pointer. The sequence is still kept, so
    // whoever reads the list has to reckon with a null sheet.
    if (!sequences.back().sheet)
      trace("Sequence {} of {} names no sheet", sequences.back().name, pId);
  }
  return sequences;
}

std::vector<Sprite*> AnimationItem::sprites() const {
  // The copy exists only with the glow effect, and neither sprite exists before the build, so the
  // nulls are dropped and callers can loop without checks.
  std::vector both{pMainSprite.get(), pEffectSprite.get()};
  std::erase(both, nullptr);
  return both;
}

void AnimationItem::startAnimation(const std::string& sequence,
                                   std::optional<std::string> nextSequence) {
  for (Sprite* sprite : sprites()) {
    // A refused name ends the call here, before the sprite is played and with the earlier
    // follow-up still in place.
    if (!sprite->setSequence(sequence)) return;
    sprite->play();
  }
  pNextSequence = std::move(nextSequence);
}

void AnimationItem::stopAnimation() {
  for (Sprite* sprite : sprites()) sprite->pause();
}

void AnimationItem::seekToFrame(int frame) {
  for (Sprite* sprite : sprites()) sprite->setFrame(frame);
}

void AnimationItem::playAnimation(const TriggerAction& action) {
  // Checked when the action arrives, not when its delay has passed: a sequence started in the
  // meantime is replaced by the delayed one.
  if (pMainSprite && pMainSprite->playing()) return;
  const auto start = [this, sequence = action.text(0).value_or(""), next = action.text(2)] {
    startAnimation(sequence, next);
  };
  if (const auto delay = action.number(1)) {
    pScope.after(*delay, start);
  } else {
    start();
  }
}

void AnimationItem::playAnimationRandomLoop(const TriggerAction& action) {
  const auto shortest = action.integer(1);
  const auto longest = action.integer(2);
  // Both periods must be given and the longest must be above 0, as a timer cannot repeat usefully
  // on less.
  if (!shortest || !longest || *longest <= 0) return action.traceBadParameters();
  // Drawn once, so the loop keeps the same period for all its rounds. With 2000 and 5000 it is
  // drawn from 2001 to 5000; with 5000 and 3000 it is simply 3000. A negative shortest counts as
  // 0, and the lower bound never passes the upper one.
  const int period =
      *shortest < *longest ? gRandom->between(std::max(*shortest, 0) + 1, *longest) : *longest;
  pScope.every(period, [this, sequence = *action.text(0), next = action.text(3)] {
    startAnimation(sequence, next);
  });
}
