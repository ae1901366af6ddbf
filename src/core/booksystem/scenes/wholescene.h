#pragma once

#include <memory>
#include <string>

#include "core/booksystem/optionsbar.h"
#include "core/booksystem/scenecontent.h"
#include "core/booksystem/sceneitems/imageitem.h"
#include "platform/scene/scene.h"

/// A game that takes a whole book scene: one layer, actions of its own, the sounds that it
/// preloads, the options bar on top, and the game popup when a game is won. Opened with
/// `BookSceneParams`, it reports nothing to the games' progress. A game plays its effects, such as
/// "flip", "snap" or "drop", only when the scene preloads them.
class WholeScene : public Scene {
 public:
  void create(const SceneParams& params) final;
  void enter() final;
  void overlayEnded(const std::string& name) final;

  TriggersManager& getTriggersManager() { return pContent.pTriggersManager; }

 protected:
  /// Builds the frame from the scene element, and gives the game its own element, which may be
  /// missing.
  virtual void buildGame(XmlNode* gameXML) = 0;
  virtual void startGame() = 0;
  /// What the popup's "again" does.
  virtual void playAgain() { startGame(); }
  /// The name of the game's own element.
  virtual const char* gameElement() const = 0;

  /// Celebrates, and offers to play again.
  void showGamePopup();
  /// A picture of the game, built from an image item element and placed by its centre in the
  /// layer's group. Its files lie in the scene's "assets/".
  ImageItem& addImage(XmlNode& xml, const std::string& id, Vec2 centre);

  /// The element, or an empty one that stands in for it when the layout lacks it.
  XmlNode& orEmpty(XmlNode* xml) const { return xml ? *xml : *pEmpty; }

  /// Into which the game puts its own pictures, in the coordinates of the design area.
  Group& layerGroup() { return pContent.pLayers.front()->pDisplayGroup; }
  const Path& assetsFolder() const { return pContent.layerFolder(); }

 private:
  void onDestroy() override;
  /// Leaving it releases the sounds that it preloaded, and nothing that others keep.
  SceneContent pContent{pScope, pDisplayGroup};
  Handle<OptionsBar> pOptionsBar;
  std::shared_ptr<XmlNode> pSceneXML;
  std::shared_ptr<XmlNode> pEmpty = XmlNode::newNode("item");
};
