/*
 * Builds a main button with a hidden row of options behind it and slides them in and out by
 * tweens. pIsFolded changes in toggleOptions() alone, which the main button, the timer and the
 * owner of the menu can call. Each option has two parts: a still circle that catches touches, and
 * a face on a moving slider that reacts to them. Using an option runs its action and then restarts
 * the single timer with a shorter delay.
 */
#include "scenes/lib/optionsmenu.h"

#include "core/booksystem/config.h"
#include "core/booksystem/soundmanager.h"
#include "core/buttons.h"
#include "core/scenenames.h"
#include "platform/display/shape.h"
#include "platform/widgets/alert.h"
#include "scenes/lib/outside.h"
#include "util/easing.h"
#include "util/localize.h"

namespace {

constexpr Vec2 kOptionSize{90, 90};
constexpr float kFirstOffset = 103;
constexpr float kStep = 93;
constexpr Milliseconds kIdleTime = 5000;
constexpr Milliseconds kTimeAfterUse = 1000;

Path pictureOf(const std::string& name) { return "resource/common/" + name + ".png"; }

bool isOffered(const OptionsMenu::Option& option) {
  const bool leadsOutside = option.file == "ratebutton" || option.file == "sharebutton";
  return !leadsOutside || gConfig->pPlatform != "OEM";
}

// The setting is flipped first, and the music then follows what the setting says.
void toggleMusic() {
  gConfig->setMusicOn(!gConfig->getMusicOn());
  gConfig->getMusicOn() ? resumeMainMusic() : pauseMainMusic();
}

}  // namespace

OptionsMenu::OptionsMenu(const std::vector<Option>& buttons, Direction direction,
                         std::function<void(bool)> callback)
    : pCallback(std::move(callback)) {
  for (const Option& option : buttons) {
    if (isOffered(option)) addOption(option, direction);
  }
  // Added last, so that the main button covers the options, which lie at the same origin while
  // folded.
  addButton(pScope, pDisplayGroup, pictureOf("optionsbutton"), {}, [this] { toggleOptions(); });
}

void OptionsMenu::addOption(const Option& option, Direction direction) {
  // The offset counts the options added so far, so one that is not offered leaves no gap: the
  // first lies at 103, the second at 103 + 93 = 196, the third at 289.
  const float offset = kFirstOffset + kStep * pButtons.size();
  const float endY = direction == Direction::Down ? offset : -offset;
  // The spring carries a button well past its place and back while it unfolds, and a slow
  // screen shows it late, so a press where the button comes to rest counts from the start.
  auto& rest = pDisplayGroup.add<Circle>(Vec2{0, endY}, kOptionSize.x / 2, kTransparent);
  rest.visible = false;
  auto& slider = pDisplayGroup.add<Group>();
  slider.visible = false;
  pButtons.push_back({slider, rest, endY});

  auto& face = slider.add<Group>();
  // A touch on the circle is passed on to the face, and so gets the same feedback and action as
  // one on the picture itself.
  pScope.listen(rest.touches(), [&face](const Touch& touch) { return face.touches().emit(touch); });
  rest.onTap(pScope, [] {});
  const Callback ownAction = addFace(face, option.file);
  // The caller's callback wins over the own action. Both can be empty, as for a "sharebutton"
  // without a callback, and then the press only restarts the timer.
  addPressFeedback(pScope, face, [this, action = option.callback ? option.callback : ownAction] {
    if (action) action();
    foldAfter(kTimeAfterUse);
  });
}

Callback OptionsMenu::addFace(Group& face, const std::string& file) {
  if (file == "musicon") return addMusicToggle(face);
  face.add<Image>(pictureOf(file), kOptionSize);
  if (file == "languagebutton") {
    return [] { gScenes->showOverlay(scenes::kChooseLanguage, kSceneFade); };
  }
  if (file == "ratebutton") return [this] { rateIt(); };
  return {};
}

void OptionsMenu::rateIt() {
  useConfiguredLanguage();
  showAlert({.title = _->t("Spread the Word"),
             .message = _->t("If you liked this app, please rate it in the App Store"),
             .buttons = {_->t("Rate it now"), _->t("Maybe later")}},
            pScope, [this](std::optional<int> answer) { rateApp(answer); });
}

void OptionsMenu::rateApp(std::optional<int> answer) {
  // An empty answer is not equal to 0, so nothing but the first button opens the page.
  if (answer == 0) openRatingPage(pScope);
}

Callback OptionsMenu::addMusicToggle(Group& face) {
  auto& on = face.add<Image>(pictureOf("musicon"), kOptionSize);
  auto& off = face.add<Image>(pictureOf("musicoff"), kOptionSize);
  const auto showOption = [&on, &off] {
    on.visible = gConfig->getMusicOn();
    off.visible = !on.visible;
  };
  showOption();
  // The callback holds references to both pictures through showOption, so it must not outlive the
  // face.
  return [showOption] {
    toggleMusic();
    showOption();
  };
}

void OptionsMenu::toggleOptions() {
  pIsFolded = !pIsFolded;
  for (const Button& button : pButtons) {
    // Without this, a fold still under way could finish later and hide a slider that is unfolding
    // again.
    button.slider.cancelTweens();
    pIsFolded ? fold(button) : unfold(button);
  }
  foldAfter(kIdleTime);
  if (pCallback) pCallback(pIsFolded);
}

void OptionsMenu::unfold(const Button& button) {
  button.slider.visible = button.rest.visible = true;
  pScope.tween(button.slider, {.y = button.endY, .time = 700, .easing = easeOutElastic});
}

void OptionsMenu::fold(const Button& button) {
  // The circle stops catching touches as soon as folding starts, while the slider stays visible
  // until it is back at the main button.
  button.rest.visible = false;
  const auto hide = [&slider = button.slider] { slider.visible = false; };
  pScope.tween(button.slider, {.y = 0, .time = 300, .easing = easeOut, .onComplete = hide});
}

void OptionsMenu::foldAfter(Milliseconds delay) {
  // The timer calls a toggle, so one left running after the menu was folded by hand would open it
  // again. That is why it is cancelled in both states and set only for an open menu.
  pTimer.cancel();
  if (!pIsFolded) pTimer = pScope.after(delay, [this] { toggleOptions(); });
}
