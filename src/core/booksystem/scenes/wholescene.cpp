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
  if (!pSceneXML) return;
  buildScene(*pSceneXML);
  pOptionsBar = pSceneItem.pDisplayGroup.attach<OptionsBar>();
  pOptionsBar->init().toFront();
}

void WholeScene::buildScene(XmlNode& xml) {
  const std::string id = xml.attribute("id", "");
  pFolder = gBookManager->pResourcesPath + (id + "/");
  // The scene's group, but no id: its actions reach only the items that they name.
  pSceneItem.build("", xml, pFolder);
  pTriggersManager.addItem(pSceneItem);
  preload(xml);
  if (const auto actions = xml.attribute("actions"))
    pTriggersManager.addActions(pSceneItem, *actions);

  pLayer = &pSceneItem.pDisplayGroup.attach<SceneLayer>();
  if (const XmlNode* layerXML = xml.child("layer")) {
    pLayer->build(*layerXML, assetsFolder(), &pTriggersManager);
    pLayer->pId = id;
  } else {
    traceBadResource("The scene {} has no layer", id);
  }
  XmlNode* gameXML = xml.child(gameElement());
  if (gameXML) checkNumbers(*gameXML);
  buildGame(gameXML);
}

void WholeScene::preload(const XmlNode& xml) {
  for (const XmlNode* sound : xml.listed("preloading", "sound")) {
    const std::string id = sound->attribute("id", "");
    pPreloaded[id] = gSoundManager->preload(id, pFolder + ("sound/" + sound->value().value_or("")));
  }
  // The spoken instruction, in the voice language, as book scenes have it.
  for (const XmlNode* speech : xml.listed("preloading", "speech")) {
    const std::string id = speech->attribute("id", "");
    pPreloaded[id] =
        gSoundManager->preload(id, gBookManager->speechFile(speech->value().value_or("")));
  }
}

void WholeScene::enter() {
  if (!pSceneXML) return;
  pTriggersManager.enableTriggers();
  pSceneItem.pDisplayGroup.dispatch({"enterScene"});
  startGame();
}

void WholeScene::overlayEnded(const std::string& name) {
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
  pTriggersManager.disableTriggers();
  gAudio->stopAll();
  // The app's own tunes, and whatever a later scene has put under the same ids, stay.
  for (const auto& [id, sound] : pPreloaded) {
    if (gSoundManager->getHandlerById(id) == sound) gSoundManager->release(id);
  }
}
