/*
 * Turns a scene's XML element into display objects and actions, then starts them. build goes
 * through the scene item, pages, preloaded sounds, layers and sequences in turn, handing the one
 * triggers manager to those that carry actions. enter follows once build is done, and
 * releaseSounds undoes the preloading. The kind of scene decides the folders and whether one layer
 * or a list of them is built.
 */
#include "core/booksystem/scenecontent.h"

#include <algorithm>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/config.h"
#include "core/booksystem/soundmanager.h"
#include "platform/system/trace.h"

SceneContent::SceneContent(Scope& owner, Group& group, TriggersManager::PageTurner turnPage)
    : pTriggersManager(owner, std::move(turnPage)),
      pSceneItem(group.attach<SceneItem>("scene")),
      pPagesManager(group.attach<PagesManager>()) {}

SceneContent::Kind SceneContent::kindOf(const XmlNode& sceneXML) {
  return !sceneXML.child("layers") && sceneXML.child("layer") ? Kind::WholeScene : Kind::Book;
}

Group& SceneContent::build(XmlNode& sceneXML, const Options& options) {
  const std::string id = sceneXML.attribute("id", "");
  const bool whole = options.kind == Kind::WholeScene;
  const Path& book = gBookManager->pResourcesPath;
  const Path folder = whole ? book + (id + "/") : book;
  // Kept in a member, since layerFolder still hands it out after the build.
  pLayerFolder = whole ? folder + "assets/" : book;

  Group& group = pSceneItem.build(options.namedItem ? id : "", sceneXML, folder);
  pTriggersManager.addItem(pSceneItem);
  if (const auto actions = sceneXML.attribute("actions"))
    pTriggersManager.addActions(pSceneItem, *actions);
  pPagesManager.build(sceneXML.child("pages"), pTriggersManager);
  preload(sceneXML, whole ? folder + "sound/" : book);

  std::vector<XmlNode*> layers = sceneXML.listed("layers", "layer");
  if (whole) {
    // The game's own pictures go into its layer, so it has one even when the element lacks it.
    XmlNode* layer = sceneXML.child("layer");
    if (!layer) traceBadResource("The scene {} has no layer", id);
    pLayers.push_back(&group.attach<SceneLayer>());
    if (layer) pLayers.back()->build(*layer, pLayerFolder, &pTriggersManager);
    // Set after build, so that the scene's id stands whatever the layer's element says.
    pLayers.back()->pId = id;
    // The single layer is already built, so the loop below must find nothing.
    layers.clear();
  }
  for (const XmlNode* layerXML : layers) {
    SceneLayer& layer = *pLayers.emplace_back(&group.attach<SceneLayer>());
    layer.build(*layerXML, pLayerFolder, &pTriggersManager);
    // The option is read here once; a later change of it does not reach a layer already built.
    if (layerXML->flag("istext")) layer.pDisplayGroup.visible = gConfig->getTextOn();
  }
  pTriggersManager.pSequencer.addSequences(sceneXML.child("sequences"));

  const float padding = std::max(sceneXML.number("padding", 0), 0.f);
  // A padding of 40 moves the group 20 to the left and 10 up; a negative one counts as 0.
  if (padding > 0) group.setPosition({-padding / 2, -padding / 4});
  return group;
}

void SceneContent::preload(const XmlNode& sceneXML, const Path& soundFolder) {
  for (const XmlNode* sound : sceneXML.listed("preloading", "sound")) {
    const std::string id = sound->attribute("id", "");
    pPreloaded[id] = gSoundManager->preload(id, soundFolder + sound->value().value_or(""));
  }
  // Spoken lines are in the voice language, from the book's own speech.
  for (const XmlNode* speech : sceneXML.listed("preloading", "speech")) {
    const std::string id = speech->attribute("id", "");
    pPreloaded[id] =
        gSoundManager->preload(id, gBookManager->speechFile(speech->value().value_or("")));
  }
}

void SceneContent::enter() {
  // Comes before the events, so that they find the actions enabled.
  pTriggersManager.enableTriggers();
  pSceneItem.pDisplayGroup.dispatch({"enterScene"});
  if (BookPage* page = pPagesManager.pCurrentPage) PagesManager::dispatchEnterEvent(*page);
  for (SceneLayer* layer : pLayers) layer->dispatchOnLoadEvent();
}

void SceneContent::releaseSounds() {
  for (const auto& [id, sound] : pPreloaded) {
    // The handle is compared as well as the id, since the id may by now stand for a sound that
    // another scene loaded.
    if (gSoundManager->getHandlerById(id) == sound) gSoundManager->release(id);
  }
  pPreloaded.clear();
}
