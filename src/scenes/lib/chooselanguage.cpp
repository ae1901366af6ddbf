/*
 * Lists the configured languages as a centred column of buttons. A tap on another language stores
 * it for the general, text and voice settings at once, then passes through the reload scene so
 * that the screen is built again. The scene to return to travels along in pParams.
 */
#include "scenes/lib/chooselanguage.h"

#include <map>

#include "core/booksystem/config.h"
#include "core/booksystem/soundhandlers.h"
#include "core/buttons.h"
#include "platform/audio/audio.h"
#include "platform/display/stage.h"
#include "platform/display/text.h"

namespace {

constexpr Vec2 kRowSize{234, 64};
constexpr Color kPlum = Color::hex(0x863362);

std::string ownNameOf(const std::string& code) {
  static const std::map<std::string, std::string> kNames = {
      {"es", "Español"},   {"ca", "Català"},          {"it", "Italiano"}, {"de", "Deutsch"},
      {"en", "English"},   {"uk", "English (GB)"},    {"fr", "Français"}, {"ru", "русский"},
      {"pt", "Português"}, {"la", "Español (Latino)"}};
  // A code without an entry is shown as it is, so a new language still gets a usable button.
  return kNames.contains(code) ? kNames.at(code) : code;
}

}  // namespace

void ChooseLanguage::create(const SceneParams& params) {
  pParams = params.as<LanguageParams>();
  addBackdrop(pDisplayGroup, 0.8f).onTap(pScope, [] { gScenes->hideOverlay(); });
  auto& column = pDisplayGroup.add<Group>();
  for (const std::string& code : gConfig->getAvailableLanguages()) addLanguage(column, code);
  column.setPosition(gStage->center() - Vec2{0, column.size().y / 2});
}

void ChooseLanguage::addLanguage(Group& column, const std::string& code) {
  // Counted before the button is added, so rows start at 5, 69, 133 and so on.
  const float y = column.numChildren() * kRowSize.y + 5;
  auto& button = column.add<Group>();
  button.y = y;
  button.add<Image>("resource/common/genericmbkbutton.png", kRowSize);
  button.add<Text>(ownNameOf(code), TextStyle{.size = 26, .color = kPlum}, Vec2{0, -4});
  button.onTap(pScope, [this, &button, code] {
    gAudio->play(gSoundHandlers->tap);
    changeLanguage(button, code);
  });
}

void ChooseLanguage::changeLanguage(Group& button, const std::string& code) {
  button.setScale(1.1f);
  // The present language needs no rebuild, so the chooser just closes.
  if (code == gConfig->getLanguage()) return gScenes->hideOverlay();
  gConfig->setLanguage(code);
  gConfig->setTextLanguage(code);
  gConfig->setVoiceLanguage(code);
  // The scene below keeps the timer: it must be rebuilt even if a second tap closes the chooser.
  gScenes->scene()->pDisplayGroup.scope().after(200, [params = pParams] {
    // Works from the copied params and not from the chooser, which may be closed by the time this
    // runs.
    gScenes->gotoScene(scenes::kLanguageReload, LanguageReload::kFade, params);
  });
}
