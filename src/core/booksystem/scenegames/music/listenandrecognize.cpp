#include "core/booksystem/scenegames/music/listenandrecognize.h"

#include "core/booksystem/scenegames/framework/playcurtain.h"
#include "core/booksystem/soundmanager.h"
#include "platform/audio/audio.h"

namespace {

/// How a sounding thing throbs: pressed in at once, then swelling again and again.
constexpr Milliseconds kPulseDelay = 100;
constexpr Milliseconds kPulseTime = 300;
constexpr int kPulses = 1'000'000;
constexpr float kButtonPressed = 0.9f;
constexpr float kObjectPressed = 0.95f;

void pulse(DisplayObject& object, float pressed) {
  object.cancelTweens();
  object.setScale(pressed);
  // The delay is part of the tween, so that stopping the pulse early also stops it starting.
  object.scope().tween(
      object, {.scale = 1, .time = kPulseTime, .delay = kPulseDelay, .iterations = kPulses});
}

void stopPulse(DisplayObject& object) {
  object.cancelTweens();
  object.setScale(1);
}

}  // namespace

ListenAndRecognize::ListenAndRecognize()
    : RoundGame({.area = kFullArea,
                 .needs = {"positions/position", "objects/object/soundfile", "soundbutton"},
                 .puzzles = PuzzleOrder::AsItemSays}) {}

void ListenAndRecognize::buildGame(const XmlNode& item) {
  pPositions = readPositions(item, "positions", "left", "top");
  pXMLObjects = item.listed("objects", "object");
  XmlNode& button = *item.child("soundbutton");
  const auto file = button.value().value_or("");
  pPlayStatementButton =
      pGameGroup.add<Image>(pResourcesPath + file, button.size(), button.position());
  pPlayStatementButton->onTap(pScope, [this] { playStatement(); });
  pCurtain = &addCurtain();
}

void ListenAndRecognize::onStart() { pFirstRound = true; }

void ListenAndRecognize::dealRound(const XmlNode& puzzle) {
  pSounding.cancelAll();
  pObjects.clear();
  pAnswered = false;
  const auto count =
      std::min({static_cast<std::size_t>(readClamped(puzzle, "numobjects", 1, 1, kMostThings)),
                pXMLObjects.size(), pPositions.size()});
  const auto places = th->unsortTable(pPositions);
  const auto objects = th->unsortTable(pXMLObjects);
  for (std::size_t i = 0; i < count; ++i) {
    const XmlNode& xml = *objects[i];
    Image& image =
        round().add<Image>(pResourcesPath + xml.attribute("imgfile", ""), xml.size(), places[i]);
    pObjects.push_back({image, loadSound(pResourcesPath + xml.attribute("soundfile", "")), i == 0});
    // On the press, so that the sound starts with the touch.
    image.scope().listen(image.touches(), [this, i](const Touch& touch) {
      if (touch.began()) onTapItem(i);
      return true;
    });
  }
  stopPulse(*pPlayStatementButton);
  if (!std::exchange(pFirstRound, false)) return playStatement();
  pCurtain->raise([this] { playStatement(); });
}

void ListenAndRecognize::silence() {
  pSounding.cancelAll();
  gAudio->stopAll();
  stopPulse(*pPlayStatementButton);
  for (const Object& object : pObjects) stopPulse(*object.image);
}

void ListenAndRecognize::playStatement() {
  if (pAnswered) return;
  silence();
  const int channel = gAudio->play(pObjects.front().sound, {}, pSounding,
                                   [this](const SoundEnd&) { statementComplete(); });
  if (channel == 0) return statementComplete();
  pulse(*pPlayStatementButton, kButtonPressed);
}

void ListenAndRecognize::statementComplete() {
  if (pAnswered) return;
  stopPulse(*pPlayStatementButton);
}

void ListenAndRecognize::onTapItem(std::size_t index) {
  if (pAnswered) return;
  // What was sounding is not judged.
  silence();
  pTryAgain.cancel();
  gSoundManager->stopVoiceOff();
  Object& object = pObjects[index];
  if (object.isAnswer) pAnswered = true;
  pulse(*object.image, kObjectPressed);
  const int channel = gAudio->play(object.sound, {}, pSounding, [this, index](const SoundEnd& end) {
    checkResult(index, end.completed);
  });
  // A thing without a sound is judged at once, as if it had been heard.
  if (channel == 0) checkResult(index, true);
}

void ListenAndRecognize::checkResult(std::size_t index, bool heardToTheEnd) {
  Object& object = pObjects[index];
  stopPulse(*object.image);
  // The answer is taken even when something else cuts its sound short: nothing can be tapped
  // any more, so the round would wait for ever.
  if (object.isAnswer) return finishRound();
  if (!heardToTheEnd) return;
  playSound("wrong");
  tryAgain(TryAgain::Soon);
}

void ListenAndRecognize::onDestroy() {
  // Whatever a tap or the statement left sounding: every channel, as every tap does.
  gAudio->stopAll();
  RoundGame::onDestroy();
}
