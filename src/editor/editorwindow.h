#pragma once

#include <vector>

#include "core/booksystem/sceneitems/sceneitem.h"
#include "editor/editorstyle.h"
#include "platform/display/image.h"
#include "platform/display/text.h"
#include "platform/widgets/textinput.h"

class EditorScene;

/// What every tool window of the editor is built on.
///
/// A window is a component whose group is centred on its content. It reads the page through the
/// editor scene's getters and changes it only through the scene's operations, which record every
/// change in the book at once. The scene makes the windows in one order, each above the last:
///
/// 1. the constructor takes the scene; `build` makes the content and places the window at its
///    default spot, after which the scene hides it and puts it into its view;
/// 2. `addBackground` gives the window the picture that fills it: a touch on it drags the window
///    and brings it to the front, and a tap on it goes no further (`onBackgroundTap` may act);
/// 3. `selectItem` is called after every change of the selection, with null for none, and shows
///    the empty state then;
/// 4. `toggleVisibility` shows or hides the window with its fields, `toggleTextFields` only the
///    fields (the scene hides them while an overlay is up); a hidden window never shows a field;
/// 5. `resetWindow` shows the empty state;
/// 6. texts are fixed English, and messages go through `alert`.
///
/// Fields made with `addField` are the window's text fields in the sense of rule 4.
class EditorWindow : public Component {
 public:
  explicit EditorWindow(EditorScene& editorScene) : pEditorScene(editorScene) {}

  virtual void build() = 0;
  virtual void selectItem(SceneItem* /*item*/) {}
  virtual void toggleVisibility(bool shown);
  virtual void toggleTextFields(bool shown);
  virtual void resetWindow() {}

  bool shown() const { return pDisplayGroup.visible; }
  /// What the window covers of the screen: its background's box, in content coordinates. Parts
  /// that hang out of it only while open, such as a drop-down list's rows, are left out.
  Rect frame() const;

 protected:
  /// The picture that fills the window, centred on it, which drags it.
  Image& addBackground(const Path& file, Vec2 size);
  /// A touch that begins on `handle` drags the window and brings it to the front.
  void dragBy(DisplayObject& handle);
  virtual void onBackgroundTap() {}

  TextField& addField(const TextInputOptions& options);
  /// The name of a field or a column, in the editor's caption style, with its `align` end at `at`
  /// and its middle on `at.y`.
  Text& addCaption(const std::string& text, Vec2 at, float size = EditorStyle::kCaptionSize,
                   Align align = Align::Left);

  /// A message with the one button "Ok".
  void alert(const std::string& title, const std::string& message);

  /// Where a window lies by default: its centre, in content units from the top left corner of
  /// what the side bars of a wide screen leave visible, so that no bar covers it.
  void placeAt(Vec2 center);
  /// The same, with the centre's x measured leftwards from the right edge of what is visible.
  void placeFromRight(Vec2 center);

  EditorScene& pEditorScene;
  std::vector<Handle<TextField>> pTextFields;
  /// The background that `frame` measures; `addBackground` sets it.
  Handle<DisplayObject> pFrame;

 private:
  Vec2 pGrab;
};
