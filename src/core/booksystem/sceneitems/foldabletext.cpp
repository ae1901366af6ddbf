/*
 * Builds a bubble shrunk almost to nothing beside two icons, and tweens its scale to unfold and
 * fold it. A tap or the end of the speech drives the change, and the folded icon's visibility
 * tells which way a tap goes. One ticket, pAnimating, guards both directions, so a request during
 * a tween is dropped, not queued. Listeners are set up once, while rebuild() replaces only the
 * pieces and the speech.
 */
#include "core/booksystem/sceneitems/foldabletext.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/sceneitems/textelement.h"
#include "core/booksystem/soundmanager.h"
#include "platform/system/trace.h"
#include "util/easing.h"

namespace {

constexpr Milliseconds kFoldTime = 300;
// Not quite zero: a bubble 950 wide shrinks to 0.095 of a unit.
constexpr float kFoldedScale = 0.0001f;

}  // namespace

void FoldableText::onBuild(const XmlNode&) {
  pScope.listen(gSoundManager->ended(), [this](const SoundEnd& end) {
    // Also runs when the speech heard at the build ends with the bubble still folded; hide() then
    // leaves the folded icon showing.
    if (end.sound == pSoundHandler) hide();
  });
  pDisplayGroup.onTap(pScope, [this] { toggleText(); });
  rebuild();
}

// Removes the old pieces first, or they would stay in the group beside the new ones. It reads the
// stored element again, so edits show, and it plays the speech once more.
void FoldableText::rebuild() {
  pButton.folded.remove();
  pButton.unfolded.remove();
  pFoldableGroup.remove();
  createParagraph(*pItemXML);
  playAudio();
}

void FoldableText::createParagraph(const XmlNode& xml) {
  pFoldableGroup = pDisplayGroup.add<Group>();
  pFoldableGroup->contentAnchored = true;
  // The middle of the right edge stays fixed, so the bubble grows leftwards from there.
  pFoldableGroup->anchor = {1, 0.5f};
  pFoldableGroup->setScale(kFoldedScale);
  if (const XmlNode* paragraph = xml.child("paragraph")) fillBubble(*paragraph);
  pButton = {addIcon(xml, "foldedicon"), addIcon(xml, "unfoldedicon")};

  pSpeech = xml.childValue("speech");
  pSoundHandler =
      pSpeech ? gSoundManager->preload(*pSpeech, gBookManager->speechFile(*pSpeech)) : nullptr;
}

void FoldableText::fillBubble(const XmlNode& paragraph) {
  const float padding = paragraph.number("padding", 20);
  TextStyle style =
      readTextStyle(paragraph, {.font = "Arial", .size = 12, .color = kTransparent, .width = 300});
  // The padding comes off both sides: a width of 300 with padding 20 leaves 260 for the lines.
  style.width -= 2 * padding;
  pFoldableGroup->add<Image>("resource/common/foldabletextbg.png", Vec2{950, 130});
  pText = pFoldableGroup->add<Text>(readParagraph(paragraph), style);
  pFoldableGroup->setPosition(
      {paragraph.number("textoffsetx", padding), paragraph.number("textoffsety", padding)});
}

Image& FoldableText::addIcon(const XmlNode& xml, std::string_view name) {
  if (const XmlNode* icon = xml.child(name))
    return pDisplayGroup.add<Image>(fileOf(*icon), icon->size());
  trace("Foldable text {} has no {}", pId, name);
  // An empty image keeps the handle valid, so that showIcon() and toggleText() need no checks.
  return pDisplayGroup.add<Image>(std::shared_ptr<Picture>(), Vec2{});
}

void FoldableText::toggleText() { pButton.folded->visible ? show() : hide(); }

void FoldableText::show(Milliseconds delay) {
  if (pAnimating.active()) return;
  showIcon(false);
  // hide() switches the group off when it has finished, so it must be on again before the tween
  // can be seen.
  pFoldableGroup->visible = true;
  pAnimating = pScope.tween(
      *pFoldableGroup,
      {.scale = 1, .time = kFoldTime, .delay = delay, .easing = easeOut, .onComplete = [this] {
         // The speech waits until the bubble is fully open.
         playAudio();
       }});
}

void FoldableText::hide() {
  if (pAnimating.active()) return;
  showIcon(true);
  if (pSpeech) gSoundManager->stopVoiceOff();
  pAnimating = pScope.tween(
      *pFoldableGroup,
      {.scale = kFoldedScale, .time = kFoldTime, .easing = easeIn, .onComplete = [this] {
         pFoldableGroup->visible = false;
       }});
}

void FoldableText::showIcon(bool folded) {
  pButton.folded->visible = folded;
  pButton.unfolded->visible = !folded;
}

// Changes the shown text only, not the element, so rebuild() brings the element's paragraph back.
// Without a paragraph there is no text to change.
void FoldableText::changeText(const std::string& text) {
  if (pText) pText->setText(text);
}

void FoldableText::playAudio() const {
  if (pSpeech) gSoundManager->playVoiceOff(*pSpeech);
}
