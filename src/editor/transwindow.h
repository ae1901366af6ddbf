#pragma once

#include <array>
#include <string>

#include "editor/editorwindow.h"
#include "platform/display/text.h"
#include "platform/widgets/slider.h"

/// Edits the position, scales, rotation, alpha, blend mode and anchor of the selected item, in
/// whichever state of it is current: its initial state, or the transition being edited. Only the
/// anchor belongs to the initial state alone.
class TransWindow final : public EditorWindow {
 public:
  using EditorWindow::EditorWindow;

  void build() override;
  void selectItem(SceneItem* item) override;
  void resetWindow() override;

  /// Shows the selection's values again, rounded as the fields take them.
  void updateWindow();
  /// Shows a position that is being dragged, as it is.
  void changeCoordinates(float x, float y);

 private:
  enum class Property { X, Y, ScaleX, ScaleY, Rotation, Alpha };
  static constexpr int kFields = 6;

  TextField& makeField(Property property, Vec2 at, float width, std::size_t maxChars);
  Slider& makeSlider(Property property, Vec2 at);
  void onChangeTextField(Property property, EditPhase phase, std::size_t maxChars);
  void applyField(Property property);
  void onChangeSlider(Property property, float value);
  void showBlendModeOptions();
  void onChangeBlendMode(const std::string& mode);
  void toggleScaleLink();
  void onAnchorButtonTap(int button);
  void selectAnchorButton(int button);
  bool refuseWithoutSelection(const std::string& message = "No item selected.");
  void setField(Property property, const std::string& text);
  void showValues(const SceneItem& item, bool rounded);

  std::array<TextField*, kFields> pFields{};
  Slider* pScaleXSlider = nullptr;
  Slider* pScaleYSlider = nullptr;
  Slider* pRotationSlider = nullptr;
  Slider* pAlphaSlider = nullptr;
  /// Moves made by the window itself, which are not the author's.
  bool pMovingSliders = false;
  Text* pBlendModeText = nullptr;
  Group* pBlendModeOptions = nullptr;
  bool pIsLinked = true;
  Image* pScaleLinkMark = nullptr;
  std::array<Image*, 9> pAnchorMarks{};
  Text* pSelectedItemText = nullptr;
};
