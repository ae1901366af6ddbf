/*
 * Scrolls a long text in step with its recorded speech and moves a thumb along a line to match.
 * reset() starts the speech and a frame callback, which follows the speech, brings the view back
 * after a drag, or leaves it to the reader, as autoScroll says. Time is the shared measure: the
 * position is computed from the clock, so it can be picked up again after any interruption. When
 * the speech is over, Autoplay mode goes on to the next scene.
 */
#include "core/booksystem/sceneitems/scrolltextitem.h"

#include <utility>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/config.h"
#include "core/booksystem/sceneitems/textelement.h"
#include "core/booksystem/soundmanager.h"
#include "platform/system/trace.h"

namespace {

constexpr float kPadding = 20;
/// The text ends this far down the view.
constexpr float kEndShare = 2.f / 3;
constexpr Milliseconds kRecoveryTime = 300;

constexpr float kLineX = 719;
constexpr float kThumbTop = 16;
constexpr float kThumbTravel = 154;

}  // namespace

void ScrollTextItem::onBuild(const XmlNode& xml) {
  createParagraph(xml);
  pDisplayGroup.add<Image>("resource/talescreenui/scrollline.png", Vec2{5, 164}, Vec2{kLineX, 85});
  pScrollBar = pDisplayGroup.add<Image>("resource/talescreenui/scrollbutton.png", Vec2{11, 38},
                                        Vec2{kLineX, kThumbTop});
  pDisplayGroup.setPosition(xml.position());
  pDisplayGroup.contentAnchored = true;
  // Or the thumb would shift the whole item as it travels.
  pDisplayGroup.freezeBox();
}

void ScrollTextItem::createParagraph(const XmlNode& xml) {
  pScrollView = pDisplayGroup.attach<ScrollView>(ScrollViewOptions{
      .area = Rect::at({}, xml.size()), .paddingBefore = kPadding, .paddingAfter = kPadding});
  pScope.listen(pScrollView->drags(), [this](TouchPhase phase) { scrollListener(phase); });

  // Handled before the paragraph, so the speech is preloaded even if there is no text.
  if (const auto speech = xml.childValue("speech")) {
    pSpeech = *speech;
    gSoundManager->preload(pSpeech, gBookManager->pResourcesPath +
                                        ("sound/" + gConfig->getVoiceLanguage() + "/" + pSpeech));
  }

  const XmlNode* paragraph = xml.child("paragraph");
  if (!paragraph) return trace("The scrolling text {} has no paragraph", pId);
  TextStyle style = readTextStyle(*paragraph);
  style.align = Align::Left;
  auto& text = pScrollView->content().add<Text>(readParagraph(*paragraph), style,
                                                paragraph->position() + Vec2{kPadding, 0});
  // Anchored at its top left corner, so the text grows downwards from the padding.
  text.anchor = {};
  // In a view 600 high the text's end should rest at 400, so a text of 900 moves by 500. A text of
  // 300 would give a negative distance and stays put.
  pMovementParameters.toMove = std::max(text.size().y - xml.size().y * kEndShare, 0.f);
}

void ScrollTextItem::reset() {
  if (!pScrollView) return;
  // reset() may be called again; the check keeps a second frame callback from joining the first.
  if (!pEnterFrameCallback.active()) {
    pEnterFrameCallback = pScope.everyFrame([this] { onEnterFrame(); });
  }
  Movement& movement = pMovementParameters;
  movement.autoScroll = AutoScroll::Off;
  // Zero means that there is no speech to follow, and keeps scrollListener() from asking for a
  // recovery when the reader scrolls alone.
  movement.duration = 0;
  if (gConfig->pTaleMode == TaleMode::ReadByMyself) return;

  movement.duration = gSoundManager->getDuration(pSpeech);
  if (movement.duration <= 0) return trace("The scrolling text {} has no speech to follow", pId);
  gSoundManager->playVoiceOff(pSpeech);
  movement.autoScroll = AutoScroll::On;
  movement.initialTime = gClock->now();
}

void ScrollTextItem::stop() {
  gSoundManager->stopVoiceOff();
  pMovementParameters.finished = true;
  // A recovery is a timed scroll that sets On when it completes. Scrolling to the present position
  // takes its place, so that following does not begin again after the stop.
  if (std::exchange(pMovementParameters.autoScroll, AutoScroll::Off) == AutoScroll::Recovering) {
    pScrollView->scrollTo(pScrollView->position());
  }
}

void ScrollTextItem::scrollListener(TouchPhase phase) {
  Movement& movement = pMovementParameters;
  if (phase == TouchPhase::Began) {
    movement.autoScroll = AutoScroll::Off;
  } else if (phase != TouchPhase::Moved && !movement.finished && movement.duration > 0) {
    movement.autoScroll = AutoScroll::ToRecover;
  }
}

void ScrollTextItem::onEnterFrame() {
  AutoScroll& autoScroll = pMovementParameters.autoScroll;
  if (autoScroll == AutoScroll::On) {
    followSpeech();
  } else if (autoScroll == AutoScroll::ToRecover) {
    // Set before the scroll starts, so the next frames do not start another. The target is where
    // the speech is now; with 500 units in 60 s it moves on by 2.5 during the 300 ms, which the
    // first On frame makes up.
    autoScroll = AutoScroll::Recovering;
    pScrollView->scrollTo(positionOfSpeech(), kRecoveryTime,
                          [this] { pMovementParameters.autoScroll = AutoScroll::On; });
  }
  // Runs in every state, so the thumb follows the reader's own drags as well.
  moveThumb();
}

void ScrollTextItem::followSpeech() {
  Movement& movement = pMovementParameters;
  pScrollView->scrollTo(positionOfSpeech());
  // The end is noticed only while following: if the speech runs out during a drag, this waits for
  // the recovery to finish.
  if (movement.finished || !gClock->reached(movement.initialTime + movement.duration)) return;
  // Following goes on after this, so the flag is what keeps the next scene from being asked for on
  // every frame.
  movement.finished = true;
  if (gConfig->pTaleMode == TaleMode::Autoplay) gBookManager->gotoNextScene();
}

void ScrollTextItem::moveThumb() {
  const float toMove = pMovementParameters.toMove;
  // The reverse of positionOfSpeech(): with 500 to move, position 20 gives 0 and -230 gives 0.5,
  // which puts the thumb at 16 + 77 = 93. The clamp holds it on its line when a drag goes past
  // either end.
  const float share = toMove > 0 ? (kPadding - pScrollView->position()) / toMove : 0;
  pScrollBar->y = kThumbTop + kThumbTravel * std::clamp(share, 0.f, 1.f);
}

float ScrollTextItem::positionOfSpeech() const {
  const Movement& movement = pMovementParameters;
  // Capped at 1 so the text stops at its end. Halfway through, 500 to move gives 20 - 250 = -230.
  // The duration must be above 0, which reset() and scrollListener() check before they set On or
  // ToRecover.
  const double share = std::min((gClock->now() - movement.initialTime) / movement.duration, 1.0);
  return kPadding - movement.toMove * static_cast<float>(share);
}
