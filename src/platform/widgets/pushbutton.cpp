/*
 * Draws a button from up to two pictures and a label, and turns touches into clicks. A press
 * starts a check on every frame, moves switch the look as the finger leaves and returns, and the
 * release stops the check and decides whether a click goes out.
 */
#include "platform/widgets/pushbutton.h"

#include "platform/display/shape.h"
#include "platform/input/input.h"
#include "platform/input/touchtracker.h"

PushButton::PushButton(const PushButtonOptions& options) : pOptions(options) {
  pDisplayGroup.setPosition(options.center);
  // Spans the whole button, so that its extent does not depend on a picture or on the label.
  pDisplayGroup.add<Rectangle>(Rect::around({}, options.size), kTransparent);
  if (options.picture) pPicture = pDisplayGroup.add<Image>(*options.picture, options.size);
  if (options.pressedPicture) {
    pPressedPicture = pDisplayGroup.add<Image>(*options.pressedPicture, options.size);
  }
  pLabel = pDisplayGroup.add<Text>(options.label, TextStyle{.font = options.font,
                                                            .size = options.fontSize,
                                                            .align = options.align,
                                                            .width = options.size.x});
  showPressed(false);
  trackTouches(pScope, pDisplayGroup,
               {.accepts = [this](const Touch&) { return pEnabled; },
                .onPress = [this](const Touch&) { press(); },
                .onMove = [this](const Touch& touch) { showPressed(pEnabled && isUnder(touch)); },
                .onRelease = [this](const Touch& touch) { release(touch); }});
}

void PushButton::setEnabled(bool enabled) {
  pEnabled = enabled;
  if (!enabled) showPressed(false);
}

// The touch can be taken away without a last phase, by a scroll view or an alert.
void PushButton::press() {
  showPressed(true);
  pHeld.cancel();
  // Ends the pressed look once the focus is gone, then cancels itself; a normal release cancels it
  // earlier.
  pHeld = pScope.everyFrame([this] {
    if (gInput->hasFocus(pDisplayGroup)) return;
    showPressed(false);
    pHeld.cancel();
  });
}

void PushButton::release(const Touch& touch) {
  pHeld.cancel();
  showPressed(false);
  // The button may have been disabled since the press, so that is asked again. A cancelled touch,
  // or one lifted outside, gives no click.
  if (pEnabled && touch.phase == TouchPhase::Ended && isUnder(touch)) pClicks.emit();
}

bool PushButton::isUnder(const Touch& touch) const {
  return Rect::around({}, pOptions.size).contains(pDisplayGroup.contentToLocal(touch.position));
}

void PushButton::showPressed(bool pressed) {
  if (pPressedPicture) pPressedPicture->visible = pressed;
  // Without a pressed picture the normal one stays, and only the label's colour shows the press.
  if (pPicture) pPicture->visible = !pressed || !pPressedPicture;
  pLabel->setColor(pressed ? pOptions.pressedLabelColor : pOptions.labelColor);
}
