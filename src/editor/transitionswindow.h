#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editorwindow.h"
#include "platform/display/shape.h"
#include "platform/display/text.h"
#include "platform/widgets/scrollview.h"

class TransWindow;

/// Edits the named transitions of the selected item: the states that the action playTransition
/// tweens it to. It lists the initial state and the transitions, shows the values of the one that
/// is current, and edits its time, delay and easing; it adds, deletes and previews transitions.
///
/// The current state is the one that the editor's moves, scalings, turns and fades change. Every
/// change goes into the item's transition table, which the page plays, and into the book at once.
class TransitionsWindow final : public EditorWindow {
 public:
  TransitionsWindow(EditorScene& editorScene, TransWindow& transformationWindow)
      : EditorWindow(editorScene), pTransformationWindow(transformationWindow) {}

  void build() override;
  void selectItem(SceneItem* item) override;
  void resetWindow() override;

  /// Shows the values of the item's current state again, without touching the item.
  void updateWindow();

 private:
  enum class Timing { Time, Delay };
  struct Row {
    /// "initialstate", or the transition's name.
    std::string name;
    Handle<Rectangle> rect;
  };
  struct EasingRow {
    std::string_view name;
    Handle<Rectangle> rect;
  };

  void createTransitionItem(const std::string& name, bool isInitialState);
  void selectTransition(const Row* row);
  void selectTransitionById(const std::string& name);
  void onSelectFunction(std::string_view name);
  void onChangeTextField(Timing timing, EditPhase phase);
  void onPlusButton();
  void createNewTransition(const std::string& name);
  void onMinusButton();
  void alertCallback(std::optional<int> answer, const std::string& name);
  void playTransition(const std::string& name);

  /// The entry of the selected item's current transition; null at the initial state.
  Tween* currentEntry();
  /// The book's element of one of the selected item's transitions.
  XmlNode* transitionElement(const std::string& name) const;
  void showInitialState();
  void showEntry(const Tween& entry, const std::string& name);
  void stopPreview();

  TransWindow& pTransformationWindow;
  Handle<SceneItem> pSelectedItem;
  std::array<Text*, 6> pValueTexts{};
  TextField* pTimeFieldText = nullptr;
  TextField* pDelayFieldText = nullptr;
  Handle<ScrollView> pTransitionsListSV;
  std::vector<Row> pTransitionsButtons;
  std::vector<EasingRow> pFunctionButtons;
  /// The tween of a preview, which any selection of a row stops.
  Scope pPreview{pScope};
};
