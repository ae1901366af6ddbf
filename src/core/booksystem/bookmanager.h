#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/files.h"
#include "util/xmlnode.h"

/// What the loading scene, and the scene that it leads to, are opened with.
struct BookSceneParams {
  std::shared_ptr<XmlNode> sceneXML;
  /// Plays the scene even in editing mode.
  bool forceNotEdition = false;
};

/// Holds the book that is open, and opens its scenes.
class BookManager {
 public:
  static constexpr char kFileName[] = "scenes.xml";

  struct SceneEntry {
    std::string id;
    std::string type;
    std::shared_ptr<XmlNode> XML;
  };

  /// Opens a book in place of the last. One that cannot be read has no scenes.
  void loadFromFile(const std::string& fileName, const Path& folder);
  /// Opens the book of that id, from wherever the content library says that it lies. In editing
  /// mode, the copy that the author saved, if it can be read; one that cannot is set aside and
  /// the author told so.
  void loadBook(const std::string& bookId);
  /// Writes the book to the documents directory, keeping what was there as a dated backup.
  Outcome saveBookToFile() const;

  /// Goes there through the loading scene. An unknown id gives a trace line and changes nothing.
  void gotoScene(const std::string& sceneId, bool forcePlayer = false);
  /// True when the book ends in that direction, so that nothing was opened.
  bool gotoNextScene();
  bool gotoPreviousScene();
  /// Leaves the book for its menu.
  void startReading();

  /// Null when there is none.
  const SceneEntry* getSceneById(std::string_view id) const;
  const SceneEntry* getCurrentScene() const;
  std::optional<std::string> getCurrentSceneName() const;
  bool isCurrentSceneBrowsable() const;
  std::vector<std::string> getScenesId() const;

  std::string getAuthor() const;
  std::string getTitle() const { return translated("title"); }
  std::string getDescription() const { return translated("description"); }
  std::string getCollection() const { return translated("collection"); }

  /// A spoken line of the book, in the voice language.
  Path speechFile(std::string_view name) const;

  std::string pId;
  /// The `<book>` element, which the editor changes in place.
  std::shared_ptr<XmlNode> pBookXML;
  std::vector<SceneEntry> pScenes;
  /// The id of the scene last opened.
  std::string pSceneId;
  /// The book's folder, which its files are named relative to.
  Path pResourcesPath = inDocuments("");

 private:
  void openScene(std::size_t index, bool forcePlayer = false);
  std::string translated(std::string_view element) const;

  /// An index of `pScenes`.
  std::optional<std::size_t> pCurrentScene;
};

extern BookManager* gBookManager;
