/*
 * Gives the editor's tool windows their shared showing, dragging, fields and default spots.
 * `addBackground` makes its picture the drag handle through `dragBy` and records it as what
 * `frame` measures. Each field from `addField` joins the list that `toggleTextFields` walks, so
 * fields follow the window's own visibility.
 */
#include "editor/editorwindow.h"

#include "core/designarea.h"
#include "platform/input/touchtracker.h"
#include "platform/widgets/alert.h"

void EditorWindow::toggleVisibility(bool shown) {
  pDisplayGroup.visible = shown;
  if (shown) pDisplayGroup.toFront();
  // Comes after the group's flag is set, because `toggleTextFields` reads that flag.
  toggleTextFields(shown);
}

void EditorWindow::toggleTextFields(bool shown) {
  for (const Handle<TextField>& field : pTextFields) {
    if (field) field->pDisplayGroup.visible = shown && pDisplayGroup.visible;
  }
}

Image& EditorWindow::addBackground(const Path& file, Vec2 size) {
  auto& background = pDisplayGroup.add<Image>(file, size);
  dragBy(background);
  background.onTap(pScope, [this] { onBackgroundTap(); });
  pFrame = &background;
  return background;
}

Rect EditorWindow::frame() const {
  return pFrame ? pFrame->contentBounds() : pDisplayGroup.contentBounds();
}

void EditorWindow::dragBy(DisplayObject& handle) {
  trackTouches(
      pScope, handle,
      {.onPress =
           [this](const Touch& touch) {
             pDisplayGroup.toFront();
             // Keeps the touch's offset from the window's position, so the window doesn't jump
             // under the finger. Pressed at (300, 200) with the window at (250, 150), the offset
             // is (50, 50), and a move to (320, 210) puts the window at (270, 160).
             pGrab = touch.position - pDisplayGroup.position();
           },
       .onMove =
           [this](const Touch& touch) { pDisplayGroup.setPosition(touch.position - pGrab); }});
}

TextField& EditorWindow::addField(const TextInputOptions& options) {
  TextField& field = pDisplayGroup.attach<TextField>(options);
  pTextFields.emplace_back(&field);
  return field;
}

Text& EditorWindow::addCaption(const std::string& text, Vec2 at, float size, Align align) {
  auto& caption =
      pDisplayGroup.add<Text>(text, TextStyle{.size = size, .color = EditorStyle::kCaption});
  caption.anchor = {shareOf(align), 0.5f};
  caption.setPosition(at);
  return caption;
}

void EditorWindow::alert(const std::string& title, const std::string& message) {
  showAlert({.title = title, .message = message, .buttons = {"Ok"}});
}

void EditorWindow::placeAt(Vec2 center) {
  pDisplayGroup.setPosition(visibleArea().topLeft() + center);
}

void EditorWindow::placeFromRight(Vec2 center) {
  const Rect visible = visibleArea();
  pDisplayGroup.setPosition({visible.right - center.x, visible.top + center.y});
}
