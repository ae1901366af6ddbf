#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "editor/lib/dropdown.h"
#include "support/testbook.h"

class EditorScene;
class XmlNode;

/// The book editor on the test book, driven as an author drives it: by touch and typing alone.
class EditorTest : public BookTest {
 protected:
  EditorTest();

  EditorScene& editor() const;
  /// Taps a button of the toolbar, such as "savebutton", and waits for what it opens.
  void toolbar(const std::string& button);
  /// Taps the topmost shown text that says exactly this.
  void answer(std::string_view words);

  bool creatorIsOpen() const;
  /// Leaves the actions creator by its veil, so that nothing is written.
  void leaveCreator();
  /// Opens a drop-down list and taps one of its values.
  void choose(DropDown& list, const DropDownValue& value);

  /// The book as the editor last saved it, and an item of any of its scenes.
  std::shared_ptr<XmlNode> savedBook() const;
  std::shared_ptr<XmlNode> savedItem(std::string_view id) const;

  /// Starts the editor anew on a scene of the test book, with the files as they are.
  void restartOn(const std::string& scene = "one");
  /// What a fresh run of the app needs before a book opens, beyond editing mode.
  virtual void prepareRun() {}
};
