#pragma once

#include <string>

#include "core/booksystem/scenes/bookscene.h"
#include "support/test.h"

/// A test on a small book of its own, with the id "test". In its folder are "dot.png", and the
/// sounds "a.wav", "b.wav" and "c.wav" of 500 ms, which every `scene` preloads as a, b and c.
class BookTest : public AppTest {
 protected:
  struct SceneParts {
    std::string id = "one";
    std::string attributes;
    /// Of the first layer.
    std::string items;
    std::string moreLayers;
    /// Further children of the scene, such as pages and sequences.
    std::string children;
  };

  BookTest();

  static std::string scene(const SceneParts& parts);
  /// A picture of 100 x 100 in the middle of the design area, unless `attributes` move it.
  static std::string dot(const std::string& id, const std::string& attributes = "",
                         const std::string& children = "");

  /// Writes a book of those scenes, and opens the scene "one".
  void openBook(const std::string& scenes);
  void openScene(const SceneParts& parts) { openBook(scene(parts)); }

  BookScene& bookScene() const;
  template <class Item = SceneItem>
  Item& item(std::string_view id) const {
    return dynamic_cast<Item&>(anyItem(id));
  }
  Group& group(std::string_view id) const { return anyItem(id).pDisplayGroup; }

  /// Runs the callbacks of an action string at once, as a sequence's task would.
  void run(const std::string& actions) const;

 private:
  SceneItem& anyItem(std::string_view id) const;
};
