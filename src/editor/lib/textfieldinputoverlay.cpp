/*
 * Shows a modal box with a title, a text field and an OK button over a darkened screen, and hands
 * the cleaned name to a callback. create keeps the parameters and the field's pointer for
 * onOkButton, which runs later, on the click. Both OK and a tap on the dark area hide the box, but
 * OK does so only when the cleaned name is not empty.
 */
#include "editor/lib/textfieldinputoverlay.h"

#include "editor/lib/editortext.h"
#include "platform/display/shape.h"
#include "platform/display/stage.h"
#include "platform/display/text.h"
#include "platform/scene/scenemanager.h"
#include "platform/widgets/alert.h"
#include "platform/widgets/pushbutton.h"
#include "platform/widgets/textinput.h"

namespace {

constexpr Vec2 kPanelSize{400, 200};
constexpr Color kPanelColor{0.27f, 0.27f, 0.27f};

}  // namespace

void TextFieldInputOverlay::create(const SceneParams& params) {
  pParams = params.as<TextFieldInputParams>();
  const Rect screen = gStage->contentArea();
  const Vec2 center = screen.center();

  auto& backdrop = pDisplayGroup.add<Rectangle>(screen, kBlack);
  backdrop.alpha = 0.8f;
  backdrop.swallowInput();
  backdrop.onTap(pScope, [] { gScenes->hideOverlay(); });

  auto& panel = pDisplayGroup.add<Rectangle>(Rect::around(center, kPanelSize), kPanelColor);
  panel.strokeColor = kBlack;
  panel.strokeWidth = 1;
  // The panel lies over the backdrop, whose tap hides the box; a tap that misses the field but
  // lands on the panel must not count as one beside it.
  panel.swallowInput();

  auto& title =
      pDisplayGroup.add<Text>(pParams.title, TextStyle{.size = 25, .color = kWhite, .width = 360});
  title.setPosition(center + Vec2{0, -60});

  // The field takes no more than fits, and never half a letter.
  pField = &pDisplayGroup.attach<TextField>(TextInputOptions{.size = {360, 40},
                                                             .center = center,
                                                             .fontSize = 18,
                                                             .maxBytes = kMaxBytes,
                                                             .placeholder = "name"});

  auto& ok = pDisplayGroup.attach<PushButton>(
      PushButtonOptions{.size = {76, 40},
                        .center = center + Vec2{0, 65},
                        .picture = Path("resource/editor/okbutton.png"),
                        .pressedPicture = Path("resource/editor/okbutton_tap.png")});
  pScope.listen(ok.clicks(), [this] { onOkButton(); });
}

void TextFieldInputOverlay::onOkButton() {
  // Blanks, and the characters that separate actions and their parts, would cut the name in two
  // or add actions where it is used.
  const std::string name = safeName(pField->text(), kMaxBytes);
  // Text made of blanks and separators alone, such as " ;,", ends up here too. The box stays open,
  // so the author can try again.
  if (name.empty()) {
    return showAlert(
        {.title = "Ops!", .message = "You have to write some text.", .buttons = {"Ok"}});
  }
  // The callback is optional; without one OK just hides the box. It runs while the box is still
  // up.
  if (pParams.callback) pParams.callback(name);
  gScenes->hideOverlay();
}
