#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/actionsparent.h"
#include "editor/editorwindow.h"
#include "platform/display/shape.h"
#include "platform/widgets/scrollview.h"

/// The events that the selected item can raise, or the scene when nothing is selected, and the
/// actions bound to the chosen one. Actions are added, changed and deleted through the actions
/// creator; after every change the source's `actions` attribute is written anew from all of its
/// records, whichever event they belong to.
class EventsWindow final : public EditorWindow, public ActionsParent {
 public:
  using EditorWindow::EditorWindow;

  void build() override;
  void selectItem(SceneItem* item) override;

  void beforeSavingActions() override;
  void modifyActionsXML() override;
  void afterSavingActions() override;

 private:
  struct EventRow {
    std::string event;
    Rectangle* rect;
  };
  struct ActionRow {
    std::shared_ptr<TriggerAction> action;
    Rectangle* rect;
    bool selected = false;
  };

  /// The selected item, or the scene itself.
  SceneItem& source() const;
  void updateEventsList();
  void createEventButton(const std::string& eventName);
  void onSelectEvent(std::size_t index);
  void updateActionsList();
  void createActionButton(const std::shared_ptr<TriggerAction>& action);
  void onTapActionButton(std::size_t index);
  void onAddAction();
  void onDeleteCurrentAction();
  void deleteCurrentAction();

  Group* pEventButtonsGroup = nullptr;
  std::vector<EventRow> pEventButtons;
  std::optional<std::string> pCurrentEvent;
  ScrollView* pActionsSV = nullptr;
  std::vector<ActionRow> pActionsButtons;
  std::shared_ptr<TriggerAction> pCurrentAction;
};
