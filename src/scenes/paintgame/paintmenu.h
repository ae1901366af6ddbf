#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/component.h"
#include "platform/display/group.h"
#include "platform/display/image.h"
#include "scenes/paintgame/paintcanvas.h"
#include "util/xmlnode.h"

class ScrollView;

/// The tool panel on the left of the paint screen, built from the layout's `tools` element: a
/// column of tools, beside it the selected tool's swatches, backgrounds or stickers, and the
/// restart, save and share buttons. Stickers are pulled sideways out of their list onto the board.
class PaintMenu final : public Component {
 public:
  enum class OptionKind { Color, Background, Sticker, Other };

  struct Option {
    OptionKind kind = OptionKind::Other;
    std::string value;
    /// From 1.
    int id = 0;
    /// What the child sees and touches: a swatch's group, a thumbnail.
    Handle<DisplayObject> view;
    Handle<Image> back;
    PaintCanvas::Background background;
    std::shared_ptr<XmlNode> xml;
    ScrollView* scrollView = nullptr;
  };

  struct Tool {
    std::string type;
    Handle<Image> button;
    Handle<Image> selectedButton;
    bool selected = false;
    std::vector<Option> options;
    /// The list shown while the tool is selected; none for a tool without options.
    Handle<DisplayObject> optionGroup;
    std::optional<int> selectedOption;
  };

  /// `share` runs when the share button is pressed.
  PaintMenu(PaintCanvas& canvas, Path resourcesPath, Callback share);

  void build(const XmlNode& tools);
  /// From 1.
  void chooseTool(int index);
  void chooseOption(Tool& tool, Option& option, bool withSound);
  void afterChooseBackground();
  void onResetCanvas();

  std::vector<Tool> pTools;
  int pSelectedTool = 1;

 private:
  Tool& selectedTool() { return pTools.at(static_cast<std::size_t>(pSelectedTool - 1)); }
  Image& addImage(Group& parent, const XmlNode& xml, Vec2 at);
  void buildTool(const XmlNode& xml, int index);
  void buildSwatches(Tool& tool, const XmlNode& options, int toolIndex);
  void buildList(Tool& tool, const XmlNode& options, OptionKind kind, int toolIndex);
  void hideToolOptions();
  void onSelectableToolTouch(int toolIndex, int optionIndex, const Touch& touch);
  bool createSticker(Option& thumbnail, const Touch& touch);
  void pullSticker(Option& thumbnail, const Touch& touch);
  bool onStickerTouch(Group& sticker, Image& closeButton, const Touch& touch);
  void addOptionButtons(const XmlNode& tools);

  PaintCanvas& pCanvas;
  const Path pResourcesPath;
  Callback pShare;
  Group* pOptionsLayer = nullptr;
  Handle<Image> pToolsBackground;
  Handle<Image> pOptionsBackground;
  float pOptionsX = 0;
  /// The option chosen last, of any tool.
  std::optional<std::pair<int, int>> pCurrentOption;
  /// A thumbnail's touch under way.
  struct Pull {
    int touch = 0;
    Vec2 moved;
    Vec2 last;
  };
  std::optional<Pull> pPull;
  std::optional<int> pSwatchTouch;
  /// The sticker that a finger holds, and where it was taken.
  Handle<Group> pHeldSticker;
  Vec2 pGrab;
};
