#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/booksystem/pagesmanager.h"
#include "core/booksystem/scenelayer.h"
#include "core/booksystem/triggersmanager.h"
#include "platform/audio/audio.h"

/// What a scene element of a book becomes: the scene item with its actions, its pages, the sounds
/// that it preloads, its layers and its timed sequences, all joined by one triggers manager. The
/// book scene, the editor and the games that take a whole scene each hold one, so that a scene is
/// built and entered alike wherever it is shown.
class SceneContent {
 public:
  enum class Kind {
    /// Its layers are listed in `<layers>`, and all its files lie in the book's folder.
    Book,
    /// A game that takes the whole scene: its one `<layer>` stands beside the scene's other
    /// elements, its pictures lie in "<scene id>/assets/" of the book's folder and its sounds in
    /// "<scene id>/sound/".
    WholeScene,
  };

  struct Options {
    Kind kind = Kind::Book;
    /// Whether the scene item takes the scene's id. Without it, the scene's actions reach only
    /// the items that they name.
    bool namedItem = true;
  };

  /// The scene item and the pages go into `group`, and all that the triggers start ends with
  /// `owner`.
  SceneContent(Scope& owner, Group& group, TriggersManager::PageTurner turnPage = {});

  /// The kind that the element itself shows: a whole scene has a `<layer>` and no `<layers>`.
  static Kind kindOf(const XmlNode& sceneXML);

  /// Builds the scene element, once, and returns the group that holds the layers, which the
  /// scene's padding moves up and to the left.
  Group& build(XmlNode& sceneXML, const Options& options);
  /// Enables the actions, then sends "enterScene", the first page's "enterPage" and every layer's
  /// "onLoad".
  void enter();
  /// Forgets the sounds that it preloaded, but those that another scene keeps under their ids.
  void releaseSounds();

  /// Where the pictures of the layers lie.
  const Path& layerFolder() const { return pLayerFolder; }

  TriggersManager pTriggersManager;
  SceneItem& pSceneItem;
  PagesManager& pPagesManager;
  std::vector<SceneLayer*> pLayers;

 private:
  void preload(const XmlNode& sceneXML, const Path& soundFolder);

  Path pLayerFolder;
  std::map<std::string, SoundHandle> pPreloaded;
};
