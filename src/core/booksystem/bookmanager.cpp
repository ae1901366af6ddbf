/*
 * Keeps one book open as an XML tree, with a list of its scenes whose entries point into that same
 * tree, so edits made through either are what gets saved. Loading fills both, and whoever replaces
 * the tree must rebuild the list. Moving about works on an index into the list, and every scene is
 * opened by `openScene` through the loading scene. Saving writes to the documents directory under
 * the book's own folder name, which is where `loadBook` looks for an author's copy.
 */
#include "core/booksystem/bookmanager.h"

#include <fmt/chrono.h>

#include "core/booksystem/codeanimationsmanager.h"
#include "core/booksystem/config.h"
#include "core/booksystem/soundmanager.h"
#include "core/navigation.h"
#include "core/purchases/library.h"
#include "platform/audio/audio.h"
#include "platform/system/trace.h"
#include "platform/widgets/alert.h"
#include "util/localize.h"
#include "util/xmlparser.h"

BookManager* gBookManager = nullptr;

namespace {

/// Copies rather than renames, so that there is a whole book under its own name at every moment.
/// The first save keeps the book as it came, from wherever it was read.
Outcome makeBackup(const Path& book, const Path& original) {
  auto bytes = gFiles->read(book);
  if (!bytes) bytes = gFiles->read(original);
  if (!bytes) return {book.name + ": no such file"};
  // Of two saves in one second, the later takes the next second's name.
  for (std::time_t time = std::time(nullptr);; ++time) {
    // The fields run from year to second in fixed widths, so sorting the backups by name also
    // sorts them by time.
    const Path backup =
        book.folder() + fmt::format("backup_{:%Y%m%d_%Hh%Mm%Ss}.xml", fmt::localtime(time));
    if (!gFiles->exists(backup)) return gFiles->write(backup, *bytes);
  }
}

std::vector<BookManager::SceneEntry> scenesOf(const XmlNode& book) {
  std::vector<BookManager::SceneEntry> scenes;
  for (XmlNode* scene : book.listed("scenes", "scene")) {
    // The entry shares ownership of the node, so a scene that was handed its XML keeps it even
    // after another book is loaded.
    scenes.push_back(
        {scene->attribute("id", ""), scene->attribute("type", ""), scene->shared_from_this()});
  }
  return scenes;
}

}  // namespace

// Everything is reset first, the current scene included, so `gotoNextScene` then starts at the
// first scene. The arguments must not refer to this manager's own members, because they are read
// after the reset.
void BookManager::loadFromFile(const std::string& fileName, const Path& folder) {
  *this = {};
  pResourcesPath = folder;
  pBookXML = XmlParser::loadElement(folder + fileName, "book");
  if (!pBookXML) return trace("[Book Manager] - Error: Book file doesn't exist: {}", fileName);
  pId = pBookXML->attribute("id", "");
  pScenes = scenesOf(*pBookXML);
}

void BookManager::loadBook(const std::string& bookId) {
  const std::string folder = "books/" + bookId + "/";
  loadFromFile(kFileName, {folder, gLibrary->getItemDirectory(bookId)});
  // An author goes on from the book as last saved; its pictures and sounds stay the pack's.
  if (!gConfig->pEditingMode) return;
  // One that cannot be read is set aside, where no save buries it, and the author is told where.
  std::optional<Path> aside;
  // With neither a readable copy nor one set aside, the shipped book loaded above stays open.
  if (auto saved = XmlParser::loadSavedElement(inDocuments(folder + kFileName), "book", &aside)) {
    pBookXML = std::move(saved);
    // The old entries still point into the shipped tree; without this, scenes would open from
    // there and edits to them would miss the save.
    pScenes = scenesOf(*pBookXML);
  } else if (aside) {
    trace("[Book Manager] - Error: The saved copy of {} cannot be read; it is kept as {}", bookId,
          aside->name);
    showAlert({"Saved book not read",
               fmt::format("The saved copy of this book could not be read, so the book opens as "
                           "it was shipped. That copy is kept where no save touches it:\n{}",
                           gFiles->locate(*aside).value_or(aside->name)),
               {"Ok"}});
  }
}

Outcome BookManager::saveBookToFile() const {
  if (!pBookXML) return {"no book is open"};
  // Only the name of the folder is taken over, so a book read from a pack is saved under documents
  // and the pack's file is left as it is.
  const Path folder = inDocuments(pResourcesPath.name);
  if (Outcome made = gFiles->makeFolder(folder); !made) return made;
  // A failed backup is only traced and the book is still written, whereas a folder that cannot be
  // made ends the save with its error.
  if (const Outcome backup = makeBackup(folder + kFileName, pResourcesPath + kFileName); !backup) {
    trace("Impossible to make backup {}", *backup.error);
  }
  return XmlParser::saveXMLToFile(*pBookXML, folder + kFileName);
}

void BookManager::gotoScene(const std::string& sceneId, bool forcePlayer) {
  const SceneEntry* scene = getSceneById(sceneId);
  if (!scene) return trace("[Book Manager] - Error: Scene not found: {}", sceneId);
  // The entry lies inside `pScenes`, so the distance from its start is the scene's index.
  openScene(scene - pScenes.data(), forcePlayer);
}

void BookManager::openScene(std::size_t index, bool forcePlayer) {
  pCurrentScene = index;
  pSceneId = pScenes[index].id;
  gScenes->gotoScene(scenes::kLoading, kBookFade, BookSceneParams{pScenes[index].XML, forcePlayer});
}

bool BookManager::gotoNextScene() {
  // With no scene open this gives 0, the first. In a book of five, the last scene has index 4, so
  // next is 5 and the method returns true before any sound is stopped.
  const std::size_t next = pCurrentScene ? *pCurrentScene + 1 : 0;
  if (next >= pScenes.size()) return true;
  gCodeAnimationsManager->destroy();
  gSoundManager->stopMusic();
  gSoundManager->stopAmbience();
  openScene(next);
  return false;
}

bool BookManager::gotoPreviousScene() {
  // Having no scene open counts as being at the first one, so both return true, and the
  // subtraction below cannot go under 0.
  if (pCurrentScene.value_or(0) == 0) return true;
  openScene(*pCurrentScene - 1);
  return false;
}

void BookManager::startReading() {
  // Forgets the position, so a later `gotoNextScene` begins the book again, while the book itself
  // stays loaded.
  pCurrentScene.reset();
  gAudio->stopAll();
  gotoBookMenu(gBackTo.bookId, kBookFade);
}

const BookManager::SceneEntry* BookManager::getSceneById(std::string_view id) const {
  const auto found = std::ranges::find(pScenes, id, &SceneEntry::id);
  return found == pScenes.end() ? nullptr : &*found;
}

// The pointer leads into `pScenes`, so it must not be kept across a load.
const BookManager::SceneEntry* BookManager::getCurrentScene() const {
  return pCurrentScene ? &pScenes[*pCurrentScene] : nullptr;
}

std::optional<std::string> BookManager::getCurrentSceneName() const {
  return pCurrentScene ? std::optional(getCurrentScene()->id) : std::nullopt;
}

bool BookManager::isCurrentSceneBrowsable() const {
  return pCurrentScene && getCurrentScene()->XML->flag("browse");
}

std::vector<std::string> BookManager::getScenesId() const {
  std::vector<std::string> ids;
  for (const SceneEntry& scene : pScenes) ids.push_back(scene.id);
  return ids;
}

std::string BookManager::getAuthor() const {
  return pBookXML ? pBookXML->childValue("author").value_or("") : "";
}

// Gives an empty string alike for no open book, a missing element and a missing translation, so
// callers need no check of their own.
std::string BookManager::translated(std::string_view element) const {
  const XmlNode* node = pBookXML ? pBookXML->child(element) : nullptr;
  return node ? _->getTranslationFromXML(*node).value_or("") : "";
}

// With the voice language "en", the name "a.mp3" becomes "speech/en/a.mp3" inside the book's
// folder.
Path BookManager::speechFile(std::string_view name) const {
  return pResourcesPath + "speech/" + gConfig->getVoiceLanguage() + "/" + name;
}
