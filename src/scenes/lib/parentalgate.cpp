/*
 * Sets up the keypad once and uses it again for each question. show() keeps the listener, and
 * reset() draws the digits, writes them out as words and empties the answer fields. Each tap is
 * compared with the solution at once: a wrong one blocks the keys until a timer calls reset(), and
 * the last right one hides the gate and runs the listener. Taps count only while pActive is set,
 * which it is not when the gate is hidden or showing a mistake.
 */
#include "scenes/lib/parentalgate.h"

#include <utility>

#include "core/booksystem/config.h"
#include "core/booksystem/soundhandlers.h"
#include "core/designarea.h"
#include "platform/audio/audio.h"
#include "platform/display/shape.h"
#include "platform/system/random.h"
#include "util/localize.h"

namespace {

constexpr const char* kWords[] = {"one", "two",   "three", "four", "five",
                                  "six", "seven", "eight", "nine"};
constexpr int kHighestDigit = std::size(kWords);

constexpr Vec2 kBackdropSize{1334, 960};
constexpr float kFieldShift = 10;
constexpr Color kAnswerColor = Color::hex(0x0e3947);
constexpr Color kWrongColor = Color::hex(0x9d2108);
constexpr Milliseconds kWrongAnswerTime = 1000;

/// Whatever kind of item the layout has there, it answers a tap and nothing else.
Group& plainButton(SceneLayer& layer, const std::string& id) {
  Group& button = layer.group(id);
  button.touches().clear();
  button.taps().clear();
  return button;
}

}  // namespace

ParentalGate::ParentalGate() {
  useConfiguredLanguage();
  pDisplayGroup.visible = false;
  pDisplayGroup.add<Rectangle>(Rect::around(kDesignCenter, kBackdropSize), kBlack.withAlpha(0.8f));
  pDisplayGroup.swallowInput();
  SceneLayer* layer = loadLayout(pDisplayGroup, "resource/parentalgate/parentalgate.xml");
  if (!layer) {
    trace("[Login Scene] - Error: Login XML file doesn't exist");
    return;
  }
  layer->pDisplayGroup.setPosition({});
  wire(*layer);
  for (const char* word : kWords) pStringNumbers.push_back(_->t(word));
}

void ParentalGate::wire(SceneLayer& layer) {
  pTextNumbers = layer.item<SimpleTextItem>("textnumbers");
  // The layout counts its fields from 1, so "number1" to "number4" land at the indexes 0 to 3 of
  // pNumbers.
  for (std::size_t place = 1; place <= kDigitsAsked; ++place) {
    pNumbers.emplace_back(layer.item<SimpleTextItem>(fmt::format("number{}", place)));
    pNumbers.back()->pDisplayGroup.x += kFieldShift;
  }
  for (int digit = 1; digit <= kHighestDigit; ++digit) {
    Group& button = plainButton(layer, fmt::format("button{}", digit));
    button.onTap(pScope, [this, digit] { onTapButton(digit); });
  }
  plainButton(layer, "closebutton").onTap(pScope, [this] { hide(); });
}

void ParentalGate::show(Callback listener) {
  // The handle stays empty when the constructor found no layout, and there is then no question to
  // ask.
  if (!pTextNumbers) return;
  pListener = std::move(listener);
  reset();
  pDisplayGroup.visible = true;
}

void ParentalGate::hide() {
  // A reset() still waiting after a wrong answer would make the hidden gate active again.
  pTimer.cancel();
  pDisplayGroup.visible = false;
  pActive = false;
}

void ParentalGate::reset() {
  // When show() is called during the wait after a mistake, the old timer would otherwise replace
  // the new question.
  pTimer.cancel();
  std::string question;
  for (int& digit : pSolution) {
    digit = gRandom->upTo(kHighestDigit);
    // Digits start at 1 and words at index 0, so 3 reads index 2. A draw of 3, 1, 9, 3 asks for
    // "three, one, nine, three" in the current language; digits may repeat.
    question += (question.empty() ? "" : ", ") + pStringNumbers[digit - 1];
  }
  pTextNumbers->changeText(question);
  for (const auto& field : pNumbers) {
    field->changeText("");
    field->setTextColor(kAnswerColor);
  }
  pCurrentNumber = 0;
  pActive = true;
}

void ParentalGate::onTapButton(int digit) {
  if (!pActive) return;
  pNumbers[pCurrentNumber]->changeText(std::to_string(digit));
  if (digit != pSolution[pCurrentNumber]) {
    pActive = false;
    gAudio->play(gSoundHandlers->wrong);
    for (const auto& field : pNumbers) field->setTextColor(kWrongColor);
    pTimer = pScope.after(kWrongAnswerTime, [this] { reset(); });
  } else if (++pCurrentNumber == kDigitsAsked) {
    hide();
    // The listener is moved out before it runs, so it runs once per show() and may itself call
    // show() with a new one.
    if (const Callback listener = std::exchange(pListener, {})) listener();
  }
}
