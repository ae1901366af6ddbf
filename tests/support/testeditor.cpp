/*
 * Drives the book editor through taps on what is shown, then reads the saved XML back to see what
 * was written. The helpers that assert return early only from themselves, so a test goes on after
 * such a failure.
 */
#include "support/testeditor.h"

#include "core/booksystem/config.h"
#include "core/scenenames.h"
#include "editor/editorscene.h"
#include "platform/display/stage.h"
#include "platform/scene/scenemanager.h"
#include "util/xmlparser.h"

// The base constructor has launched the app by now, and no book is open yet, so the first scene
// already opens in editing mode.
EditorTest::EditorTest() { gConfig->pEditingMode = true; }

EditorScene& EditorTest::editor() const { return dynamic_cast<EditorScene&>(*gScenes->scene()); }

void EditorTest::toolbar(const std::string& button) {
  Image* found = image("toolbar/" + button + ".png");
  ASSERT_NE(found, nullptr) << button;
  tap(*found);
  settle();
}

void EditorTest::answer(std::string_view words) {
  const Text* found = shownText(words);
  ASSERT_NE(found, nullptr) << "nothing says " << words;
  tap(*found);
}

bool EditorTest::creatorIsOpen() const {
  return gScenes->overlayName() == scenes::kActionsCreatorOverlay;
}

void EditorTest::leaveCreator() {
  ASSERT_TRUE(creatorIsOpen());
  // Aims 280 units above the centre of the content area, to hit the veil and not the creator's own
  // controls.
  tap(gStage->contentArea().center() - Vec2{0, 280});
  settle();
  EXPECT_FALSE(creatorIsOpen());
}

void EditorTest::choose(DropDown& list, const DropDownValue& value) {
  const auto found = std::ranges::find(list.pValues, value);
  ASSERT_NE(found, list.pValues.end()) << "the list has no " << toText(value);
  // The values open beneath the button, one row each.
  const Vec2 button = list.pDisplayGroup.localToContent({});
  tap(button);
  // The first value has index 0 and lies one row of 20 below the button, so the third is tapped 60
  // below it.
  tap(button + Vec2{0, 20 * static_cast<float>(found - list.pValues.begin() + 1)});
}

std::shared_ptr<XmlNode> EditorTest::savedBook() const {
  return XmlParser::loadElement(inDocuments("books/test/scenes.xml"), "book");
}

// Returns the first item with the id in document order, or null if the book or the item is
// missing. The result shares ownership, so the node outlives the local book.
std::shared_ptr<XmlNode> EditorTest::savedItem(std::string_view id) const {
  const auto book = savedBook();
  if (!book) return nullptr;
  for (const XmlNode* scene : book->listed("scenes", "scene")) {
    for (const XmlNode* layer : scene->listed("layers", "layer")) {
      for (XmlNode* item : layer->children("item")) {
        if (item->attribute("id") == id) return item->shared_from_this();
      }
    }
  }
  return nullptr;
}

void EditorTest::restartOn(const std::string& scene) {
  launch();
  // Set again after launch and before the scene opens, in the same order as in the constructor.
  gConfig->pEditingMode = true;
  prepareRun();
  open("test/" + scene);
}
