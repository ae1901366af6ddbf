/*
 * Writes a small book into the test's resources and opens it, so that book code runs on XML that
 * the test itself spells out. The strings from scene and dot are pasted in unescaped, so they must
 * already be valid XML. openBook has to come before item, group or run, which all work on the open
 * scene.
 */
#include "support/testbook.h"

#include "platform/scene/scenemanager.h"

BookTest::BookTest() {
  addPicture("books/test/dot.png");
  for (const std::string name : {"a", "b", "c"}) addSound("books/test/" + name + ".wav", 500);
}

std::string BookTest::scene(const SceneParts& parts) {
  return fmt::format(R"(<scene id="{}" type="bookscene" {}>
    <preloading><sound id="a">a.wav</sound><sound id="b">b.wav</sound><sound id="c">c.wav</sound></preloading>
    <layers><layer>{}</layer>{}</layers>{}</scene>)",
                     parts.id, parts.attributes, parts.items, parts.moreLayers, parts.children);
}

std::string BookTest::dot(const std::string& id, const std::string& attributes,
                          const std::string& children) {
  return fmt::format(
      R"(<item type="image" id="{}" left="666" top="480" width="100" height="100" {}><file>dot.png</file>{}</item>)",
      id, attributes, children);
}

void BookTest::openBook(const std::string& scenes) {
  addResource("books/test/scenes.xml", R"(<book id="test"><scenes>)" + scenes + "</scenes></book>");
  open("test/one");
}

// The cast to a reference throws std::bad_cast if the open scene is of another type.
BookScene& BookTest::bookScene() const { return dynamic_cast<BookScene&>(*gScenes->scene()); }

// Throws rather than returning null, so a mistyped id ends the test with its name.
SceneItem& BookTest::anyItem(std::string_view id) const {
  SceneItem* found = bookScene().getTriggersManager().getItemById(id);
  if (!found) throw std::invalid_argument("there is no item " + std::string(id));
  return *found;
}

void BookTest::run(const std::string& actions) const {
  for (const auto& action : parseActions(nullptr, actions)) {
    bookScene().getTriggersManager().processEvent({}, *action);
  }
}
