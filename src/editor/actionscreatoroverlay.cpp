/*
 * Builds a three-column dialog in which a choice rebuilds whatever depends on it: an item row
 * fills the list of actions, and an action row fills the parameter editors. Opening replays the
 * stored record through the same choosing methods that taps use, so both leave the same state
 * behind. pAffected and pCallback carry the choice from step to step, and choosing an item clears
 * the callback. OK turns the editors into strings, writes them into the shared record and has the
 * parent window save it. Leaving otherwise goes through exit, and pClosed keeps the two endings
 * apart.
 */
#include "editor/actionscreatoroverlay.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/sceneitems/animationitem.h"
#include "core/booksystem/sceneitems/groupitem.h"
#include "core/booksystem/scenelayer.h"
#include "core/booksystem/soundmanager.h"
#include "editor/editorscene.h"
#include "editor/editorstyle.h"
#include "editor/lib/editortext.h"
#include "platform/display/image.h"
#include "platform/display/shape.h"
#include "platform/display/stage.h"
#include "platform/display/text.h"
#include "platform/scene/scenemanager.h"
#include "platform/system/trace.h"
#include "platform/widgets/alert.h"
#include "platform/widgets/pushbutton.h"

namespace {

// Places, from the middle of the screen.
constexpr Vec2 kPanelSize{582, 385};
constexpr Vec2 kOkButtonAt{0, 165};
constexpr Vec2 kOkButtonSize{76, 40};
// Left, top, right and bottom from the panel's middle. The width of 160 holds a row of 158 with
// one unit free on either side.
constexpr Rect kItemsListArea{-277, -163, -117, 139};
constexpr Rect kActionsListArea{-105, -163, 55, 139};
constexpr Vec2 kParamsAreaAt{70, -150};

constexpr float kFirstRow = 12;
// One more than the row's height, so neighbouring boxes stay one unit apart.
constexpr float kRowPitch = 24;
constexpr Vec2 kRowSize{158, 23};
constexpr float kOuterIndent = 3;
constexpr float kItemIndent = 27;
/// How far a group's children stand right of it, and the id right of an icon.
constexpr float kIndentStep = 24;
/// How far down the list a row chosen by id may lie before the list jumps to it.
constexpr float kDeepestShownRow = 260;

constexpr float kLinePitch = 30;
constexpr float kEditorLeft = 92;
constexpr float kLabelGap = 4;
constexpr std::size_t kMaxNumberChars = 6;
constexpr float kNoParamsWidth = 150;

constexpr float kFontSize = 11;
using EditorStyle::kChosen;
using EditorStyle::kRowLine;
constexpr Color kInk = kBlack;
constexpr Color kMuted = Color::hex(0x8a8f9c);

constexpr char kPanelPicture[] = "resource/editor/actionscreatorbg.jpg";
constexpr char kLayerIcon[] = "resource/editor/layericon.png";
constexpr Vec2 kLayerIconSize{20, 16};
constexpr char kFolderIcon[] = "resource/editor/folder.png";
constexpr Vec2 kFolderIconSize{21, 14};

constexpr const char* kDirections[] = {"right", "left", "top", "bottom"};

Rect moved(const Rect& rect, Vec2 by) { return Rect::at(rect.topLeft() + by, rect.size()); }

void alert(const std::string& title, const std::string& message) {
  showAlert({.title = title, .message = message, .buttons = {"Ok"}});
}

}  // namespace

void ActionsCreatorOverlay::create(const SceneParams& params) {
  pParams = params.as<ActionsCreatorParams>();
  // onOkButton writes through this pointer without testing it, so there has to be a record even
  // when none was given.
  if (!pParams.action) pParams.action = std::make_shared<TriggerAction>();
  // A copy, because OK overwrites the shared record while paramsToWrite still needs the values it
  // came with.
  pStored = *pParams.action;
  const Rect screen = gStage->contentArea();
  pCenter = screen.center();

  auto& veil = pDisplayGroup.add<Rectangle>(screen, kBlack);
  veil.alpha = 0.8f;
  veil.swallowInput();
  veil.onTap(pScope, [] { gScenes->hideOverlay(); });

  auto& panel = pDisplayGroup.add<Image>(Path(kPanelPicture), kPanelSize);
  panel.setPosition(pCenter);
  // Keeps a tap on a bare part of the panel from reaching the veil behind it, which would close
  // the dialog.
  panel.swallowInput();

  auto& ok = pDisplayGroup.attach<PushButton>(
      PushButtonOptions{.size = kOkButtonSize,
                        .center = pCenter + kOkButtonAt,
                        .picture = Path("resource/editor/okbutton.png"),
                        .pressedPicture = Path("resource/editor/okbutton_tap.png")});
  pScope.listen(ok.clicks(), [this] { onOkButton(); });

  pItemsList = &pDisplayGroup.attach<ScrollView>(
      ScrollViewOptions{.area = moved(kItemsListArea, pCenter), .paddingAfter = kFirstRow});
  pActionsList = &pDisplayGroup.attach<ScrollView>(
      ScrollViewOptions{.area = moved(kActionsListArea, pCenter), .paddingAfter = kFirstRow});
  pParamsArea = &pDisplayGroup.add<Group>();
  pParamsArea->setPosition(pCenter + kParamsAreaAt);

  // The rows must exist before the stored choice can be looked up. Each step below depends on the
  // one before, and the first that finds nothing leaves the dialog open at that point for the
  // author to go on by hand.
  updateAffectedItemsList(pParams.layers);
  if (pStored.affected.empty()) return;
  selectAffectedItem(pStored.affected.front());
  // pAffected is still null here when no row carries the stored id, for instance because the item
  // has since been renamed.
  if (!pAffected || pStored.callback.empty()) return;
  selectAction(pStored.callback);
  // Choosing the item reset pCallback, so it is empty here exactly when the item's type does not
  // offer the stored action.
  if (!pCallback) return;
  if (!pStored.params.empty()) populateParams(pStored.params);
  // Has to come last, since updateParamsList lowers the flag whenever it rebuilds the editors. It
  // is raised even if populateParams refused the values, so that untouched ones are still written
  // back as they were stored.
  pEditorsShowRecord = true;
}

void ActionsCreatorOverlay::exit() {
  // After OK the window has already been told, and must not be told again.
  if (pClosed) return;
  pClosed = true;
  // However the dialog goes without OK, the record that it was given may be one that was never
  // completed, which the window must not keep.
  if (pParams.parentWindow) pParams.parentWindow->beforeSavingActions();
}

// The affected items.

void ActionsCreatorOverlay::updateAffectedItemsList(const std::vector<SceneLayer*>& layers) {
  Group& list = pItemsList->content();
  pYOffset = kFirstRow;
  for (const std::string_view pseudo : kPseudoItems) {
    ItemRow& row = pItemRows.emplace_back(
        ItemRow{.id = std::string(pseudo), .type = std::string(pseudo), .y = pYOffset});
    row.box = &addRow(list, pYOffset, kOuterIndent, row.id, std::nullopt, kInk);
    // The row is captured by its index, which stays right because rows are only ever added at the
    // end.
    row.box->onTap(pScope, [this, index = pItemRows.size() - 1] {
      chooseAffectedRow(pItemRows[index], false);
    });
    pYOffset += kRowPitch;
  }
  for (const SceneLayer* layer : layers) {
    if (!layer) continue;
    ItemRow& row = pItemRows.emplace_back(
        ItemRow{.id = layer->pId, .type = "layer", .isLayer = true, .y = pYOffset});
    const bool named = !layer->pId.empty();
    row.box = &addRow(list, pYOffset, kOuterIndent, named ? layer->pId : "(layer)",
                      Path(kLayerIcon), named ? kInk : kMuted);
    // A layer is a heading: its tap chooses nothing, and getAffectedItemButtonById passes over it
    // as well.
    row.box->onTap(pScope, [] {});
    pYOffset += kRowPitch;
    for (const Handle<SceneItem>& item : layer->pItems) {
      // Items inside a group are reached through the group in createItem; without the parent test
      // they would be listed twice.
      if (item && !item->pParentItem) createItem(pYOffset, kItemIndent, *item);
    }
  }
}

// Lists the item and then, depth first, whatever its group holds. pYOffset is the shared cursor:
// it moves on by one row for each item, so the next sibling lands below the whole subtree. A group
// at y 108 and x 27 with two plain children puts them at y 132 and 156, both at x 51, and leaves
// the cursor at 180.
void ActionsCreatorOverlay::createItem(float y, float x, SceneItem& item) {
  const auto* group = dynamic_cast<const GroupItem*>(&item);
  ItemRow& row = pItemRows.emplace_back(
      ItemRow{.id = item.pId, .type = std::string(item.pType), .item = &item, .y = y});
  // No action can name an item without an id, so its row only says what it is.
  const bool named = !item.pId.empty();
  row.box = &addRow(pItemsList->content(), y, x, named ? item.pId : "(" + row.type + ")",
                    group ? std::optional(Path(kFolderIcon)) : std::nullopt, named ? kInk : kMuted);
  if (named) {
    row.box->onTap(pScope, [this, index = pItemRows.size() - 1] {
      chooseAffectedRow(pItemRows[index], false);
    });
  } else {
    row.box->onTap(pScope, [] {});
  }
  pYOffset = y + kRowPitch;
  if (!group) return;
  for (const Handle<SceneItem>& child : group->pChildren) {
    if (child) createItem(pYOffset, x + kIndentStep, *child);
  }
}

// Draws one line for either list, centred on y. The box returned is the row's background, which
// takes the taps and shows by its fill whether the row is chosen.
Rectangle& ActionsCreatorOverlay::addRow(Group& list, float y, float x, const std::string& label,
                                         std::optional<Path> icon, Color ink) {
  auto& box = list.add<Rectangle>(Rect::around({kRowSize.x / 2 + 1, y}, kRowSize), kWhite);
  list.add<Rectangle>(Rect{1, y + kRowSize.y / 2 - 1, kRowSize.x + 1, y + kRowSize.y / 2},
                      kRowLine);
  float labelLeft = x;
  if (icon) {
    // The size goes by the picture's name, and whatever is not the layer icon gets the folder's
    // size. A further icon needs its own case here.
    const bool isLayer = icon->name == kLayerIcon;
    const Vec2 size = isLayer ? kLayerIconSize : kFolderIconSize;
    auto& picture = list.add<Image>(*icon, size);
    picture.setPosition({x + size.x / 2, y});
    // A layer's label thus starts at 3 + 24 = 27, in line with the items under it, which are drawn
    // at kItemIndent.
    labelLeft += kIndentStep;
  }
  auto& text = list.add<Text>(label, TextStyle{.size = kFontSize, .color = ink});
  text.anchor = {0, 0.5f};
  text.setPosition({labelLeft, y - 1});
  return box;
}

ActionsCreatorOverlay::ItemRow* ActionsCreatorOverlay::getAffectedItemButtonById(
    std::string_view id) {
  for (ItemRow& row : pItemRows) {
    // The first match wins, and the pseudo-items stand first, so an item that shares an id with
    // one of them is not found by it. Rows without an id are skipped, or an empty id would match
    // them.
    if (!row.isLayer && !row.id.empty() && row.id == id) return &row;
  }
  return nullptr;
}

void ActionsCreatorOverlay::selectAffectedItem(std::string_view id) {
  if (ItemRow* row = getAffectedItemButtonById(id)) chooseAffectedRow(*row, true);
}

void ActionsCreatorOverlay::chooseAffectedRow(ItemRow& row, bool byId) {
  for (ItemRow& other : pItemRows) other.box->fill = kWhite;
  // An action belongs to the type of the item, so the old one cannot outlive a new choice. This
  // must precede updateParamsList, which then only empties the editors.
  pCallback.reset();
  // The pointer stays good because a deque does not move its elements when it grows at the end.
  pAffected = &row;
  row.box->fill = kChosen;
  // Only a choice by id can land out of sight; a tapped row is already visible and should not
  // jump. With the list at position 0, a row at 300 lies below 260, so the list goes to -40 and
  // the row shows at 260.
  if (byId && row.y + pItemsList->position() > kDeepestShownRow) {
    pItemsList->scrollTo(kDeepestShownRow - row.y);
  }
  updateActionsList();
  updateParamsList();
}

// The actions.

void ActionsCreatorOverlay::updateActionsList() {
  if (!pAffected) return;
  pActionsList->content().removeChildren();
  pActionsList->scrollTo(pActionsList->startPosition());
  // These rows point at the boxes just removed from the list, so they have to go with them.
  pActionRows.clear();
  const auto actions = actionsFor(pAffected->type);
  if (actions.empty()) {
    // The actions stay empty and pCallback unset, so OK will refuse until another item is chosen.
    return alert("Ops!", "This version doesn't support actions for item type " + pAffected->type);
  }
  for (const ActionEntry& entry : actions) createActionButton(entry);
}

void ActionsCreatorOverlay::createActionButton(const ActionEntry& entry) {
  // The count is taken before the row is added: the first stands at 12, the second at 36.
  const float y = kFirstRow + kRowPitch * static_cast<float>(pActionRows.size());
  // The id is a view into the vocabulary's static table, not into the row, so pCallback may keep
  // it after the rows are cleared.
  ActionRow& row = pActionRows.emplace_back(ActionRow{.id = entry.id});
  row.box =
      &addRow(pActionsList->content(), y, kOuterIndent, std::string(entry.id), std::nullopt, kInk);
  row.box->onTap(pScope,
                 [this, index = pActionRows.size() - 1] { chooseActionRow(pActionRows[index]); });
}

ActionsCreatorOverlay::ActionRow* ActionsCreatorOverlay::getActionButtonById(std::string_view id) {
  for (ActionRow& row : pActionRows) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

void ActionsCreatorOverlay::selectAction(std::string_view id) {
  if (ActionRow* row = getActionButtonById(id)) chooseActionRow(*row);
}

void ActionsCreatorOverlay::chooseActionRow(ActionRow& row) {
  for (ActionRow& other : pActionRows) other.box->fill = kWhite;
  row.box->fill = kChosen;
  pCallback = row.id;
  updateParamsList();
}

// The parameters.

void ActionsCreatorOverlay::updateParamsList() {
  pParamsArea->removeChildren();
  pParamEditors.clear();
  pParamEntries.clear();
  // Editors built from here on show defaults, which have nothing to do with the stored values;
  // create raises the flag again once it has filled them from the record.
  pEditorsShowRecord = false;
  if (!pAffected || !pCallback) return;
  const std::vector<ParamEntry>* entries = getActionParams(pAffected->type, *pCallback);
  // Null stands for an action without parameters as well as for one that the vocabulary does not
  // know.
  if (!entries) {
    auto& none = pParamsArea->add<Text>(
        "No parameters", TextStyle{.size = kFontSize, .color = kInk, .width = kNoParamsWidth});
    none.anchor = {0, 0};
    return;
  }
  pParamEntries = *entries;
  // Sized before the loop, because the editors are made from the last to the first and each writes
  // to its own index.
  pParamEditors.resize(pParamEntries.size());
  // From the last up, so that each line lies over those below it, and a list that opens covers
  // the editors under it.
  for (std::size_t index = pParamEntries.size(); index-- > 0;) {
    createParameter(pParamEntries[index], index);
  }
}

void ActionsCreatorOverlay::createParameter(const ParamEntry& entry, std::size_t index) {
  const float top = kLinePitch * static_cast<float>(index);
  // A label too long for its place beside the editor goes on to a second line.
  auto& label = pParamsArea->add<Text>(
      std::string(entry.name) + ":",
      TextStyle{.size = kFontSize, .color = kInk, .width = kEditorLeft - kLabelGap});
  label.anchor = {0, 0.5f};
  label.setPosition({0, top + SmartTextField::kSize.y / 2});

  ParamEditor& editor = pParamEditors[index];
  editor.kind = entry.kind;
  // Only the label is shown. The empty editor still holds its place, so that values and entries
  // keep the same index.
  if (entry.kind == ParamKind::None) return;
  if (entry.kind == ParamKind::Number) {
    auto& field = pParamsArea->attach<SmartTextField>(kMaxNumberChars, true, entry.value);
    field.pDisplayGroup.setPosition({kEditorLeft, top});
    pScope.listen(field.edits(), [this, index](EditPhase phase) {
      // Other phases do not count as a change, so a field that was merely entered keeps its stored
      // text to the letter.
      if (phase == EditPhase::Editing) pParamEditors[index].touched = true;
    });
    editor.field = &field;
    return;
  }
  auto& list = pParamsArea->attach<DropDown>(
      DropDown::Options{.values = listValues(entry), .canBeNil = entry.canBeNil});
  // The list is placed by its middle and the field by its corner; half a field's size brings both
  // kinds into the same column.
  list.pDisplayGroup.setPosition(Vec2{kEditorLeft, top} +
                                 Vec2{SmartTextField::kSize.x, SmartTextField::kSize.y} / 2);
  pScope.listen(list.chosen(),
                [this, index](const DropDownValue&) { pParamEditors[index].touched = true; });
  editor.list = &list;
}

// Gathers the choices as the book stands now, so a stored name that has since gone from the book
// is not among them.
std::vector<DropDownValue> ActionsCreatorOverlay::listValues(const ParamEntry& entry) const {
  std::vector<DropDownValue> values;
  const auto addTexts = [&values](const std::vector<std::string>& texts) {
    values.insert(values.end(), texts.begin(), texts.end());
  };
  // Null for a pseudo-item. The cases below then give an empty list, the cast of a null pointer
  // being null too.
  SceneItem* item = pAffected ? pAffected->item.get() : nullptr;
  switch (entry.kind) {
    case ParamKind::None:
    case ParamKind::Number: break;
    // Numbers rather than text, which is why populateParams parses a stored boolean before it sets
    // it.
    case ParamKind::Boolean: values = {0.0, 1.0}; break;
    case ParamKind::AudioFiles: addTexts(gSoundManager->getLoadedSounds()); break;
    case ParamKind::Scenes: addTexts(gBookManager->getScenesId()); break;
    case ParamKind::Sequences:
      if (pParams.editorScene) {
        addTexts(pParams.editorScene->getTriggersManager().pSequencer.getSequencesId());
      }
      break;
    case ParamKind::Transitions:
      if (item) addTexts(getItemTransitionsId(*item));
      break;
    case ParamKind::Animations:
      if (const auto* animation = dynamic_cast<const AnimationItem*>(item)) {
        addTexts(animation->getSequencesName());
      }
      break;
    case ParamKind::Direction:
      for (const char* direction : kDirections) values.emplace_back(std::string(direction));
      break;
  }
  return values;
}

std::vector<std::string> ActionsCreatorOverlay::getItemTransitionsId(const SceneItem& item) const {
  std::vector<std::string> names;
  for (const auto& [name, transition] : item.pTransitions) names.push_back(name);
  return names;
}

void ActionsCreatorOverlay::populateParams(const std::vector<std::string>& params) {
  // More values than editors means that the record does not fit this action, so none is shown.
  // Fewer are fine: the remaining editors keep what they were built with.
  if (params.size() > pParamEditors.size()) {
    trace("Item has different number of parameters than expected");
    return;
  }
  for (std::size_t index = 0; index < params.size(); ++index) {
    const ParamEditor& editor = pParamEditors[index];
    const std::string& value = params[index];
    if (editor.field) {
      // A value left out stays left out, rather than turning into the default.
      value.empty() ? editor.field->clear() : editor.field->setValue(value);
    } else if (editor.list && editor.kind == ParamKind::Boolean) {
      // Text that is not a number leaves the list as it is.
      if (const auto number = fieldNumber(value)) editor.list->setValue(double{*number});
    } else if (editor.list) {
      editor.list->setValue(value);
    }
  }
}

// OK.

ActionsCreatorOverlay::Values ActionsCreatorOverlay::collectValues() const {
  Values values;
  for (const ParamEditor& editor : pParamEditors) {
    std::optional<std::string> value;
    if (editor.field) {
      if (const auto number = editor.field->getValue()) {
        const float* figure = std::get_if<float>(&*number);
        value = figure ? numberText(*figure) : withoutSeparators(std::get<std::string>(*number));
      }
    } else if (editor.list) {
      if (const auto chosen = editor.list->getValue()) {
        const double* figure = std::get_if<double>(&*chosen);
        value = figure ? numberText(static_cast<float>(*figure))
                       : withoutSeparators(std::get<std::string>(*chosen));
      }
    }
    // A list's "nil" choice and an emptied field both mean that no value is given.
    if (value == "nil" || value == "") value.reset();
    values.push_back(std::move(value));
  }
  return values;
}

// Merges the editors with the stored values, position by position. Given stored 5, 7, 3 for an
// action of four parameters, and only the second changed to 9, the result is 5, 9, 3: the fourth
// was never stored, so whatever its editor shows is not written. When the editors no longer show
// the record, their values are all taken, defaults included.
std::vector<std::string> ActionsCreatorOverlay::paramsToWrite(const Values& values) const {
  Values kept = values;
  if (pEditorsShowRecord) {
    const std::vector<std::string>& stored = pStored.params;
    for (std::size_t index = 0; index < kept.size(); ++index) {
      if (pParamEditors[index].touched) continue;
      kept[index] = index < stored.size() ? std::optional(stored[index]) : std::nullopt;
    }
    // Values beyond the action's parameters are not shown, and so cannot have been changed.
    for (std::size_t index = kept.size(); index < stored.size(); ++index) {
      kept.emplace_back(stored[index]);
    }
  }
  while (!kept.empty() && kept.back().value_or("").empty()) kept.pop_back();
  // A value left out before others keeps its place, empty, so that the later ones do not shift.
  std::vector<std::string> params;
  for (const auto& value : kept) params.push_back(value.value_or(""));
  return params;
}

void ActionsCreatorOverlay::onOkButton() {
  // Both refusals come before the first write, so the record is unchanged and the dialog stays
  // open.
  if (!pAffected) return alert("Ops", "No affected item selected.");
  if (!pCallback) return alert("Ops", "No action selected.");
  TriggerAction& action = *pParams.action;
  // The list holds more than the row shows; it changes only when the author chose another item.
  if (pStored.affected.empty() || pStored.affected.front() != pAffected->id) {
    action.affected = {pAffected->id};
  }
  action.callback = std::string(*pCallback);
  action.params = paramsToWrite(collectValues());
  // Set before the overlay is hidden, so that exit does not call the window a second time.
  pClosed = true;
  if (ActionsParent* parent = pParams.parentWindow) {
    // The record has to be complete by now, or this call would drop it along with the unfinished
    // ones. Writing comes next, and the lists are rebuilt last from what remains.
    parent->beforeSavingActions();
    parent->modifyActionsXML();
    parent->afterSavingActions();
  }
  gScenes->hideOverlay();
}
