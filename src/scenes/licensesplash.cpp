/*
 * Shows a title screen whose town is planted around the rim of a huge circle and turned as one
 * group by an endless tween. create() loads the layout and sets everything up, with the play
 * button hidden; enter() starts the delay after which it appears. An overlay that ends earlier
 * brings the button in at once, and activateButton() ignores the later call. The parents' button
 * leads through a gate that is made at its first use and then kept.
 */
#include "scenes/licensesplash.h"

#include "core/booksystem/config.h"
#include "core/booksystem/soundmanager.h"
#include "core/buttons.h"
#include "core/scenenames.h"
#include "platform/system/random.h"
#include "scenes/languagereload.h"
#include "util/easing.h"

namespace {

// The top of the rim lies at y 3587 - 3000 = 587, so the bulk of the planet is below the screen.
constexpr Vec2 kPlanetCenter{640, 3587};
constexpr float kPlanetRadius = 3000;
constexpr Color kPlanetGreen = Color::hex(0x79bb59);
constexpr Milliseconds kTurnTime = 80'000;
constexpr Milliseconds kPlayButtonDelay = 2000;

struct Building {
  const char* picture;
  Vec2 size;
};

constexpr Building kBuildings[] = {
    {"bushes.png", {1200, 431}},    {"clothingstore.png", {734, 683}},
    {"theater.png", {949, 696}},    {"bookstore.png", {655, 629}},
    {"bushes.png", {1200, 431}},    {"school.png", {1201, 682}},
    {"park.png", {1269, 631}},      {"cakeshop.png", {593, 626}},
    {"pompomshome.png", {612, 683}}};

/// Puts a picture at that distance from the planet's centre, standing outwards.
Image& plant(Group& planet, const Path& file, Vec2 size, int angle, float radius) {
  auto& picture = planet.add<Image>(file, size, direction(angle) * radius);
  // Angles run from the x axis with y pointing down, so 270 is the top of the planet; a picture
  // there gets the rotation 360 and stands upright.
  picture.rotation = angle + 90;
  return picture;
}

void plantGrass(Group& planet) {
  // The odd angles from 1 to 359 give 180 tufts, two degrees apart, each at a random depth of 50
  // to 250 units inside the rim.
  for (int angle = 1; angle < 360; angle += 2) {
    const float radius = kPlanetRadius - 50 - gRandom->upTo(200);
    plant(planet, "resource/splash/licensesplash/grass.png", {49, 26}, angle, radius);
  }
}

void plantBuildings(Group& planet) {
  const Path folder = "resource/mainmenu/";
  for (int i = 0; i < 18; ++i) {
    // Eighteen places, 20 degrees apart, go through the nine buildings twice. Place 10, for
    // example, takes entry 1, the clothing store, at 201 degrees.
    const auto& [picture, size] = kBuildings[i % std::size(kBuildings)];
    Image& building = plant(planet, folder + picture, size, 1 + 20 * i, kPlanetRadius - 30);
    // Anchored at its foot, the picture stands on its point just inside the rim, and the scaling
    // shrinks it towards the ground.
    building.anchor.y = 1;
    building.setScale(0.7f);
  }
}

}  // namespace

void LicenseSplash::create(const SceneParams&) {
  useConfiguredLanguage();
  SceneLayer* layer = loadLayout(pDisplayGroup, "resource/splash/licensesplash/licensesplash.xml");
  if (!layer) return trace("Error: Login XML file doesn't exist");
  addPlanet(*layer);
  bob(layer->group("pompom"), true);
  wireButtons(*layer);
  playMainMusic("maintheme");
}

void LicenseSplash::enter() {
  pScope.after(kPlayButtonDelay, [this] { activateButton(); });
}

void LicenseSplash::addPlanet(SceneLayer& layer) {
  auto& planet = layer.pDisplayGroup.add<Group>();
  planet.setPosition(kPlanetCenter);
  planet.add<Circle>(Vec2{}, kPlanetRadius, kPlanetGreen);
  plantGrass(planet);
  plantBuildings(planet);
  // Each call puts its group behind all the others, so the order matters: the background ends up
  // lowest, then the front grass, then the planet, then the rest of the layout.
  planet.toBack();
  layer.group("frontgrass").toBack();
  layer.group("background").toBack();
  // A full turn ends where it began, so the repeat shows no jump.
  pScope.tween(planet, {.rotation = -360, .time = kTurnTime, .iterations = kForever});
}

void LicenseSplash::bob(Group& character, bool upwards) {
  // Each tween starts the opposite one when it ends, which keeps the character moving between y
  // 473 and 483.
  pScope.tween(character,
               {.y = upwards ? 473.f : 483.f,
                .time = 1000,
                .easing = easeInOut,
                .onComplete = [this, &character, upwards] { bob(character, !upwards); }});
}

void LicenseSplash::wireButtons(SceneLayer& layer) {
  pPlayButton = layer.group("playbutton");
  pPlayButton->visible = false;
  layer.onButton("playbutton", [] { gScenes->gotoScene(scenes::kSelectUser, kSceneFade); });
  layer.onButton("languagebutton", [] {
    gScenes->showOverlay(scenes::kChooseLanguage, kSceneFade, LanguageParams{scenes::kTitle});
  });
  layer.onButton("parentsbutton", [this, &layer] { openParentsArea(layer); });
}

// The gate is made only now, since its pictures would slow down every start.
void LicenseSplash::openParentsArea(SceneLayer& layer) {
  if (!pGate) pGate = layer.pDisplayGroup.attach<ParentalGate>();
  pGate->show([] { gScenes->gotoScene(scenes::kParentsArea, kSceneFade); });
}

void LicenseSplash::activateButton() {
  // The handle is empty when the layout did not load, and a visible button must not pop in a
  // second time.
  if (!pPlayButton || pPlayButton->visible) return;
  pPlayButton->visible = true;
  popIn(pScope, *pPlayButton, 1000);
}
