#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "editor/actionsparent.h"
#include "editor/actionvocabulary.h"
#include "editor/lib/dropdown.h"
#include "editor/smarttextfield.h"
#include "platform/scene/scene.h"
#include "platform/widgets/scrollview.h"

/// The modal dialog in which the author composes one action: the item that it affects, chosen
/// among three pseudo-items and the page's layers, the callback that it calls, and its parameters.
///
/// It fills in the record that it is given in place and lets the window that opened it write the
/// records back. However it closes without OK (the veil, the back key, the scene going), that
/// window still drops its incomplete records, so none is left without a callback.
class ActionsCreatorOverlay final : public Scene {
 public:
  void create(const SceneParams& params) override;
  void exit() override;

  /// Chooses the row of the item, or of the pseudo-item, with that id; nothing when none has it.
  void selectAffectedItem(std::string_view id);
  /// Chooses the action of the affected item's type with that id; nothing when none has it.
  void selectAction(std::string_view id);
  /// Puts stored values into the editors, each by its position.
  void populateParams(const std::vector<std::string>& params);
  /// Checks the choice, writes the record and closes.
  void onOkButton();

 private:
  struct ItemRow {
    /// What the action records as its affected item.
    std::string id;
    /// The type whose actions it offers.
    std::string type;
    /// None for a pseudo-item or a layer.
    Handle<SceneItem> item;
    bool isLayer = false;
    float y = 0;
    Rectangle* box = nullptr;
  };
  struct ActionRow {
    std::string_view id;
    Rectangle* box = nullptr;
  };
  /// The editor of one parameter; neither for an entry that takes no value.
  struct ParamEditor {
    ParamKind kind = ParamKind::None;
    Handle<SmartTextField> field;
    Handle<DropDown> list;
    /// The author typed into it or chose from it.
    bool touched = false;
  };
  using Values = std::vector<std::optional<std::string>>;

  void updateAffectedItemsList(const std::vector<SceneLayer*>& layers);
  void createItem(float y, float x, SceneItem& item);
  Rectangle& addRow(Group& list, float y, float x, const std::string& label,
                    std::optional<Path> icon, Color ink);
  void chooseAffectedRow(ItemRow& row, bool byId);
  ItemRow* getAffectedItemButtonById(std::string_view id);

  void updateActionsList();
  void createActionButton(const ActionEntry& entry);
  void chooseActionRow(ActionRow& row);
  ActionRow* getActionButtonById(std::string_view id);

  void updateParamsList();
  void createParameter(const ParamEntry& entry, std::size_t index);
  std::vector<DropDownValue> listValues(const ParamEntry& entry) const;
  std::vector<std::string> getItemTransitionsId(const SceneItem& item) const;

  /// One value per parameter entry, none where the editor gives none.
  Values collectValues() const;
  /// What the record's parameters become: what the author left untouched stays as it was stored.
  std::vector<std::string> paramsToWrite(const Values& values) const;

  ActionsCreatorParams pParams;
  /// The record as it was given.
  TriggerAction pStored;
  /// By OK, or already told to the window.
  bool pClosed = false;

  Vec2 pCenter;
  ScrollView* pItemsList = nullptr;
  ScrollView* pActionsList = nullptr;
  Group* pParamsArea = nullptr;

  std::deque<ItemRow> pItemRows;
  float pYOffset = 12;
  ItemRow* pAffected = nullptr;

  std::deque<ActionRow> pActionRows;
  std::optional<std::string_view> pCallback;
  std::vector<ParamEntry> pParamEntries;
  std::vector<ParamEditor> pParamEditors;
  /// The editors are those built for the record as it was given, so that what the author leaves
  /// untouched in them can be written back as it was.
  bool pEditorsShowRecord = false;
};
