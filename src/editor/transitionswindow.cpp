/*
 * Keeps three things in step for the selected item: the row chosen in the list, the item on the
 * page and its element in the book. Given an item, selectItem rebuilds the rows and ends in
 * selectTransition, which makes a row current, puts the item into that state and refreshes the
 * transformation window. Edits of easing, time and delay go to the entry that currentEntry finds,
 * so nothing is stored while the initial state is current. Adding and deleting rebuild the list
 * through selectItem, and a preview ends by selecting the row it played.
 */
#include "editor/transitionswindow.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/scenenames.h"
#include "editor/editorscene.h"
#include "editor/lib/editortext.h"
#include "editor/lib/textfieldinputoverlay.h"
#include "editor/transwindow.h"
#include "platform/scene/scenemanager.h"
#include "platform/widgets/alert.h"
#include "platform/widgets/pushbutton.h"
#include "util/easing.h"

namespace {

constexpr Vec2 kBackgroundSize{385, 290};
using EditorStyle::kChosen;
using EditorStyle::kEdge;
using EditorStyle::kInk;
using EditorStyle::kRowLine;

constexpr std::string_view kNoEasing = "noEasing";
constexpr const char* kInitialState = EditorScene::kInitialState;
constexpr std::size_t kTimingChars = 5;
/// What a new transition starts with.
constexpr Milliseconds kNewTime = 1000;
constexpr Milliseconds kNewDelay = 0;

// The transition list's scroll view, and its rows in the view's own coordinates.
constexpr Rect kListArea = Rect::at({-181, -106}, {157, 214});
constexpr Vec2 kRowSize{157, 20};
constexpr float kRowCenterX = 78.5f;
constexpr float kRowFirstY = 10;
constexpr float kPlayButtonX = 65;
constexpr Vec2 kPlayButtonSize{15, 15};

// The easing list: each row lies 14 units below the last and over its lower part.
constexpr float kEasingX = 32;
constexpr float kEasingTop = -113;
constexpr float kEasingPitch = 14;
constexpr Vec2 kEasingSize{95, 20};

constexpr float kValuesX = 160;
constexpr float kCaptionX = 86;
constexpr float kValuesTop = -104;
constexpr float kValuesPitch = 20;
constexpr Vec2 kFieldSize{50, 18};
constexpr Vec2 kTimeField{156, 17};
constexpr Vec2 kDelayField{156, 37};

std::string whole(float value) { return numberText(std::round(value)); }
std::string oneDecimal(float value) { return numberText(std::round(value * 10.0) / 10); }
std::string orDash(const std::optional<float>& value, std::string (*format)(float)) {
  return value ? format(*value) : "-";
}

/// The display scale of a recorded one: a scale of 0 would leave the item nothing to draw or tap.
float displayScale(float scale) { return scale + EditorScene::kLeastScale; }
/// The recorded scale of a displayed one, without the nudge above.
float recordedScale(float scale) { return static_cast<float>(std::round(scale * 1e4) / 1e4); }

// Ignores case, so that InitialState is refused as well as initialstate. Only the typed name is
// lowered, so kInitialState itself must be all lowercase; a longer name such as initialstate2
// differs in length and passes.
bool isInitialStateName(std::string_view name) {
  constexpr std::string_view reserved = kInitialState;
  return std::ranges::equal(name, reserved, [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

}  // namespace

void TransitionsWindow::build() {
  placeFromRight({470, 420});
  addBackground("resource/editor/transitionswindowbg.png", kBackgroundSize);

  const auto caption = [this](const std::string& text, Vec2 at,
                              float size = EditorStyle::kCaptionSize) {
    addCaption(text, at, size);
  };
  caption("States", {kListArea.left + 2, kListArea.top - 9}, 10);
  caption("Easing", {kEasingX - kEasingSize.x / 2 + 2, kListArea.top - 9}, 10);

  // showInitialState and showEntry fill the texts by position, so this order has to match their
  // values arrays, and its length that of pValueTexts.
  constexpr const char* kValueNames[] = {"x", "y", "scale x", "scale y", "rotation", "alpha"};
  for (std::size_t row = 0; row < pValueTexts.size(); ++row) {
    const float y = kValuesTop + kValuesPitch * static_cast<float>(row);
    caption(kValueNames[row], {kCaptionX, y});
    auto& value = pDisplayGroup.add<Text>(
        "0", TextStyle{.size = 11, .color = kInk, .align = Align::Right, .width = 30});
    value.setPosition({kValuesX, y});
    pValueTexts[row] = &value;
  }

  caption("time", {kCaptionX, kTimeField.y});
  caption("delay", {kCaptionX, kDelayField.y});
  caption("in milliseconds", {kCaptionX, kDelayField.y + 19}, 10);
  const auto field = [this](Vec2 at, Timing timing) {
    TextField& made = addField({.size = kFieldSize,
                                .center = at,
                                .fontSize = 11,
                                .align = Align::Right,
                                .color = kInk,
                                .placeholder = "0"});
    pScope.listen(made.edits(),
                  [this, timing](EditPhase phase) { onChangeTextField(timing, phase); });
    return &made;
  };
  pTimeFieldText = field(kTimeField, Timing::Time);
  pDelayFieldText = field(kDelayField, Timing::Delay);

  // Holds views, which go on into pFunctionButtons and the tap handlers. The vector ends with
  // build, but the characters of the curve names have to live as long as the window.
  std::vector<std::string_view> easings{kNoEasing};
  for (const easing::NamedCurve& curve : easing::all()) easings.push_back(curve.name);
  for (std::size_t i = 1; i <= easings.size(); ++i) {
    const std::string_view name = easings[i - 1];
    const Vec2 center{kEasingX, kEasingTop + kEasingPitch * static_cast<float>(i)};
    auto& rect = pDisplayGroup.add<Rectangle>(Rect::around(center, kEasingSize), kWhite);
    rect.strokeColor = kEdge;
    rect.strokeWidth = 1;
    auto& label = pDisplayGroup.add<Text>(
        std::string(name),
        TextStyle{.size = 10, .color = kBlack, .align = Align::Left, .width = kEasingSize.x - 5});
    label.setPosition(center + Vec2{0, -1});
    rect.onTap(pScope, [this, name] { onSelectFunction(name); });
    pFunctionButtons.push_back({name, &rect});
  }

  const auto button = [this](const char* name, Vec2 at, void (TransitionsWindow::*action)()) {
    auto& made = pDisplayGroup.attach<PushButton>(PushButtonOptions{
        .size = {22, 22},
        .center = at,
        .picture = Path(std::string("resource/editor/") + name + ".png"),
        .pressedPicture = Path(std::string("resource/editor/") + name + "_tap.png")});
    pScope.listen(made.clicks(), [this, action] { (this->*action)(); });
    // An empty handler is enough to keep a tap on the button from going through to whatever lies
    // beneath it.
    made.pDisplayGroup.onTap(pScope, [] {});
  };
  button("plusbutton", {-170, 126}, &TransitionsWindow::onPlusButton);
  button("minusbutton", {-140, 126}, &TransitionsWindow::onMinusButton);
  // Comes last because it writes to the value texts and both timing fields through their pointers,
  // which are null until the code above has made them.
  resetWindow();
}

// The item and its list.

void TransitionsWindow::selectItem(SceneItem* item) {
  // resetWindow has to run while pSelectedItem still names the old item, because its stopPreview
  // cancels the tweens on that item's group. Clearing the handle first would skip that step.
  if (!item) {
    resetWindow();
    pSelectedItem = nullptr;
    return;
  }
  // Also comes before pSelectedItem changes, so that a preview is ended on the item it runs on.
  stopPreview();
  if (pTransitionsListSV) pTransitionsListSV->destroy();
  pTransitionsButtons.clear();
  pTransitionsListSV = &pDisplayGroup.attach<ScrollView>(ScrollViewOptions{.area = kListArea});
  pSelectedItem = item;

  createTransitionItem(kInitialState, true);
  for (const auto& [name, entry] : item->pTransitions) createTransitionItem(name, false);

  // Goes back to the state that the editor has on record for the item. After a deletion that name
  // no longer has a row, so the search fails and the first row, the initial state, is selected.
  const std::string& current = pEditorScene.currentTransition(*item);
  const auto found = std::ranges::find(pTransitionsButtons, current, &Row::name);
  selectTransition(found != pTransitionsButtons.end() ? &*found : &pTransitionsButtons.front());
}

// Adds a row below the existing ones, its place taken from their number: with two rows present,
// the third is centred at 10 + 20 * 2 = 50. The initial state has a label of its own, while its
// Row keeps the reserved name that lookups compare.
void TransitionsWindow::createTransitionItem(const std::string& name, bool isInitialState) {
  Group& list = pTransitionsListSV->content();
  const Vec2 center{kRowCenterX,
                    kRowFirstY + kRowSize.y * static_cast<float>(pTransitionsButtons.size())};
  auto& rect = list.add<Rectangle>(Rect::around(center, kRowSize), kWhite);
  // The handler keeps the index and not the address of the Row, since a later push_back can move
  // the rows to new memory. Read before the push_back, the size equals the new row's place.
  const std::size_t index = pTransitionsButtons.size();
  rect.onTap(pScope, [this, index] { selectTransition(&pTransitionsButtons[index]); });
  pTransitionsButtons.push_back({name, &rect});

  auto& label = list.add<Text>(
      isInitialState ? "InitialState" : name,
      TextStyle{.size = 11, .color = kBlack, .align = Align::Left, .width = kRowSize.x - 7});
  label.setPosition(center + Vec2{0, 1});
  list.add<Rectangle>(Rect::around(center + Vec2{0, kRowSize.y / 2 - 1}, {kRowSize.x, 2}),
                      kRowLine);
  if (isInitialState) return;

  auto& play = list.attach<PushButton>(
      PushButtonOptions{.size = kPlayButtonSize,
                        .center = center + Vec2{kPlayButtonX, 0},
                        .picture = Path("resource/editor/playbutton.png"),
                        .pressedPicture = Path("resource/editor/playbutton_tap.png")});
  pScope.listen(play.clicks(), [this, name] { playTransition(name); });
  // The row beneath would take the tap and stop the preview at once.
  play.pDisplayGroup.onTap(pScope, [] {});
}

void TransitionsWindow::resetWindow() {
  stopPreview();
  for (Text* value : pValueTexts) value->setText("0");
  pTimeFieldText->setText("0");
  pDelayFieldText->setText("0");
  if (pTransitionsListSV) pTransitionsListSV->destroy();
  pTransitionsButtons.clear();
}

// The current state.

Tween* TransitionsWindow::currentEntry() {
  // The pointer leads into the item's own table, so a write through it changes what the page
  // plays; it must not be used once that entry is erased. The lookup uses find and not operator[],
  // so that an unknown name does not create an empty entry.
  if (!pSelectedItem) return nullptr;
  const std::string& current = pEditorScene.currentTransition(*pSelectedItem);
  if (current == kInitialState) return nullptr;
  const auto found = pSelectedItem->pTransitions.find(current);
  return found == pSelectedItem->pTransitions.end() ? nullptr : &found->second;
}

// Gives null too when the item has no element in the book or no transition carries the id, so
// callers have to check.
XmlNode* TransitionsWindow::transitionElement(const std::string& name) const {
  if (!pSelectedItem || !pSelectedItem->pItemXML) return nullptr;
  for (XmlNode* element : pSelectedItem->pItemXML->listed("transitions", "transition")) {
    if (element->attribute("id") == name) return element;
  }
  return nullptr;
}

void TransitionsWindow::stopPreview() {
  pPreview.cancelAll();
  if (pSelectedItem) pSelectedItem->pDisplayGroup.cancelTweens();
}

// A row must point into pTransitionsButtons, because the highlight is found by comparing
// addresses; null stands for the first row. The row's name has to become current before
// currentEntry is asked, as that looks the name up again.
void TransitionsWindow::selectTransition(const Row* row) {
  stopPreview();
  if (pTransitionsButtons.empty() || !pSelectedItem) return;
  if (!row) row = &pTransitionsButtons.front();
  for (const Row& each : pTransitionsButtons) each.rect->fill = &each == row ? kChosen : kWhite;
  pEditorScene.marks(*pSelectedItem).currentTransition = row->name;
  pEditorScene.markCurrentState();

  Group& group = pSelectedItem->pDisplayGroup;
  if (row->name == kInitialState) {
    const Transformation& initial = pSelectedItem->pInitialTransformation;
    showInitialState();
    group.setPosition({initial.x, initial.y});
    group.setScale(displayScale(initial.xScale), displayScale(initial.yScale));
    group.rotation = initial.rotation;
    group.alpha = initial.alpha;
    for (const EasingRow& easing : pFunctionButtons)
      easing.rect->fill = easing.name == kNoEasing ? kChosen : kWhite;
  } else {
    Tween* entry = currentEntry();
    if (!entry) return;
    // Fills gaps in the table entry itself, not in a copy: a transition without scale, rotation or
    // alpha gets 1, 0 and 1, and the dereferences below rely on it. Position has no such default,
    // so a missing x or y leaves the item where it is on that axis.
    if (!entry->xScale) entry->xScale = 1;
    if (!entry->yScale) entry->yScale = 1;
    if (!entry->rotation) entry->rotation = 0;
    if (!entry->alpha) entry->alpha = 1;
    showEntry(*entry, row->name);
    if (entry->x) group.x = *entry->x;
    if (entry->y) group.y = *entry->y;
    group.setScale(displayScale(*entry->xScale), displayScale(*entry->yScale));
    group.rotation = *entry->rotation;
    group.alpha = *entry->alpha;
    // Takes the same path as a tap on an easing: it highlights the row, but also assigns the curve
    // to the entry again and passes its name to the book.
    onSelectFunction(easing::tostring(entry->easing).value_or(kNoEasing));
  }
  // Comes last because the transformation window reads its values from the item's group, which has
  // to be in the new state by now.
  pTransformationWindow.updateWindow();
}

void TransitionsWindow::selectTransitionById(const std::string& name) {
  const auto found = std::ranges::find(pTransitionsButtons, name, &Row::name);
  if (found != pTransitionsButtons.end()) selectTransition(&*found);
}

// Needs a selected item and does not check for one; the callers do. The dashes say that the
// initial state has no time or delay.
void TransitionsWindow::showInitialState() {
  const Transformation& initial = pSelectedItem->pInitialTransformation;
  const std::string values[] = {whole(initial.x),           whole(initial.y),
                                oneDecimal(initial.xScale), oneDecimal(initial.yScale),
                                whole(initial.rotation),    oneDecimal(initial.alpha)};
  for (std::size_t row = 0; row < pValueTexts.size(); ++row) pValueTexts[row]->setText(values[row]);
  pTimeFieldText->setText("-");
  pDelayFieldText->setText("-");
}

void TransitionsWindow::showEntry(const Tween& entry, const std::string& name) {
  const std::string values[] = {orDash(entry.x, whole),           orDash(entry.y, whole),
                                orDash(entry.xScale, oneDecimal), orDash(entry.yScale, oneDecimal),
                                orDash(entry.rotation, whole),    orDash(entry.alpha, oneDecimal)};
  for (std::size_t row = 0; row < pValueTexts.size(); ++row) pValueTexts[row]->setText(values[row]);
  // The entry always holds a time and a delay to tween with; the book says whether they are set.
  const XmlNode* element = transitionElement(name);
  const auto timing = [element](const char* attribute) -> std::string {
    const auto value = element ? element->number(attribute) : std::nullopt;
    return value ? numberText(*value) : "-";
  };
  pTimeFieldText->setText(timing("time"));
  pDelayFieldText->setText(timing("delay"));
}

void TransitionsWindow::updateWindow() {
  if (!pSelectedItem) return;
  const std::string& current = pEditorScene.currentTransition(*pSelectedItem);
  if (current == kInitialState) return showInitialState();
  if (const Tween* entry = currentEntry()) showEntry(*entry, current);
}

void TransitionsWindow::onSelectFunction(std::string_view name) {
  for (const EasingRow& easing : pFunctionButtons)
    easing.rect->fill = easing.name == name ? kChosen : kWhite;
  Tween* entry = currentEntry();
  if (!entry) return;
  entry->easing = easing::tofunction(name);
  pEditorScene.modifyTransitionXML(
      *pSelectedItem, "transition",
      name == kNoEasing ? std::nullopt : std::optional<std::string>(name));
}

// Follows an edit through its phases: nothing is stored at the start, each change is only
// filtered, and the end writes to the entry and the book, so half-typed numbers do not reach the
// tween.
void TransitionsWindow::onChangeTextField(Timing timing, EditPhase phase) {
  TextField& field = timing == Timing::Time ? *pTimeFieldText : *pDelayFieldText;
  if (!pEditorScene.getSelectedItem() || !pSelectedItem) return field.endEditing();
  if (phase == EditPhase::Began) return;
  Tween* entry = currentEntry();
  if (phase == EditPhase::Editing) {
    // At the initial state whatever is typed turns back into a dash, as there is no entry to take
    // it. The text is set only if the filter changed it.
    const std::string kept = entry ? numericFieldText(field.text(), kTimingChars) : "-";
    if (kept != field.text()) field.setText(kept);
    return;
  }
  if (!entry) return;
  const std::optional<float> value = fieldNumber(field.text());
  // Without a value the tween falls back on the defaults that the page's reader gives it.
  if (timing == Timing::Time) {
    entry->time = value.value_or(Tween{}.time);
  } else {
    entry->delay = value.value_or(Tween{}.delay);
  }
  pEditorScene.modifyTransitionXML(*pSelectedItem, timing == Timing::Time ? "time" : "delay",
                                   value ? std::optional(numberText(*value)) : std::nullopt);
}

// Adding, deleting and previewing.

void TransitionsWindow::onPlusButton() {
  if (!pEditorScene.getSelectedItem() || !pSelectedItem) return alert("Ops!", "No item selected");
  // The name arrives later, when this window may be gone, so the callback holds a handle and tests
  // it before use.
  Handle<TransitionsWindow> window = this;
  gScenes->showOverlay(scenes::kTextFieldInputOverlay, kAtOnce,
                       TextFieldInputParams{.title = "Transition name:",
                                            .callback = [window](const std::string& name) {
                                              if (window) window->createNewTransition(name);
                                            }});
}

void TransitionsWindow::createNewTransition(const std::string& name) {
  if (!pSelectedItem) return;
  // The name marks the initial state in the list and in the editor's bookkeeping.
  if (isInitialStateName(name)) {
    return alert("Ops!", "\"" + name + "\" is the name of the initial state. Choose another.");
  }
  SceneItem& item = *pSelectedItem;
  const Group& group = item.pDisplayGroup;
  // The new state starts as the item looks now. The group carries the display scale, so
  // recordedScale rounds the nudge away: a group scale of 0.50001 is recorded as 0.5.
  Tween entry{.x = group.x,
              .y = group.y,
              .xScale = recordedScale(group.xScale),
              .yScale = recordedScale(group.yScale),
              .rotation = group.rotation,
              .alpha = group.alpha,
              .time = kNewTime,
              .delay = kNewDelay};
  item.pTransitions[name] = entry;

  // Both calls come before the book is written: the first gives the new name a row, the second
  // makes it current. modifyTransitionXML is not told a transition's name, so it depends on the
  // current one.
  selectItem(&item);
  selectTransitionById(name);
  const std::pair<const char*, std::string> attributes[] = {
      {"id", name},
      {"x", numberText(*entry.x)},
      {"y", numberText(*entry.y)},
      {"xscale", numberText(*entry.xScale)},
      {"yscale", numberText(*entry.yScale)},
      {"rotation", numberText(*entry.rotation)},
      {"alpha", numberText(*entry.alpha)},
      {"delay", numberText(kNewDelay)},
      {"time", numberText(kNewTime)}};
  for (const auto& [attribute, value] : attributes)
    pEditorScene.modifyTransitionXML(item, attribute, value);
  // The selection above showed time and delay before the book had been given them; now showEntry
  // can read 1000 and 0 there.
  updateWindow();
}

void TransitionsWindow::onMinusButton() {
  if (!pEditorScene.getSelectedItem() || !pSelectedItem) return alert("Ops!", "No item selected");
  const std::string& current = pEditorScene.currentTransition(*pSelectedItem);
  if (current == kInitialState) return alert("Ops!", "No transition selected");
  // The name is copied into the callback, so the deletion concerns the transition that the
  // question named, even if another becomes current before the answer.
  showAlert({.title = "Delete?",
             .message = "Are you sure you want to delete transition " + current,
             .buttons = {"Yes", "No"}},
            pScope,
            [this, name = current](std::optional<int> answer) { alertCallback(answer, name); });
}

void TransitionsWindow::alertCallback(std::optional<int> answer, const std::string& name) {
  // The answer is an index into the buttons, so 0 is Yes. An empty answer differs from 0 as well
  // and deletes nothing.
  if (answer != 0 || !pSelectedItem) return;
  SceneItem& item = *pSelectedItem;
  item.pTransitions.erase(name);
  XmlNode* element = transitionElement(name);
  if (element && item.pItemXML) {
    // The child cannot be null here, because the element was found under it. Once the table is
    // empty, this node goes too, so no empty list stays in the book.
    XmlNode& transitions = *item.pItemXML->child("transitions");
    transitions.removeChild(*element);
    if (item.pTransitions.empty()) item.pItemXML->removeChild(transitions);
  }
  // Also when the book had no element for it: a row left for a transition that is gone would
  // take the author's moves and store them nowhere.
  selectItem(&item);
}

void TransitionsWindow::playTransition(const std::string& name) {
  if (!pSelectedItem) return;
  const auto found = pSelectedItem->pTransitions.find(name);
  if (found == pSelectedItem->pTransitions.end()) return;
  stopPreview();
  // A copy, so that the completion callback stays out of the table's entry. When the tween ends,
  // its row is selected, which sets the item to the recorded values and makes that state current.
  Tween tween = found->second;
  tween.onComplete = [this, name] { selectTransitionById(name); };
  pPreview.tween(pSelectedItem->pDisplayGroup, tween);
}
