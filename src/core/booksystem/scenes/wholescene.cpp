/*
 * Gives full-scene games a common life cycle. create builds the content, hands the game its
 * element and adds the options bar; enter starts the content and then the game; the popup's end
 * may start another round.
 */
#include "core/booksystem/scenes/wholescene.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/scenegames/framework/dealing.h"
#include "core/booksystem/sceneitems/imageitem.h"
#include "core/booksystem/soundmanager.h"
#include "core/navigation.h"

namespace {

constexpr Transition kPopupFade = fade(400);

}  // namespace

void WholeScene::create(const SceneParams& params) {
  pSceneXML = params.as<BookSceneParams>().sceneXML;
  // Without a scene element nothing is built, and enter stops at the same check.
  if (!pSceneXML) return;
  pContent.build(*pSceneXML, {.kind = SceneContent::Kind::WholeScene, .namedItem = false});
  XmlNode* gameXML = pSceneXML->child(gameElement());
  if (gameXML) checkNumbers(*gameXML);
  buildGame(gameXML);
  pOptionsBar = pContent.pSceneItem.pDisplayGroup.attach<OptionsBar>();
  // Comes after buildGame, so that the bar lies above the game's pictures.
  pOptionsBar->init().toFront();
}

void WholeScene::enter() {
  if (!pSceneXML) return;
  pContent.enter();
  startGame();
}

void WholeScene::overlayEnded(const std::string& name) {
  // Other overlays, and a popup that leaves gContinue at another value, start no new round.
  if (name == scenes::kGamePopup && gContinue == false) playAgain();
}

void WholeScene::showGamePopup() { gScenes->showOverlay(scenes::kGamePopup, kPopupFade); }

ImageItem& WholeScene::addImage(XmlNode& xml, const std::string& id, Vec2 centre) {
  ImageItem& image = buildItem<ImageItem>(layerGroup(), xml, assetsFolder());
  image.pId = id;
  image.pDisplayGroup.setPosition(centre);
  return image;
}

void WholeScene::onDestroy() {
  pContent.pTriggersManager.disableTriggers();
  gAudio->stopAll();
  // The app's own tunes, and whatever a later scene has put under the same ids, stay.
  pContent.releaseSounds();
}
