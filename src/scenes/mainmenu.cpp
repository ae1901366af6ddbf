/*
 * Runs a scrolling street from one shared motion. The arrows and drags act on pMotion, and each
 * frame steps it once and hands the new scroll to the street. create() builds the parts, while
 * enter() starts the walk-in and the frame callback; dragging begins only when the walk-in calls
 * back. The scroll is copied to gMainMenuScroll every frame, and the next menu to be created
 * starts from there.
 */
#include "scenes/mainmenu.h"

#include "core/ads/adservice.h"
#include "core/booksystem/config.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/soundmanager.h"
#include "core/buttons.h"
#include "core/designarea.h"
#include "core/libs/crossselling/moreappsbutton.h"
#include "core/scenenames.h"
#include "platform/input/input.h"
#include "platform/input/touchtracker.h"
#include "scenes/lib/devicenavigationbuttonsmanager.h"
#include "scenes/lib/optionsmenu.h"
#include "scenes/shellstate.h"
#include "scenes/users/avatar.h"

namespace {

const Path kFolder = "resource/mainmenu/";

// The street's layout is made for these two: the opening glide ends at scroll 939, before the first
// shop, and each push of an arrow travels the 1012 units from one door to the next.
constexpr float kOpeningSpeed = 270;
constexpr float kArrowSpeed = 92;

constexpr Vec2 kArrowSize{117, 108};
constexpr float kArrowInset = 75;
/// Up to here there is no door to go back to.
constexpr float kLeftArrowScroll = 1800;

const AvatarStyle kAvatarStyle{101, 95, kFolder + "usersbuttonmask.png"};

}  // namespace

void MainMenu::create(const SceneParams&) {
  gInput->setMultiTouch(false);
  useConfiguredLanguage();
  SceneLayer* scenario = loadLayout(pDisplayGroup, kFolder + "scenario.xml");
  SceneLayer* front = loadLayout(pDisplayGroup, kFolder + "frontlayer.xml");
  if (!scenario || !front) return;
  MoreAppsButton::create(front->pDisplayGroup, MoreAppsKind::Live, {}, [] {
    if (gDeviceNavigationButtonsManager) gDeviceNavigationButtonsManager->onCloseMoreApps();
  });
  pStreet.emplace(*scenario);
  pPompom.emplace(front->item<AnimationItem>("pompom"), pMotion);
  // Must follow the creation of pPompom, whose position the drag hint takes.
  addControls(front->pDisplayGroup);
  // The saved place is restored before the first frame, so the street does not jump there in view.
  pMotion.moveScene(gMainMenuScroll);
  pStreet->scrollTo(pMotion.scroll());
  playMainMusic("maintheme");
}

void MainMenu::enter() {
  if (gAdsManager) gAdsManager->show("interstitial", "mainmenu", {});
  // An empty street means that create() stopped early, and then pPompom and pHint, used below, are
  // not set either.
  if (!pStreet) return;
  // It starts towards the near end, and what the child sees is the bounce off it.
  if (pMotion.nearStart()) pScope.after(100, [this] { pMotion.pCurrentSpeed = kOpeningSpeed; });
  pPompom->walkIn([this] { allowDragging(); }, [this] { pHint->hide(); });
  pScope.everyFrame([this] { onEnterFrame(); });
}

void MainMenu::addControls(Group& front) {
  const Rect screen = visibleDesignArea();
  // A negative speed carries the street on towards its end, a positive one back towards its start.
  pRightArrow = addArrow(front, screen.right - kArrowInset, -kArrowSpeed);
  pLeftArrow = addArrow(front, screen.left + kArrowInset, kArrowSpeed);

  const std::vector<OptionsMenu::Option> options{{"languagebutton"}, {"musicon"}};
  auto& menu = front.attach<OptionsMenu>(options, OptionsMenu::Direction::Down);
  menu.pDisplayGroup.setPosition({screen.right - 70, screen.top + 70});
  addUsersButton(front, {screen.right - 200, screen.top + 70});

  pHint = front.attach<DragHint>(pPompom->position(), DragHint::Kind::Sideways);
  pHint->startAnimation();
}

Group& MainMenu::addArrow(Group& front, float x, float speed) {
  auto& arrow = front.add<Group>();
  arrow.setPosition({x, kDesignCenter.y});
  // One picture serves both arrows: the speed 92 mirrors it to point left, and -92 leaves it
  // pointing right.
  arrow.xScale = speed > 0 ? -1 : 1;
  // Hidden until onEnterFrame() decides from the scroll whether the arrow has somewhere to lead.
  arrow.visible = false;
  auto& normal = arrow.add<Image>(kFolder + "rightarrow.png", kArrowSize);
  auto& over = arrow.add<Image>(kFolder + "rightarrowtap.png", kArrowSize);
  const auto showPressed = [&normal, &over](bool pressed) {
    over.visible = pressed;
    normal.visible = !pressed;
  };
  showPressed(false);
  const auto push = [=, this](const Touch&) {
    showPressed(true);
    // The speed is set, not added, so quick presses do not build up.
    pMotion.pCurrentSpeed = speed;
    pHint->hide();
  };
  const auto letGo = [=](const Touch&) { showPressed(false); };
  trackTouches(pScope, arrow, {.onPress = push, .onRelease = letGo});
  arrow.onTap(pScope, [] {});
  return arrow;
}

void MainMenu::addUsersButton(Group& front, Vec2 position) {
  auto& button = front.add<Group>();
  button.setPosition(position);
  // The avatar goes in first, so that the frame lies over its edge.
  addAvatar(button, gProgressManager->pCurrentUser, kAvatarStyle);
  button.add<Image>(kFolder + "usersbuttonframe.png", kButtonSize);
  addPressFeedback(pScope, button, [] { gScenes->gotoScene(scenes::kSelectUser, kSceneFade); });
}

void MainMenu::allowDragging() {
  const auto grab = [this](const Touch& touch) { pMotion.grab(touch.position.x); };
  const auto drag = [this](const Touch& touch) {
    pMotion.dragTo(touch.position.x);
    pHint->hide();
  };
  const auto letGo = [this](const Touch&) { pMotion.letGo(); };
  // The whole scene takes the drag, not just the character, so a child can pull the street from
  // anywhere on it.
  trackTouches(pScope, pDisplayGroup, {.onPress = grab, .onMove = drag, .onRelease = letGo});
  // The hint began at the character; now that the street itself can be dragged, it moves to the
  // middle of the screen.
  pHint->pDisplayGroup.setPosition(kDesignCenter);
}

void MainMenu::onEnterFrame() {
  // The motion is stepped first, so that the saved scroll, the street and the arrows all use the
  // same new value.
  pMotion.step();
  gMainMenuScroll = pMotion.scroll();
  pStreet->scrollTo(pMotion.scroll());
  pStreet->step();
  pPompom->step();
  pRightArrow->visible = pMotion.beforeEnd();
  // The opening glide ends at 939, which leaves this arrow hidden; one push of the right arrow
  // leads to 939 + 1012 = 1951, past 1800, and it appears.
  pLeftArrow->visible = pMotion.scroll() > kLeftArrowScroll;
}
