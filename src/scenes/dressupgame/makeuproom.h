#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/booksystem/scenelayer.h"
#include "platform/display/image.h"
#include "platform/scene/scene.h"
#include "scenes/dressupgame/dressupmodel.h"

/// For `scenes::kMakeUpRoom`.
struct MakeUpParams {
  /// The dressing room's colour groups and their colours.
  GroupColors colorize;
  /// What she wears and is dressed in around her face, bottom to top.
  std::vector<MirrorPicture> mirror;
  /// Told each group's colour on OK.
  std::function<void(const std::string&, Color)> callback;
};

/// The overlay in which the child colours Pompom's hair, eyes, lips, skin, make-up and powders on
/// a large picture of her face, and makes each colour lighter or darker with a knob. OK hands the
/// colours to the dressing room.
class MakeUpRoom final : public Scene {
 public:
  void create(const SceneParams& params) override;

  /// Shows the palette's dots at the brightness of the group they colour, so that a dot gives
  /// the colour it shows.
  void changePaletteColors();

 private:
  /// The pictures of the face that one colour tints.
  struct Preview {
    std::vector<Handle<Image>> pictures;
    /// The colour last chosen, and that colour at the group's brightness.
    std::optional<Color> originalColor;
    std::optional<Color> color;
  };

  /// One colour of the palette.
  struct Dot {
    Handle<Image> front;
    Color originalColor;
    /// What the dot shows, and gives when tapped.
    Color color;
  };

  struct Button {
    std::string group;
    Handle<Group> button;
    Handle<Image> normal;
    Handle<Image> selected;
    std::vector<Color> colors;
    bool hasColors = false;
  };

  void addButton(const std::string& group);
  void collectPreviews();
  /// Puts her face, and what she wears around it, behind the mirror's glass.
  void buildMirror(const std::vector<MirrorPicture>& worn);
  void selectCategory(std::size_t index);
  void createColorDots(const std::string& group, const Button& button);
  void onTapColorDot(Group& dot, const std::string& group, std::size_t index);
  void colorizeModel(const std::string& group, std::optional<Color> color = {});
  void changeBrightnessModel(const std::string& group, float factor);
  void onTouchSlider(const Touch& touch);
  void placeSlider(float value);
  void onOkButton();

  Handle<SceneLayer> pLayer;
  std::vector<Button> pButtons;
  std::map<std::string, Preview> pPreviews;
  Handle<Group> pPalette;
  std::vector<Dot> pDots;
  Handle<Group> pKnob;
  float pGrip = 0;
  std::map<std::string, float> pBrightness;
  std::string pSelected;
  std::function<void(const std::string&, Color)> pCallback;
  bool pClosing = false;
};
