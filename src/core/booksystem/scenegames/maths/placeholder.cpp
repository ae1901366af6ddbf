/*
 * Each round shows two rectangles: a tap on one finishes it, while a tap on the other reports a
 * mistake and leaves it open.
 */
#include "core/booksystem/scenegames/maths/placeholder.h"

#include "core/booksystem/soundmanager.h"
#include "platform/display/shape.h"

void Placeholder::dealRound(const XmlNode&) {
  addAnswer({366, 480}, Color::hex(0x4fae3f), true);
  addAnswer({866, 480}, Color::hex(0xe5393c), false);
}

void Placeholder::addAnswer(Vec2 position, Color color, bool ok) {
  auto& answer = round().add<Rectangle>(Rect::around(position, {200, 100}), color);
  answer.onTap(round().scope(), [this, ok] { checkResult(ok); });
}

void Placeholder::checkResult(bool ok) {
  // Taps outside of play must neither finish nor report anything.
  if (!playing()) return;
  if (ok) return finishRound();
  report(GameEvent::Wrong);
  gSoundManager->stopVoiceOff();
}
