/*
 * Shows two dependent lists: the events that the source's type allows, and the actions bound to
 * the chosen event. Control runs downwards: `updateEventsList` rebuilds the events and chooses the
 * first, `onSelectEvent` stores its name, and `updateActionsList` rebuilds the actions from the
 * triggers manager. Each rebuild drops the choice below it, so no stale event or action stays
 * current. The manager holds the records, and the rows here are only a view of them that is made
 * anew after a change.
 */
#include "editor/eventswindow.h"

#include <fmt/format.h>

#include "core/scenenames.h"
#include "editor/editorscene.h"
#include "platform/display/text.h"
#include "platform/scene/scenemanager.h"
#include "platform/system/trace.h"
#include "platform/widgets/alert.h"
#include "platform/widgets/pushbutton.h"

namespace {

constexpr Vec2 kBackgroundSize{385, 231};
constexpr Vec2 kButtonSize{22, 22};
constexpr Vec2 kPlusButtonAt{-50, 100};
constexpr Vec2 kMinusButtonAt{-20, 100};
constexpr Vec2 kEventsTopLeft{-186, -76};
constexpr Vec2 kEventRowSize{115, 20};
constexpr Rect kActionsArea = Rect::at({-59, -76}, {243, 159});
constexpr Vec2 kActionRowSize{243, 40};
constexpr float kTextInset = 6;
constexpr float kLineWidth = 2;
using EditorStyle::kInk;
constexpr Color kWell = Color::hex(0xfbfcfe);
using EditorStyle::kChosen;
using EditorStyle::kMarked;
constexpr char kRegularFont[] = "Andika Regular";

// The order matters, since `updateEventsList` chooses the first name: "tap" for an image, "onLoad"
// for a game. A type that isn't listed gets an empty list, which the window shows as no events and
// no actions.
std::vector<std::string> eventsOf(std::string_view type) {
  constexpr std::string_view kTappable[] = {"image",      "elasticbutton", "group",  "animation",
                                            "simpletext", "textitem",      "emitter"};
  if (std::ranges::find(kTappable, type) != std::end(kTappable)) return {"tap", "onLoad"};
  if (type == "scene") return {"enterScene"};
  if (type == "game") {
    return {"onLoad", "startgame", "gameOK", "gameKO", "gameIterationOK", "gameCompleted"};
  }
  if (type == "progressbar") return {"onLoad"};
  return {};
}

/// A white box of that size with a grey line along its bottom, which turns its colour to show
/// that it is chosen.
Rectangle& addRowBox(Group& parent, Vec2 topLeft, Vec2 size) {
  auto& box = parent.add<Rectangle>(Rect::at(topLeft, size), kWhite);
  // The line lies inside the box, on its last two units, so rows can be stacked at exactly their
  // own height: in a row 20 high it runs from 18 to 20.
  parent.add<Rectangle>(Rect::at(topLeft + Vec2{0, size.y - kLineWidth}, {size.x, kLineWidth}),
                        EditorStyle::kRowLine);
  return box;
}

Text& addLine(Group& parent, const std::string& words, const TextStyle& style, Vec2 topLeft) {
  auto& text = parent.add<Text>(words, style);
  text.anchor = {0, 0};
  text.setPosition(topLeft);
  return text;
}

}  // namespace

void EventsWindow::build() {
  placeAt({370, 150});
  addBackground("resource/editor/eventswindowbg.png", kBackgroundSize);

  const auto addButton = [this](const std::string& name, Vec2 at) -> PushButton& {
    return pDisplayGroup.attach<PushButton>(
        PushButtonOptions{.size = kButtonSize,
                          .center = at,
                          .picture = Path("resource/editor/" + name + ".png"),
                          .pressedPicture = Path("resource/editor/" + name + "_tap.png")});
  };
  pScope.listen(addButton("plusbutton", kPlusButtonAt).clicks(), [this] { onAddAction(); });
  pScope.listen(addButton("minusbutton", kMinusButtonAt).clicks(),
                [this] { onDeleteCurrentAction(); });

  // Both columns sit in a frame of their full height, so that an empty one still reads as a list.
  const auto addColumn = [this](const std::string& caption, Rect area) {
    // The frame is one unit larger than the rows' area on every side, so the rows don't cover its
    // edge.
    auto& well = pDisplayGroup.add<Rectangle>(area.grown(1), kWell);
    well.strokeColor = EditorStyle::kEdge;
    well.strokeWidth = 1;
    // Above the frame, standing on a line just clear of it.
    addCaption(caption, {area.left, area.top - 3}, 10).anchor = {0, 1};
  };
  addColumn("Events", Rect::at(kEventsTopLeft, {kEventRowSize.x, kActionsArea.height()}));
  addColumn("Actions", kActionsArea);

  pEventButtonsGroup = &pDisplayGroup.add<Group>();
  pEventButtonsGroup->setPosition(kEventsTopLeft);
  pActionsSV = &pDisplayGroup.attach<ScrollView>(ScrollViewOptions{.area = kActionsArea});
  // Must come last: it fills the group and the scroll view made just above, through pointers that
  // are null until then.
  updateEventsList();
}

// The argument isn't needed, because `source` asks the scene for the selection itself; with none,
// the scene's own events are listed.
void EventsWindow::selectItem(SceneItem* /*item*/) { updateEventsList(); }

SceneItem& EventsWindow::source() const {
  SceneItem* selected = pEditorScene.getSelectedItem();
  return selected ? *selected : pEditorScene.sceneItem();
}

// The events.

void EventsWindow::updateEventsList() {
  pEventButtonsGroup->removeChildren();
  // The rows hold plain pointers to the boxes just removed, so they have to go at the same time.
  pEventButtons.clear();
  // Reset before the early return below: without a current event `updateActionsList` leaves its
  // list empty and `onAddAction` does nothing.
  pCurrentEvent.reset();
  const std::vector<std::string> events = eventsOf(source().pType);
  if (events.empty()) {
    trace("Selected Item Type has no events associated.");
    return updateActionsList();
  }
  for (const std::string& event : events) createEventButton(event);
  onSelectEvent(0);
}

void EventsWindow::createEventButton(const std::string& eventName) {
  // The row's index is the count before it is added, and it also gives its place: the third row
  // has index 2 and starts at y = 40.
  const std::size_t index = pEventButtons.size();
  Group& column = *pEventButtonsGroup;
  const Vec2 topLeft{0, kEventRowSize.y * static_cast<float>(index)};
  Rectangle& box = addRowBox(column, topLeft, kEventRowSize);
  addLine(column, eventName, TextStyle{.size = 11, .color = kInk, .width = kEventRowSize.x - 10},
          topLeft + Vec2{kTextInset, 3});
  // The handler keeps the index rather than a reference to the row, because the vector may move
  // its rows as it grows. It is bound to the box's scope, not the window's, since boxes are
  // replaced while the window stays.
  box.onTap(box.scope(), [this, index] { onSelectEvent(index); });
  pEventButtons.push_back({eventName, &box});
}

// `index` must be that of an existing row, as it isn't checked here. Every row is repainted, so
// the one chosen before loses its colour.
void EventsWindow::onSelectEvent(std::size_t index) {
  for (std::size_t i = 0; i < pEventButtons.size(); ++i) {
    pEventButtons[i].rect->fill = i == index ? kChosen : kWhite;
  }
  pCurrentEvent = pEventButtons[index].event;
  updateActionsList();
}

// The actions of the chosen event.

void EventsWindow::updateActionsList() {
  pActionsSV->content().removeChildren();
  // Back to the start, since the list before may have been longer and scrolled further than this
  // one reaches.
  pActionsSV->scrollTo(pActionsSV->startPosition());
  pActionsButtons.clear();
  pCurrentAction.reset();
  if (!pCurrentEvent) return;
  const TriggersManager& triggers = pEditorScene.getTriggersManager();
  for (const auto& action : triggers.getItemActionsByEvent(source(), *pCurrentEvent)) {
    createActionButton(action);
  }
}

void EventsWindow::createActionButton(const std::shared_ptr<TriggerAction>& action) {
  const std::size_t index = pActionsButtons.size();
  Group& list = pActionsSV->content();
  const Vec2 topLeft{0, kActionRowSize.y * static_cast<float>(index)};
  Rectangle& box = addRowBox(list, topLeft, kActionRowSize);
  // Each line keeps to its half of the row, however long it is.
  const TextStyle line{.size = 12,
                       .color = kInk,
                       .width = kActionRowSize.x - 2 * kTextInset,
                       .height = kActionRowSize.y / 2 - kLineWidth};
  // The upper line names what is affected and the lower one the call: with affected "a" and "b",
  // callback "move" and parameters 10 and 20, they read "a,b" and "move(10, 20)".
  addLine(list, fmt::format("{}", fmt::join(action->affected, ",")), line,
          topLeft + Vec2{kTextInset, 2});
  TextStyle regular = line;
  regular.font = kRegularFont;
  addLine(list, fmt::format("{}({})", action->callback, fmt::join(action->params, ", ")), regular,
          topLeft + Vec2{kTextInset, kActionRowSize.y / 2 - 1});
  box.onTap(box.scope(), [this, index] { onTapActionButton(index); });
  pActionsButtons.push_back({action, &box});
}

void EventsWindow::onTapActionButton(std::size_t index) {
  ActionRow& tapped = pActionsButtons[index];
  // The first tap on a row marks it, and a tap on the marked row opens it in the actions creator.
  // The mark lives in the row, so it is lost whenever the list is rebuilt.
  if (tapped.selected) return openActionsCreator(pEditorScene, tapped.action);
  for (ActionRow& row : pActionsButtons) {
    row.selected = &row == &tapped;
    row.rect->fill = row.selected ? kMarked : kWhite;
  }
  pCurrentAction = tapped.action;
}

// Adding and deleting.

void EventsWindow::onAddAction() {
  if (!pCurrentEvent) return;
  SceneItem& from = source();
  // A new action starts out affecting its own source and has no callback yet.
  // `beforeSavingActions` removes it if the callback is still empty by then.
  auto action = std::make_shared<TriggerAction>(
      TriggerAction{.event = *pCurrentEvent, .source = &from, .affected = {from.pId}});
  TriggersManager& triggers = pEditorScene.getTriggersManager();
  triggers.pActions.push_back(action);
  // The record is added first, so that it is already in the list when the triggers are enabled
  // again.
  triggers.disableTriggers();
  triggers.enableTriggers();
  openActionsCreator(pEditorScene, action);
}

void EventsWindow::onDeleteCurrentAction() {
  if (!pCurrentAction) return alert("Ops!", "No action selected");
  showAlert({"Delete!", "Are you sure you want to delete the action?", {"Yes", "No"}}, pScope,
            [this](std::optional<int> answer) {
              // 0 is the place of "Yes" among the buttons. An answer without a value doesn't equal
              // 0, so it deletes nothing.
              if (answer == 0) deleteCurrentAction();
            });
}

void EventsWindow::deleteCurrentAction() {
  // Checked again because the answer comes later than the question, and a rebuild of the list in
  // between clears the current action.
  if (!pCurrentAction) return;
  // The record goes first, so that the attribute and then the rows are made from what remains.
  // `pCurrentAction` keeps the removed record alive until `updateActionsList` resets it.
  pEditorScene.getTriggersManager().removeAction(*pCurrentAction);
  modifyActionsXML();
  updateActionsList();
}

// What the actions creator calls back.

void EventsWindow::beforeSavingActions() {
  TriggersManager& triggers = pEditorScene.getTriggersManager();
  // The loop walks a list of its own, so removing records from the manager doesn't disturb it.
  const TriggerActions actions = triggers.getItemActions(source());
  for (auto action = actions.rbegin(); action != actions.rend(); ++action) {
    const TriggerAction& record = **action;
    // A record is complete only with something affected, a callback and a source; one that lacks
    // any of these is dropped before the attribute is written.
    if (record.affected.empty() || record.callback.empty() || !record.source) {
      triggers.removeAction(record);
    }
  }
}

void EventsWindow::modifyActionsXML() {
  SceneItem& from = source();
  if (!from.pItemXML) return;
  XmlNode& element = *from.pItemXML;
  // Every action of the source, of every event, in the order the book and the author gave them.
  const TriggerActions actions = pEditorScene.getTriggersManager().getItemActions(from);
  // With no actions left the attribute is removed, not written as an empty one.
  if (actions.empty()) {
    element.removeProperty("actions");
  } else {
    element.addProperty("actions", actionsToString(actions));
  }
}

void EventsWindow::afterSavingActions() { updateActionsList(); }
