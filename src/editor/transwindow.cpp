/*
 * Shows the selected item's position, scale, rotation, alpha, anchor and blend mode, and turns
 * edits of them into calls on the editor scene. A typed value goes through onChangeTextField to
 * applyField, which also moves the matching slider; a dragged slider goes through onChangeSlider,
 * which also fills the matching field. The flag pMovingSliders is set around slider moves made by
 * code, so that they are not taken for edits. Values come the other way, from item to controls,
 * through showValues, which selectItem and updateWindow share.
 */
#include "editor/transwindow.h"

#include <cmath>

#include "editor/editorscene.h"
#include "editor/lib/editortext.h"
#include "platform/display/shape.h"

namespace {

constexpr Vec2 kBackgroundSize{284, 259};
using EditorStyle::kInk;
constexpr float kFieldHeight = 18;
constexpr float kSliderLength = 124;
constexpr const char* kBlendModes[] = {"normal", "add", "multiply", "screen"};

// Slider positions (0 to 100) and the values that they stand for.
float scaleToSlider(float percent) { return percent / 8 + 50; }
// The track runs from -400 % at 0 to 400 % at 100, with 0 % in the middle; a scale of 100 % lies
// at 100 / 8 + 50 = 62.5.
float sliderToScale(float value) { return 8 * value - 400; }
float rotationToSlider(float degrees) { return degrees / 7.2f + 50; }
// Covers one full turn either way: 50 is 0 degrees, 75 is 180, and the ends are -360 and 360.
float sliderToRotation(float value) { return 7.2f * value - 360; }

std::string rounded(float value) { return numberText(std::round(value)); }

// Takes 1 to 9, counted along the rows: 1 gives {0, 0}, 5 gives {0.5, 0.5} and 6 gives {1, 0.5}.
// The division by 3 is on integers and picks the row.
Vec2 anchorOf(int button) {
  return {static_cast<float>((button - 1) % 3) / 2, static_cast<float>((button - 1) / 3) / 2};
}

}  // namespace

void TransWindow::build() {
  placeFromRight({420, 135});
  addBackground("resource/editor/transwindowbg.png", kBackgroundSize);

  const auto caption = [this](const std::string& text, Vec2 at) { addCaption(text, at); };
  caption("x", {-128, -100});
  makeField(Property::X, {-95, -100}, 48, 4);
  caption("y", {-62, -100});
  makeField(Property::Y, {-30, -100}, 48, 4);

  caption("scale x %", {-128, -70});
  makeField(Property::ScaleX, {-62, -70}, 34, 3);
  pScaleXSlider = &makeSlider(Property::ScaleX, {40, -70});
  caption("scale y %", {-128, -40});
  makeField(Property::ScaleY, {-62, -40}, 34, 3);
  pScaleYSlider = &makeSlider(Property::ScaleY, {40, -40});
  auto& link = pDisplayGroup.add<Image>(Path("resource/editor/scalelink.png"), Vec2{35, 23});
  link.setPosition({122, -55});
  auto& linked = pDisplayGroup.add<Image>(Path("resource/editor/scalelink_sel.png"), Vec2{35, 23});
  linked.setPosition(link.position());
  // This image lies exactly over the plain one and shows while the axes are linked, so both have
  // to take the tap for the link to be switched on and off.
  pScaleLinkMark = &linked;
  link.onTap(pScope, [this] { toggleScaleLink(); });
  linked.onTap(pScope, [this] { toggleScaleLink(); });

  caption("rotation", {-128, -10});
  makeField(Property::Rotation, {-62, -10}, 34, 3);
  pRotationSlider = &makeSlider(Property::Rotation, {40, -10});
  caption("alpha %", {-128, 20});
  makeField(Property::Alpha, {-62, 20}, 34, 3);
  pAlphaSlider = &makeSlider(Property::Alpha, {40, 20});

  caption("anchor", {-128, 52});
  for (int button = 1; button <= 9; ++button) {
    const Vec2 at{-108 + 20 * static_cast<float>((button - 1) % 3),
                  76 + 20 * static_cast<float>((button - 1) / 3)};
    auto& toggle = pDisplayGroup.add<Image>(Path("resource/editor/anchorbutton.png"), Vec2{20, 20});
    toggle.setPosition(at);
    auto& mark =
        pDisplayGroup.add<Image>(Path("resource/editor/anchorbutton_sel.png"), Vec2{20, 20});
    mark.setPosition(at);
    pAnchorMarks[button - 1] = &mark;
    toggle.onTap(pScope, [this, button] { onAnchorButtonTap(button); });
    mark.onTap(pScope, [this, button] { onAnchorButtonTap(button); });
  }
  caption("selected", {-30, 52});
  pSelectedItemText =
      &pDisplayGroup.add<Text>("Empty", TextStyle{.size = 11, .color = kInk, .width = 100});
  pSelectedItemText->anchor = {0, 0.5f};
  pSelectedItemText->setPosition({-30, 72});

  caption("blend", {30, -100});
  auto& blendBox = pDisplayGroup.add<Rectangle>(Rect::around({100, -100}, {65, 17}), kWhite);
  blendBox.strokeColor = Color::hex(0xa9aeb8);
  blendBox.strokeWidth = 1;
  pBlendModeText = &pDisplayGroup.add<Text>(
      "normal", TextStyle{.size = 11, .color = kInk, .align = Align::Right, .width = 60});
  pBlendModeText->setPosition({100, -100});
  blendBox.onTap(pScope, [this] { showBlendModeOptions(); });
  pBlendModeOptions = &pDisplayGroup.add<Group>();
  // The options open below the box, 16 units apart from -84 on. At a height of 17 they overlap by
  // 1, so that neighbouring borders fall together.
  float y = -100 + 16;
  for (const char* mode : kBlendModes) {
    auto& box = pBlendModeOptions->add<Rectangle>(Rect::around({100, y}, {65, 17}), kWhite);
    box.strokeColor = Color::hex(0xa9aeb8);
    box.strokeWidth = 1;
    auto& name = pBlendModeOptions->add<Text>(
        mode, TextStyle{.size = 11, .color = kBlack, .align = Align::Center, .width = 65});
    name.setPosition({100, y});
    const std::string chosen = mode;
    box.onTap(pScope, [this, chosen] { onChangeBlendMode(chosen); });
    y += 16;
  }
  pBlendModeOptions->visible = false;
  // Comes last because it moves the sliders and sets texts through pointers made above.
  resetWindow();
}

TextField& TransWindow::makeField(Property property, Vec2 at, float width, std::size_t maxChars) {
  TextField& field = addField({.size = {width, kFieldHeight},
                               .center = at,
                               .fontSize = 11,
                               .align = Align::Right,
                               .color = kInk,
                               .placeholder = "0"});
  // Filed under the property's number, which is how setField and applyField find the field again.
  pFields[static_cast<int>(property)] = &field;
  pScope.listen(field.edits(), [this, property, maxChars](EditPhase phase) {
    onChangeTextField(property, phase, maxChars);
  });
  return field;
}

Slider& TransWindow::makeSlider(Property property, Vec2 at) {
  Slider& slider =
      pDisplayGroup.attach<Slider>(SliderOptions{.center = at,
                                                 .length = kSliderLength,
                                                 .thickness = 12,
                                                 .sheet = Path("resource/editor/slidersheet.png")});
  pScope.listen(slider.changes(), [this, property](float value) {
    // Changes that the window itself causes are dropped here; otherwise a typed value would come
    // back as a slider edit.
    if (!pMovingSliders) onChangeSlider(property, value);
  });
  return slider;
}

void TransWindow::setField(Property property, const std::string& text) {
  if (TextField* field = pFields[static_cast<int>(property)]) field->setText(text);
}

// True means that the caller has to stop; the alert has then been shown.
bool TransWindow::refuseWithoutSelection(const std::string& message) {
  if (pEditorScene.getSelectedItem()) return false;
  alert("Atention", message);
  return true;
}

void TransWindow::onChangeTextField(Property property, EditPhase phase, std::size_t maxChars) {
  TextField& field = *pFields[static_cast<int>(property)];
  if (phase == EditPhase::Began) {
    if (refuseWithoutSelection()) field.endEditing();
    return;
  }
  // Returns without an alert, as the start of the edit has its own.
  if (!pEditorScene.getSelectedItem()) return;
  if (phase == EditPhase::Editing) {
    const std::string kept = numericFieldText(field.text(), maxChars);
    if (kept != field.text()) field.setText(kept);
    return;
  }
  applyField(property);
}

void TransWindow::applyField(Property property) {
  const auto number = [this](Property which) {
    return fieldNumber(pFields[static_cast<int>(which)]->text());
  };
  // Clamps the slider only: a typed scale of 500 % would lie at 112.5, so the slider stops at 100
  // while the scene is still given 500 %.
  const auto moveSlider = [this](Slider* slider, float value) {
    pMovingSliders = true;
    slider->setValue(std::clamp(value, 0.f, 100.f));
    pMovingSliders = false;
  };
  switch (property) {
    case Property::X: return pEditorScene.transportSelectedItem(number(Property::X), std::nullopt);
    case Property::Y: return pEditorScene.transportSelectedItem(std::nullopt, number(Property::Y));
    case Property::ScaleX:
    case Property::ScaleY: {
      const Property other = property == Property::ScaleX ? Property::ScaleY : Property::ScaleX;
      // Copied before the fields are read, so that both axes get the same number and both sliders
      // move.
      if (pIsLinked) setField(other, pFields[static_cast<int>(property)]->text());
      // A field that holds no number leaves its axis as it is.
      const auto horizontal = number(Property::ScaleX);
      const auto vertical = number(Property::ScaleY);
      if (horizontal) moveSlider(pScaleXSlider, scaleToSlider(*horizontal));
      if (vertical) moveSlider(pScaleYSlider, scaleToSlider(*vertical));
      return pEditorScene.scaleSelectedItem(
          horizontal ? std::optional(*horizontal / 100) : std::nullopt,
          vertical ? std::optional(*vertical / 100) : std::nullopt);
    }
    case Property::Rotation: {
      // No number and anything beyond a full turn both count as 0, without taking a remainder: 400
      // gives 0, not 40.
      float degrees = number(Property::Rotation).value_or(0);
      if (degrees > 360 || degrees < -360) degrees = 0;
      moveSlider(pRotationSlider, rotationToSlider(degrees));
      return pEditorScene.rotateSelectedItem(degrees);
    }
    case Property::Alpha: {
      const auto percent = number(Property::Alpha);
      // A field without a number changes nothing here, unlike for rotation. A number out of range
      // is cut, so 250 becomes an alpha of 1.
      if (!percent) return;
      const float alpha = std::clamp(*percent / 100, 0.f, 1.f);
      moveSlider(pAlphaSlider, alpha * 100);
      return pEditorScene.setAlphaSelectedItem(alpha);
    }
  }
}

void TransWindow::onChangeSlider(Property property, float value) {
  if (refuseWithoutSelection()) return;
  switch (property) {
    case Property::ScaleX:
    case Property::ScaleY: {
      const bool horizontal = property == Property::ScaleX;
      const float percent = sliderToScale(value);
      setField(property, rounded(percent));
      std::optional<float> other;
      if (pIsLinked) {
        const Property otherField = horizontal ? Property::ScaleY : Property::ScaleX;
        setField(otherField, rounded(percent));
        // The other slider is moved by code here, so the flag keeps its change from starting this
        // method a second time for the other axis.
        pMovingSliders = true;
        (horizontal ? pScaleYSlider : pScaleXSlider)->setValue(value);
        pMovingSliders = false;
        other = std::round(percent) / 100;
      }
      return horizontal ? pEditorScene.scaleSelectedItem(percent / 100, other)
                        : pEditorScene.scaleSelectedItem(other, percent / 100);
    }
    case Property::Rotation: {
      const float degrees = sliderToRotation(value);
      setField(Property::Rotation, rounded(degrees));
      return pEditorScene.rotateSelectedItem(degrees);
    }
    case Property::Alpha:
      setField(Property::Alpha, rounded(value));
      return pEditorScene.setAlphaSelectedItem(value / 100);
    // X and Y have no slider.
    default: return;
  }
}

void TransWindow::showBlendModeOptions() {
  if (refuseWithoutSelection()) return;
  // A second tap closes the list. Bringing it to the front keeps the controls below the box from
  // covering it.
  pBlendModeOptions->visible = !pBlendModeOptions->visible;
  if (pBlendModeOptions->visible) pBlendModeOptions->toFront();
}

void TransWindow::onChangeBlendMode(const std::string& mode) {
  pBlendModeText->setText(mode);
  pBlendModeOptions->visible = false;
  pEditorScene.setBlendModeSelectedItem(mode);
}

void TransWindow::toggleScaleLink() {
  // Switching the link on does not even out the two scales; that happens with the next edit of
  // either one.
  pIsLinked = !pIsLinked;
  pScaleLinkMark->visible = pIsLinked;
}

void TransWindow::onAnchorButtonTap(int button) {
  SceneItem* item = pEditorScene.getSelectedItem();
  if (!item) return alert("Atention", "No item selected");
  // Checked before the mark moves, so a refused tap leaves the marks as they were.
  if (pEditorScene.currentTransition(*item) != EditorScene::kInitialState) {
    return alert("Ops!", "Anchor Points can only be set at the initial position");
  }
  selectAnchorButton(button);
  const Vec2 anchor = anchorOf(button);
  pEditorScene.changeSelectedItemAnchorPoints(anchor.x, anchor.y);
}

void TransWindow::selectAnchorButton(int button) {
  // No button has the number 0, so passing it clears all marks.
  for (int index = 1; index <= 9; ++index) pAnchorMarks[index - 1]->visible = index == button;
}

void TransWindow::showValues(const SceneItem& item, bool round) {
  const Group& group = item.pDisplayGroup;
  const auto text = [round](float value) { return round ? rounded(value) : numberText(value); };
  setField(Property::X, numberText(group.x));
  setField(Property::Y, numberText(group.y));
  setField(Property::ScaleX, text(group.xScale * 100));
  setField(Property::ScaleY, text(group.yScale * 100));
  setField(Property::Rotation, text(group.rotation));
  setField(Property::Alpha, text(group.alpha * 100));
  // Without the flag these moves would count as edits and send the clamped positions back: an item
  // scaled to 500 % would be set to 400 %.
  pMovingSliders = true;
  pScaleXSlider->setValue(std::clamp(scaleToSlider(group.xScale * 100), 0.f, 100.f));
  pScaleYSlider->setValue(std::clamp(scaleToSlider(group.yScale * 100), 0.f, 100.f));
  // A rotation beyond a full turn puts the slider in the middle, as in applyField, while the field
  // shows the real angle.
  const float degrees = std::abs(group.rotation) > 360 ? 0 : group.rotation;
  pRotationSlider->setValue(rotationToSlider(degrees));
  pAlphaSlider->setValue(std::clamp(group.alpha * 100, 0.f, 100.f));
  pMovingSliders = false;
}

void TransWindow::selectItem(SceneItem* item) {
  if (!item) return resetWindow();
  showValues(*item, false);
  const Group& group = item->pDisplayGroup;
  if (group.numChildren() > 0) {
    // The blend mode is read from the item's first child if that is an image. The image holds a
    // blend value and not a name, so each name is converted for the comparison.
    if (const auto* image = dynamic_cast<const Image*>(&group.child(0))) {
      for (const char* mode : kBlendModes) {
        if (blendNamed(mode) == image->blend) pBlendModeText->setText(mode);
      }
    }
  }
  pSelectedItemText->setText(item->pId);
  // Stays 0, which marks no button, for an anchor off the grid such as {0.3, 0.5}. The exact
  // comparison works because 0, 0.5 and 1 have exact float values.
  int chosen = 0;
  for (int button = 1; button <= 9; ++button) {
    if (anchorOf(button) == group.anchor) chosen = button;
  }
  selectAnchorButton(chosen);
}

void TransWindow::updateWindow() {
  // The transitions window calls this after putting the item into another state, so the values are
  // read from the group and not from the fields.
  if (SceneItem* item = pEditorScene.getSelectedItem()) showValues(*item, true);
}

void TransWindow::changeCoordinates(float x, float y) {
  // Only the two fields are written here, without a call on the scene.
  setField(Property::X, numberText(x));
  setField(Property::Y, numberText(y));
}

void TransWindow::resetWindow() {
  setField(Property::X, "0");
  setField(Property::Y, "0");
  setField(Property::ScaleX, "1");
  setField(Property::ScaleY, "1");
  setField(Property::Rotation, "0");
  setField(Property::Alpha, "100");
  // With nothing selected, an unguarded move would end in the alert of refuseWithoutSelection.
  pMovingSliders = true;
  pScaleXSlider->setValue(50);
  pScaleYSlider->setValue(50);
  pRotationSlider->setValue(50);
  pAlphaSlider->setValue(0);
  pMovingSliders = false;
  pBlendModeText->setText("normal");
  pSelectedItemText->setText("Empty");
  selectAnchorButton(0);
}
