/*
 * Runs a scene from a handler called every frame, which either records the finger, moves a page
 * glide on, or just applies the tilt. Releasing a swipe, or a turn asked for by a text, goes
 * through `changePage`, which picks the page and sets up the glide for the following frames to
 * play. Scroll and tilt both reach the layers through `moveScene`, and each layer scales them by
 * its own depth. The listeners start on entering and end on leaving, or earlier when a text turn
 * leads to another scene.
 */
#include "core/booksystem/scenes/bookscene.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/codeanimationsmanager.h"
#include "core/booksystem/config.h"
#include "core/scenenames.h"
#include "platform/display/image.h"
#include "platform/input/accelerometer.h"
#include "platform/input/input.h"
#include "platform/input/touchtracker.h"

namespace {

/// A swipe's speed is the finger's mean over this many frames.
constexpr std::size_t kSwipeFrames = 10;
/// In units a frame.
constexpr float kSlowestSwipe = 10;
/// From a swipe's units a frame to a page's units a second.
constexpr float kSwipeToPageSpeed = 20;
// Also the speed of a turn that comes from a text.
constexpr float kLeastPageSpeed = 1400;

}  // namespace

void BookScene::create(const SceneParams& params) {
  const auto xml = params.as<BookSceneParams>().sceneXML;
  // Without a scene there are no navigation buttons either, which is why the overlay handlers test
  // their handle.
  if (!xml) return;
  gCodeAnimationsManager->init();
  buildScene(*xml);
  if (gConfig->pEditingMode) addEditButton();
  pNavigationButtons = pContent.pSceneItem.pDisplayGroup.attach<NavigationButtons>();

  pContent.enter();
}

void BookScene::buildScene(XmlNode& xml) {
  pContent.build(xml, {});
  pFollowsTilt = xml.flag("accelerometer");
  // A negative padding counts as 0, which leaves the tilt no room.
  pPadding = std::max(xml.number("padding", 0), 0.f);
}

void BookScene::addEditButton() {
  auto& button =
      pDisplayGroup.add<Image>("resource/editor/editbutton.png", Vec2{38, 32}, Vec2{46, 700});
  button.onTap(pScope, [this] { gBookManager->gotoScene(pContent.pSceneItem.pId); });
}

void BookScene::enter() {
  pListeners.everyFrame([this] { onFrame(); });
  // With nothing to turn, taking the focus would only keep a sweeping finger from the game.
  if (pContent.pPagesManager.pPages.size() > 1) listenForSwipes();
  if (pFollowsTilt) {
    pListeners.listen(gAccelerometer->readings(),
                      [this](const Acceleration& reading) { onTilt(reading); });
  }
}

void BookScene::exit() { stopListening(); }

void BookScene::stopListening() { pListeners.cancelAll(); }

void BookScene::afterExit() { gCodeAnimationsManager->destroy(); }

void BookScene::overlayBegan(const std::string& name) {
  if (name == scenes::kGameCompleted && pNavigationButtons)
    pNavigationButtons->toggleBackButton(false);
}

void BookScene::overlayEnded(const std::string& name) {
  if (name == scenes::kGameCompleted && pNavigationButtons)
    pNavigationButtons->toggleBackButton(true);
}

void BookScene::listenForSwipes() {
  const auto follow = [this](const Touch& touch) {
    pFingerPosition = touch.position.x;
    // A press starts the trail afresh with one point; `onFrame` adds the rest.
    if (touch.began()) pSwipeTrail = {pFingerPosition};
  };
  trackTouches(pListeners, pContent.pSceneItem.pDisplayGroup,
               {.accepts = [this](const Touch&) { return !pGlide; },
                .onPress = follow,
                .onMove = follow,
                .onRelease = [this](const Touch&) { endSwipe(); }});
}

void BookScene::endSwipe() {
  // A press released before a frame has passed leaves one point, which gives no speed and would
  // divide by zero below.
  if (pSwipeTrail.size() < 2) return;
  const float speed =
      (pSwipeTrail.back() - pSwipeTrail.front()) / static_cast<float>(pSwipeTrail.size() - 1);
  if (std::abs(speed) <= kSlowestSwipe) return;
  // The sign flips because a finger moving left calls for the next page. A trail from 500 to 300
  // over 10 steps is -20 a frame; times 20 that makes 400, which is raised to 1400 and passed as
  // +1400.
  changePage(std::copysign(std::max(std::abs(speed) * kSwipeToPageSpeed, kLeastPageSpeed), -speed),
             false);
}

void BookScene::onFrame() {
  if (gInput->hasFocus(pContent.pSceneItem.pDisplayGroup)) {
    // Recorded once a frame and not once a move, so a finger that rests before it lifts brings the
    // mean speed down.
    pSwipeTrail.push_back(pFingerPosition);
    // Eleven positions span the ten frames between them.
    if (pSwipeTrail.size() > kSwipeFrames + 1) pSwipeTrail.pop_front();
  } else if (!pGlide) {
    // Nothing scrolls, but the layers take up the latest tilt.
    moveScene(0);
  } else if (const Milliseconds passed = gClock->now() - pGlide->start; passed < pGlide->duration) {
    const float share = easeOutQuad(static_cast<float>(passed / pGlide->duration));
    // `moveScene` takes a step, so the scroll reached so far is subtracted from the place where
    // the glide should be now.
    moveScene(std::lerp(pGlide->from, pGlide->to, share) - pScroll);
  } else {
    // Lands exactly on the page, however late this frame comes.
    moveScene(pGlide->to - pScroll);
    pGlide.reset();
    pContent.pTriggersManager.enableTouchTriggers();
  }
}

void BookScene::turnFromText(TriggersManager::Turn turn) {
  changePage(turn == TriggersManager::Turn::Forward ? kLeastPageSpeed : -kLeastPageSpeed, true);
}

void BookScene::changePage(float speed, bool fromText) {
  BookPage* from = pContent.pPagesManager.pCurrentPage;
  // Both calls change `pCurrentPage` as well as returning the distance, so `from` has to be read
  // before them and `to` after.
  const float way =
      speed > 0 ? pContent.pPagesManager.nextPage() : pContent.pPagesManager.previousPage();
  BookPage* to = pContent.pPagesManager.pCurrentPage;
  if (to == from) {
    // A swipe past the first or last page does nothing.
    if (!fromText) return;
    const bool atTheEnd =
        speed > 0 ? gBookManager->gotoNextScene() : gBookManager->gotoPreviousScene();
    // Nothing of a scene that is being left may act any more.
    if (!atTheEnd) {
      stopListening();
      pContent.pTriggersManager.disableTriggers();
    }
    return;
  }
  // Slowing evenly to a stop takes twice as long as going on at the first speed would.
  pGlide = Glide{from->leftbound, to->leftbound, gClock->now(), 2 * way / speed * 1000};
  // Both events go out as the glide begins, the old page's first, and not when it comes to rest.
  PagesManager::dispatchLeaveEvent(*from);
  PagesManager::dispatchEnterEvent(*to);
}

void BookScene::moveScene(float delta) {
  pScroll += delta;
  for (SceneLayer* layer : pContent.pLayers) layer->move(delta, SceneLayer::Axis::X, pTiltOffset);
}

void BookScene::onTilt(const Acceleration& reading) {
  // With a padding of 40 the room is 20 by 10: x runs from -20 to 20 and y from 0 to 20. Either
  // reaches its limit at a gravity of 0.5.
  const Vec2 room{pPadding / 2, pPadding / 4};
  pTiltOffset = {std::clamp(2 * reading.yGravity, -1.f, 1.f) * room.x,
                 std::clamp(2 * reading.xGravity, -1.f, 1.f) * room.y + room.y};
}
