#include "scenes/town/street.h"

#include "core/booksystem/sceneitems/animationitem.h"
#include "core/designarea.h"
#include "core/navigation.h"
#include "util/easing.h"

namespace {

/// A door is open while it is within `kReach` of this x of the design area.
constexpr float kLookX = 830;
constexpr float kReach = 300;
/// The bus is placed by its wheels.
constexpr float kBusMarkerLift = 150;
constexpr Color kMarkerBlue = Color::hex(0x59c6f2);

constexpr int kClouds = 13;
constexpr float kCloudSpeed = 0.5f;
constexpr float kCloudStartX = -200;
constexpr float kCloudEndX = 8600 + kDesignCenter.x;

/// Leads to a book's menu, to a scene, or nowhere.
struct Door {
  const char* id;
  const char* bookId = nullptr;
  const char* scene = nullptr;
};

/// Of two within reach, the later one gets the marker.
constexpr Door kDoors[] = {
    {.id = "clothingstore_door", .scene = scenes::kDressingRoom},
    {.id = "theater_door", .bookId = "music"},
    {.id = "bookstore_door", .bookId = "memory"},
    {.id = "school_door", .scene = scenes::kPaint},
    {.id = "bus_door", .bookId = "direction"},
    {.id = "park_door", .bookId = "games"},
    {.id = "cakeshop_door", .bookId = "maths"},
    {.id = "pompomshome_door"},
};

}  // namespace

Street::Street(SceneLayer& scenario)
    : pScenario(scenario),
      pStartX(scenario.pDisplayGroup.x),
      pMarker(scenario.group("hotspot")),
      pBus(scenario.group("bus_door")) {
  addDoors();
  for (int i = 1; i <= kClouds; ++i) pClouds.push_back(&scenario.group(fmt::format("cloud{}", i)));

  pBus.yScale = 0.99f;
  pBus.scope().tween(
      pBus, {.yScale = 1, .time = 200, .easing = easeInOutElastic, .iterations = kForever});

  if (auto* marker = scenario.getItemById<AnimationItem>("hotspot")) {
    marker->startAnimation("idle");
    marker->pMainSprite->tint = kMarkerBlue;
  }
  pMarker.visible = false;
}

void Street::addDoors() {
  for (const Door& door : kDoors) {
    Group& group = pScenario.group(door.id);
    pDoors.push_back(&group);
    // Were the bus hidden too, it would be missing while the town fades in.
    group.visible = &group == &pBus;
    if (door.bookId) group.onTap(group.scope(), [door] { gotoBookMenu(door.bookId); });
    if (door.scene) {
      group.onTap(group.scope(), [door] { gScenes->gotoScene(door.scene, kSceneFade); });
    }
  }
}

void Street::scrollTo(float scroll) {
  pScroll = scroll;
  pScenario.pDisplayGroup.x = pStartX - scroll;
}

void Street::step() {
  driftClouds();
  showNearDoors();
}

void Street::driftClouds() {
  for (Group* cloud : pClouds) {
    cloud->x += kCloudSpeed;
    if (cloud->x > kCloudEndX) cloud->x = kCloudStartX;
  }
}

void Street::showNearDoors() {
  pMarker.visible = false;
  for (Group* door : pDoors) {
    door->visible = std::abs(door->x - (pScroll + kLookX)) <= kReach;
    if (!door->visible) continue;
    pMarker.setPosition(door->position() - Vec2{0, door == &pBus ? kBusMarkerLift : 0});
    pMarker.visible = true;
  }
  pBus.visible = true;
}
