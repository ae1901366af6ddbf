/*
 * Shows the covers of the book's browsable scenes in a carousel laid over the current scene. The
 * covers are added first, then the row is moved to bring the current scene's cover to the focus
 * line; motion and taps start on entering. Tapping a cover goes to its scene, while the backdrop
 * or the current cover just closes the overlay.
 */
#include "core/booksystem/scenes/browser.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/soundmanager.h"
#include "core/buttons.h"
#include "platform/display/stage.h"
#include "platform/scene/scenemanager.h"

namespace {

constexpr CarouselRules kRules{.spacing = 275, .friction = 2, .glideSpeed = 11};
constexpr Vec2 kCoverSize{271, 232.5f};
/// A cover is at its full size and opacity on this line, and loses them by the unit away from it.
constexpr float kFocusLine = 512;
constexpr float kScaleFactor = 0.0006f;
constexpr float kAlphaFactor = 0.0015f;

}  // namespace

void Browser::create(const SceneParams&) {
  addBackdrop(pDisplayGroup, 0.7f).onTap(pScope, close);
  pCarousel = pDisplayGroup.add<Group>();
  pMotion.emplace(*pCarousel, kRules, [this] { drawByDistance(); });
  for (const auto& scene : gBookManager->pScenes) {
    if (scene.XML->flag("browse")) addCover(scene.id);
  }
  const auto current = std::ranges::find(pCovers, gBookManager->pSceneId, &Cover::id);
  // The cover in the third place lies at 512 + 2 * 275 = 1062, so the row moves by 550. If the
  // current scene has no cover, the row stays at its start.
  pMotion->move(current == pCovers.end() ? 0 : current->displayObject.x - kFocusLine);
}

void Browser::addCover(const std::string& sceneId) {
  const Vec2 position{kFocusLine + static_cast<float>(pMotion->pPlaces++) * kRules.spacing,
                      gStage->center().y};
  const Path file = gBookManager->pResourcesPath + (sceneId + "/cover.png");
  pCovers.push_back({sceneId, pCarousel->add<Image>(file, kCoverSize, position)});
}

void Browser::enter() {
  pMotion->start(pScope);
  for (const Cover& cover : pCovers) {
    cover.displayObject.onTap(pScope, [id = cover.id] { onItemTap(id); });
  }
}

void Browser::drawByDistance() const {
  for (const Cover& cover : pCovers) {
    // The cover's x is relative to the carousel, so the sum is where it shows now. One place from
    // the line, at 275, the scale is 0.835 and the opacity about 0.59; from about 667 on the
    // opacity is held at 0.
    const float away = std::abs(pCarousel->x + cover.displayObject.x - kFocusLine);
    cover.displayObject.setScale(1 - kScaleFactor * away);
    cover.displayObject.alpha = std::max(1 - kAlphaFactor * away, 0.f);
  }
}

void Browser::onItemTap(const std::string& sceneId) {
  sceneId == gBookManager->pSceneId ? close() : gBookManager->gotoScene(sceneId);
}

// Going to another scene does not pass through here, so only a return to the current scene resumes
// its music and ambience.
void Browser::close() {
  gScenes->hideOverlay();
  gSoundManager->resumeMusic();
  gSoundManager->resumeAmbience();
}
