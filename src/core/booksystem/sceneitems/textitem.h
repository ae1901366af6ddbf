#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/sceneitems/sceneitem.h"

/// A short story in pages, each with an optional icon, title, paragraph and spoken line.
class TextItem final : public SceneItem {
 public:
  struct TextPage {
    Group* displayGroup;
    /// The id of its spoken line.
    std::optional<std::string> voiceoff;
  };

  TextItem() : SceneItem("textitem") {}

  /// Each fades to the neighbouring page and reads it aloud. False when there is no such page.
  bool nextParagraph() { return turnTo(pCurrentPage + 1); }
  bool previousParagraph() { return pCurrentPage > 0 && turnTo(pCurrentPage - 1); }
  /// Shows the first page at once, and reads it aloud.
  void reset();

  std::vector<TextPage> pPages;
  /// An index of `pPages`.
  std::size_t pCurrentPage = 0;

 private:
  void onBuild(const XmlNode& xml) override;
  void createPage(const XmlNode& xml);
  bool turnTo(std::size_t page);
  void showFirstPage();
  void speak() const;
};
