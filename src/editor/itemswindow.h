#pragma once

#include <deque>

#include "editor/editorwindow.h"
#include "platform/widgets/scrollview.h"

class SceneLayer;

/// The page's layers, items and the children of groups as an indented list, in which the author
/// picks an item, locks it against change, or hides it for the rest of the visit.
class ItemsWindow final : public EditorWindow {
 public:
  using EditorWindow::EditorWindow;

  /// Lists the scene's layers as they are now.
  void build() override;
  void selectItem(SceneItem* item) override;
  /// It has no fields; it shows or hides as a whole.
  void toggleVisibility(bool shown) override;

 private:
  struct Row {
    /// A layer or an item.
    Handle<Component> thing;
    SceneItem* item = nullptr;
    Handle<Rectangle> highlight;
    Handle<Image> lockedMark;
    Handle<Image> visibleMark;
  };

  void onBackgroundTap() override;
  void createItem(float y, float indent, Component& thing, SceneItem* item, bool isFolder,
                  const std::string& label);
  void createItemRows(SceneItem& item, float indent);
  void onTapLockButton(Row& row);
  void onTapVisibilityButton(Row& row);

  ScrollView* pScrollView = nullptr;
  float pYOffset = 12;
  std::deque<Row> pItemButtons;
};
