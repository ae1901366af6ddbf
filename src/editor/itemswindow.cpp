/*
 * Builds one row for each layer, item and group child, and turns taps on the rows into selection,
 * locking and hiding. `build` walks the layers, `createItemRows` descends into groups, and both
 * hand each row to `createItem`, with `pYOffset` as the shared position down the list. Selection
 * goes through the scene, and `selectItem` here only moves the highlight. Locks are kept in the
 * scene's marks, and visibility in the display group of the layer or item itself.
 */
#include "editor/itemswindow.h"

#include "core/booksystem/sceneitems/groupitem.h"
#include "core/booksystem/scenelayer.h"
#include "core/designarea.h"
#include "editor/editorscene.h"
#include "platform/display/shape.h"
#include "platform/display/text.h"

namespace {

constexpr Vec2 kBackgroundSize{224, 743};
constexpr Rect kListArea{-110, -357, 110, 370};
constexpr float kRowWidth = 220;
constexpr float kRowHeight = 24;
constexpr float kLayerIndent = 3;
// The layer's indent plus its icon, 3 + 24, so that items begin where the layer's label does.
constexpr float kItemIndent = 27;
constexpr float kIconWidth = 24;
constexpr Vec2 kToggleSize{27, 24};
constexpr float kVisibilityX = 183;
constexpr float kLockX = 210;

}  // namespace

void ItemsWindow::build() {
  placeFromRight({150, visibleArea().height() / 2});
  addBackground("resource/editor/itemswindowbg.png", kBackgroundSize);
  pScrollView = &pDisplayGroup.attach<ScrollView>(
      ScrollViewOptions{.area = kListArea, .paddingBefore = 0, .paddingAfter = kRowHeight});
  // The list takes the touches that scroll it, and with them their taps: where no row lies, it is
  // the window's background.
  pScrollView->pDisplayGroup.onTap(pScope, [this] { onBackgroundTap(); });

  // Rows are placed by their middle, so the first starts half a row down and covers 0 to 24.
  pYOffset = 12;
  for (SceneLayer* layer : pEditorScene.getLayers()) {
    createItem(pYOffset, kLayerIndent, *layer, nullptr, true, layer->pId);
    pYOffset += kRowHeight;
    for (const Handle<SceneItem>& item : layer->pItems) {
      // Items inside a group are skipped here, because `createItemRows` lists them below their
      // group; otherwise they would appear twice.
      if (!item || item->pParentItem) continue;
      createItemRows(*item, kItemIndent);
      pYOffset += kRowHeight;
    }
  }
}

// Leaves `pYOffset` on the last row it wrote, and the caller steps on to the next. A group at 36
// with two plain children fills 36, 60 and 84, and `build` then moves to 108.
void ItemsWindow::createItemRows(SceneItem& item, float indent) {
  auto* group = dynamic_cast<GroupItem*>(&item);
  // An item without an id still needs a row that says what it is.
  const std::string label = item.pId.empty() ? "(" + std::string(item.pType) + ")" : item.pId;
  createItem(pYOffset, indent, item, &item, group != nullptr, label);
  if (!group) return;
  for (const Handle<SceneItem>& child : group->pChildren) {
    if (!child) continue;
    pYOffset += kRowHeight;
    createItemRows(*child, indent + kRowHeight);
  }
}

void ItemsWindow::createItem(float y, float indent, Component& thing, SceneItem* item,
                             bool isFolder, const std::string& label) {
  Group& list = pScrollView->content();
  const std::size_t index = pItemButtons.size();
  pItemButtons.push_back(Row{.thing = &thing, .item = item});
  Row& row = pItemButtons.back();
  // Building the list unlocks everything in it, which agrees with the locked mark that starts
  // hidden below.
  if (item) {
    pEditorScene.marks(*item).isLocked = false;
  } else if (auto* layer = dynamic_cast<SceneLayer*>(&thing)) {
    pEditorScene.marks(*layer).isLocked = false;
  }

  auto& highlight =
      list.add<Rectangle>(Rect{0, y - kRowHeight / 2 + 0.5f, kRowWidth, y + kRowHeight / 2 - 0.5f},
                          Color{0.55f, 0.7f, 1});
  highlight.alpha = 0;
  // At alpha 0 the highlight can't be seen, yet it is what receives the row's taps, so it must be
  // hit all the same.
  highlight.hitWhenUnseen = true;
  row.highlight = &highlight;
  // A layer can't be selected. Its row still takes the tap and does nothing, so that the tap
  // doesn't reach the list behind it and clear the selection.
  if (item)
    highlight.onTap(pScope, [this, item] { pEditorScene.selectItem(item); });
  else
    highlight.onTap(pScope, [] {});

  float labelLeft = indent;
  if (isFolder) {
    const bool isLayer = item == nullptr;
    const Vec2 size = isLayer ? Vec2{20, 16} : Vec2{21, 14};
    auto& icon = list.add<Image>(
        Path(isLayer ? "resource/editor/layericon.png" : "resource/editor/folder.png"), size);
    icon.setPosition({indent + size.x / 2, y});
    labelLeft += kIconWidth;
  }
  auto& text = list.add<Text>(label, TextStyle{.size = 11, .color = EditorStyle::kInk});
  text.anchor = {0, 0.5f};
  text.setPosition({labelLeft, y - 1});

  auto& visible = list.add<Image>(Path("resource/editor/visiblebutton.png"), kToggleSize);
  visible.setPosition({kVisibilityX, y});
  auto& visibleMark = list.add<Image>(Path("resource/editor/visiblebutton_sel.png"), kToggleSize);
  visibleMark.setPosition(visible.position());
  visibleMark.visible = thing.pDisplayGroup.visible;
  row.visibleMark = &visibleMark;
  // The mark lies over the plain button and comes and goes with the state, so both need the
  // handler: the tap lands on whichever is on top. The row is looked up by its index when tapped.
  visible.onTap(pScope, [this, index] { onTapVisibilityButton(pItemButtons[index]); });
  visibleMark.onTap(pScope, [this, index] { onTapVisibilityButton(pItemButtons[index]); });

  auto& lock = list.add<Image>(Path("resource/editor/lockbutton.png"), kToggleSize);
  lock.setPosition({kLockX, y});
  auto& lockedMark = list.add<Image>(Path("resource/editor/lockbutton_sel.png"), kToggleSize);
  lockedMark.setPosition(lock.position());
  lockedMark.visible = false;
  row.lockedMark = &lockedMark;
  lock.onTap(pScope, [this, index] { onTapLockButton(pItemButtons[index]); });
  lockedMark.onTap(pScope, [this, index] { onTapLockButton(pItemButtons[index]); });

  list.add<Rectangle>(Rect{0, y + kRowHeight / 2 - 1, kRowWidth, y + kRowHeight / 2},
                      EditorStyle::kRowLine);
}

void ItemsWindow::selectItem(SceneItem* item) {
  for (Row& row : pItemButtons) {
    if (row.highlight) row.highlight->alpha = 0;
  }
  // Null has to stop here: layer rows have a null item too, so the search below would light the
  // first layer.
  if (!item) return;
  for (Row& row : pItemButtons) {
    if (row.item == item) {
      if (row.highlight) row.highlight->alpha = 0.5f;
      return;
    }
  }
}

void ItemsWindow::toggleVisibility(bool shown) {
  pDisplayGroup.visible = shown;
  if (shown) pDisplayGroup.toFront();
}

void ItemsWindow::onBackgroundTap() { pEditorScene.selectItem(nullptr); }

void ItemsWindow::onTapLockButton(Row& row) {
  if (!row.thing) return;
  // Only layers are listed without an item, which is what makes the cast to a layer valid.
  EditorMarks& marks = row.item ? pEditorScene.marks(*row.item)
                                : pEditorScene.marks(static_cast<SceneLayer&>(*row.thing));
  marks.isLocked = !marks.isLocked;
  row.lockedMark->visible = marks.isLocked;
  // An item that becomes locked can't stay selected, so the selection is cleared.
  if (marks.isLocked && row.item && pEditorScene.getSelectedItem() == row.item) {
    pEditorScene.selectItem(nullptr);
  }
}

void ItemsWindow::onTapVisibilityButton(Row& row) {
  // The row's layer or item may be gone by now, and a locked one keeps its visibility as it is.
  if (!row.thing || pEditorScene.isLocked(*row.thing)) return;
  Group& group = row.thing->pDisplayGroup;
  group.visible = !group.visible;
  row.visibleMark->visible = group.visible;
}
