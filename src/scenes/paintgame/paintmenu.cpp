/*
 * Builds the paint screen's side panel from XML and turns touches on it into calls on the canvas.
 * One pass over the tool elements fills pTools; after that the touch callbacks know tools and
 * options by their numbers, counted from 1, and look them up again. Choosing a tool shows its list
 * and can pass on its brush and colour, while choosing an option can pass on a colour or a
 * background. A sticker's touch starts on its thumbnail, where createSticker judges the direction,
 * moves on to a new group made by pullSticker, and ends in onStickerTouch, which hands the group
 * to the canvas.
 */
#include "scenes/paintgame/paintmenu.h"

#include <cstdlib>
#include <optional>
#include <utility>

#include "core/booksystem/config.h"
#include "core/booksystem/soundhandlers.h"
#include "core/buttons.h"
#include "core/designarea.h"
#include "platform/audio/audio.h"
#include "platform/display/image.h"
#include "platform/display/picture.h"
#include "platform/display/stage.h"
#include "platform/input/input.h"
#include "platform/system/files.h"
#include "platform/system/trace.h"
#include "platform/widgets/scrollview.h"
#include "scenes/genericpopup.h"
#include "util/easing.h"

namespace {

constexpr Vec2 kListSize{150, 708};
constexpr float kListPadding = 50;
constexpr float kListEntryX = 75;
constexpr float kListShift = 5;
constexpr float kThumbnailSide = 110;
constexpr Vec2 kSwatchBack{90, 90};
constexpr Vec2 kSwatchFront{69, 69};
// The scale of a swatch at rest; the first one starts at full size.
constexpr float kUnchosenSwatch = 0.85f;
constexpr Color kChosenBack = Color::hex(0xa76735);
/// A finger must move this far on a sticker's thumbnail before the pull or the scroll begins.
constexpr float kPullSlack = 7;
/// A drag at least this many times wider than high pulls a sticker out.
constexpr float kSideways = 4;
/// Big enough for a small finger, without hiding much of a sticker.
constexpr Vec2 kCloseButtonSize{56, 56};
/// A pixel at least this opaque counts as the sticker's own.
constexpr float kSolid = 0.5f;
constexpr float kHeldScale = 1.07f;
constexpr float kHeldAlpha = 0.7f;

// The name may stand in a `file` child or be the element's own text; with neither, the path is
// empty.
Path fileOf(const XmlNode& xml) {
  if (auto file = xml.childValue("file")) return *file;
  return xml.value().value_or("");
}

PaintMenu::OptionKind kindNamed(std::string_view type) {
  if (type == "vectorialbg") return PaintMenu::OptionKind::Background;
  if (type == "stickers") return PaintMenu::OptionKind::Sticker;
  if (type == "color") return PaintMenu::OptionKind::Color;
  return PaintMenu::OptionKind::Other;
}

/// The point of the picture that reaches furthest towards its top right corner, from its centre
/// and in its units: the corner of a square sticker, the rim of a round one, the middle of a
/// diamond's edge. The close button sits there, half on the sticker, so that it plainly belongs to
/// it.
Vec2 topRightOfOutline(Image& picture) {
  // The fallback for a picture without readable or solid pixels. It is half the size each way from
  // the centre, with y negative because display coordinates grow downwards.
  const Vec2 corner{picture.width / 2, -picture.height / 2};
  if (!picture.picture()) return corner;
  const Bitmap& pixels = picture.picture()->pixels();
  if (pixels.empty()) return corner;
  // In pixels from the centre, y upwards: the furthest along the diagonal, then the nearest to it.
  std::optional<std::pair<int, int>> best;
  Vec2 found;
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      if (pixels.at(x, y).a < kSolid) continue;
      // Distances are doubled so that pixel centres stay whole numbers. In a 4 by 4 picture, the
      // top right pixel (3, 0) gets right 3 and up 3, hence rank (6, 0).
      const int right = 2 * x + 1 - pixels.width;
      const int up = pixels.height - 2 * y - 1;
      const std::pair<int, int> rank{right + up, -std::abs(right - up)};
      if (best && rank <= *best) continue;
      best = rank;
      found = {static_cast<float>(right), static_cast<float>(up)};
    }
  }
  if (!best) return corner;
  // Scales the doubled pixel distance to the displayed half size. With 3 of 4 pixels and a corner
  // at (50, -50), the result is (37.5, -37.5), the centre of that pixel.
  return {found.x / static_cast<float>(pixels.width) * corner.x,
          found.y / static_cast<float>(pixels.height) * corner.y};
}

}  // namespace

PaintMenu::PaintMenu(PaintCanvas& canvas, Path resourcesPath, Callback share)
    : pCanvas(canvas), pResourcesPath(std::move(resourcesPath)), pShare(std::move(share)) {}

Image& PaintMenu::addImage(Group& parent, const XmlNode& xml, Vec2 at) {
  return parent.add<Image>(pResourcesPath + fileOf(xml).name, xml.size(), at);
}

// Backgrounds and the options layer must exist before the tools, since buildTool puts each tool's
// list into pOptionsLayer. Tools come before the first choice, which needs a filled pTools.
void PaintMenu::build(const XmlNode& tools) {
  // No stroke begins, and no region is filled, under the panel.
  pDisplayGroup.swallowInput();
  const XmlNode* background = tools.child("background");
  const XmlNode* optionsBackground = tools.child("optionsbackground");
  const float width = background ? background->number("width", 0) : 0;
  // The layout gives the panel's left edge while the group's origin is the middle of its
  // background, hence half the width. Vertically, half the difference between design and stage
  // height is taken off: on a stage 100 units lower than the design, the panel moves up by 50.
  pDisplayGroup.setPosition({gWideScreenCorrection + width / 2 + tools.number("left", 0),
                             tools.number("top", 0) - (kDesignSize.y - gStage->height()) / 2});
  pOptionsX = optionsBackground ? optionsBackground->number("left", 0) : 0;
  if (optionsBackground)
    pOptionsBackground = addImage(pDisplayGroup, *optionsBackground, {pOptionsX, 0});
  pOptionsLayer = &pDisplayGroup.add<Group>();
  if (background) {
    pToolsBackground = addImage(pDisplayGroup, *background, {});
    pToolsBackground->swallowInput();
  }
  const auto toolElements = tools.children("tool");
  for (std::size_t i = 0; i < toolElements.size(); ++i)
    buildTool(*toolElements[i], static_cast<int>(i) + 1);
  // Without tools there is nothing to select, and selectedTool would throw on the empty list; the
  // buttons are still added.
  if (pTools.empty()) return addOptionButtons(tools);

  chooseTool(1);
  Tool& first = pTools.front();
  if (!first.options.empty()) chooseOption(first, first.options.front(), false);
  // chooseTool leaves the brush alone for a tool that has none. Setting it here as well makes a
  // first tool of that kind start with `None` instead of the canvas's default pencil.
  pCanvas.setBrushType(brushNamed(first.type));
  addOptionButtons(tools);
}

void PaintMenu::buildTool(const XmlNode& xml, int index) {
  // This reference holds only until the next tool is appended, because the vector may then move
  // its elements. The callbacks therefore capture the tool's number, not the reference.
  Tool& tool = pTools.emplace_back();
  tool.type = xml.attribute("type", "");
  if (const XmlNode* button = xml.child("button")) {
    tool.button = addImage(pDisplayGroup, *button, button->position());
    tool.button->onTap(pScope, [this, index] {
      gAudio->play(gSoundHandlers->snap);
      chooseTool(index);
    });
  }
  if (const XmlNode* selected = xml.child("buttonselected")) {
    tool.selectedButton = addImage(pDisplayGroup, *selected, selected->position());
    tool.selectedButton->visible = false;
  }
  const XmlNode* options = xml.child("options");
  if (!options) return;
  const OptionKind kind = kindNamed(options->attribute("type", ""));
  if (kind == OptionKind::Background || kind == OptionKind::Sticker) {
    buildList(tool, *options, kind, index);
  } else {
    // An options element of an unknown type also gets swatches, but its options keep the kind
    // `Other`, and choosing one sets no colour.
    buildSwatches(tool, *options, index);
  }
  if (tool.optionGroup) tool.optionGroup->visible = false;
}

void PaintMenu::buildSwatches(Tool& tool, const XmlNode& options, int toolIndex) {
  auto& list = pOptionsLayer->add<Group>();
  list.setPosition({pOptionsX + kListShift, 0});
  const float top = options.number("top", 0);
  const float gap = options.number("yoffset", 0);
  const OptionKind kind = kindNamed(options.attribute("type", ""));
  int j = 0;
  for (const XmlNode* element : options.children("option")) {
    Option& option = tool.options.emplace_back();
    option.kind = kind;
    option.value = element->attribute("value", "#000000");
    option.id = ++j;
    auto& swatch = list.add<Group>();
    // With top 10 and yoffset 80, the first swatch stands at 11 and the third at 10 + 160 + 1 =
    // 171.
    swatch.setPosition({0, top + gap * static_cast<float>(j - 1) + 1});
    auto& back = swatch.add<Image>(pResourcesPath + "colorbuttonbg.png", kSwatchBack);
    auto& front = swatch.add<Image>(pResourcesPath + "colorbuttonfront.png", kSwatchFront);
    front.tint = toColor(option.value).value_or(kBlack);
    // The first swatch looks chosen from the start, in step with chooseTool, which falls back to
    // option 1 while selectedOption is empty.
    back.tint = j == 1 ? kChosenBack : kWhite;
    swatch.setScale(j == 1 ? 1 : kUnchosenSwatch);
    option.view = swatch;
    option.back = back;
    const int optionIndex = j;
    pScope.listen(swatch.touches(), [this, toolIndex, optionIndex](const Touch& touch) {
      onSelectableToolTouch(toolIndex, optionIndex, touch);
      return true;
    });
    swatch.swallowInput();
  }
  tool.optionGroup = list;
}

// Options that are left out take neither a number nor a place. If the second of three has no
// picture, the third gets id 2 and moves up into the second place.
void PaintMenu::buildList(Tool& tool, const XmlNode& options, OptionKind kind, int toolIndex) {
  const Vec2 center{pOptionsX + kListShift, 0};
  auto& view = pOptionsLayer->attach<ScrollView>(
      ScrollViewOptions{.area = Rect::around(center, kListSize), .paddingAfter = kListPadding});
  const float top = options.number("top", 0);
  const float gap = options.number("yoffset", 0);
  int j = 0;
  for (const XmlNode* element : options.children("option")) {
    const std::string value = element->attribute("value", "");
    // Only a build with the camera offers a photo.
    if (kind == OptionKind::Background && value == "custom" && !gConfig->pCameraEnabled) continue;
    // A page or a sticker whose picture is not there is not offered, rather than shown empty.
    const Path thumbnailFile = pResourcesPath + fileOf(*element).name;
    if (!gFiles->exists(thumbnailFile)) {
      trace("[Paint] - Left out {}, which has no picture", thumbnailFile.name);
      continue;
    }
    Option& option = tool.options.emplace_back();
    option.kind = kind;
    option.value = value;
    // Counted only for options that are kept, so that id - 1 is the position in tool.options; the
    // callbacks below index the vector by it.
    option.id = ++j;
    option.background = {.value = value,
                         .offset = {element->number("xoffset", 0), element->number("yoffset", 0)},
                         .scale = {element->number("xscale", 1), element->number("yscale", 1)},
                         .isBackground = element->number("isbackground", 0) == 1};
    // A copy of the element, because pullSticker reads the file and size again long after build
    // has returned.
    option.xml = element->clone();
    option.scrollView = &view;
    auto& thumbnail =
        addImage(view.content(), *element, {kListEntryX, top + gap * static_cast<float>(j - 1)});
    const int optionIndex = j;
    if (kind == OptionKind::Sticker) {
      const Vec2 size = thumbnail.size();
      const float longer = std::max(size.x, size.y);
      // Only shrinks: a sticker of 220 by 110 gets scale 0.5 and shows as 110 by 55, while a
      // smaller one keeps its size. pullSticker later starts from this same scale.
      if (longer > kThumbnailSide) thumbnail.setScale(kThumbnailSide / longer);
      pScope.listen(thumbnail.touches(), [this, toolIndex, optionIndex](const Touch& touch) {
        return createSticker(pTools[toolIndex - 1].options[optionIndex - 1], touch);
      });
    } else {
      thumbnail.onTap(pScope, [this, toolIndex, optionIndex] {
        Tool& owner = pTools[toolIndex - 1];
        chooseOption(owner, owner.options[optionIndex - 1], true);
      });
    }
    option.view = thumbnail;
  }
  tool.optionGroup = view.pDisplayGroup;
}

void PaintMenu::addOptionButtons(const XmlNode& tools) {
  auto& buttons = pDisplayGroup.add<Group>();
  // A button whose element is not in the layout is skipped, so a layout may have any of the three.
  const auto add = [&](const char* name, Callback action) {
    const XmlNode* xml = tools.child(name);
    if (!xml) return;
    addButton(pScope, buttons, pResourcesPath + fileOf(*xml).name, xml->position(),
              std::move(action), xml->size());
  };
  add("restartbutton", [this] { onResetCanvas(); });
  add("savebutton", [this] { pCanvas.saveCanvas(); });
  add("sharebutton", [this] {
    if (pShare) pShare();
  });
}

void PaintMenu::hideToolOptions() {
  for (Tool& tool : pTools) {
    if (tool.optionGroup) tool.optionGroup->visible = false;
  }
}

// Shows one tool as selected and its options as the only visible list. A number outside the list
// changes nothing.
void PaintMenu::chooseTool(int index) {
  if (index < 1 || index > static_cast<int>(pTools.size())) return;
  hideToolOptions();
  for (int i = 1; i <= static_cast<int>(pTools.size()); ++i) {
    Tool& tool = pTools[i - 1];
    tool.selected = i == index;
    if (tool.button) tool.button->visible = !tool.selected;
    if (tool.selectedButton) tool.selectedButton->visible = tool.selected;
  }
  pSelectedTool = index;
  Tool& tool = selectedTool();
  if (tool.optionGroup) tool.optionGroup->visible = true;
  const PaintCanvas::BrushType brush = brushNamed(tool.type);
  // The canvas keeps its last brush and colour while a tool without a brush is selected.
  if (brush == PaintCanvas::BrushType::None) return;
  pCanvas.setBrushType(brush);
  if (brush == PaintCanvas::BrushType::Eraser || tool.options.empty()) return;
  // Restores the colour this tool had when it was last used, or its first one. With selectedOption
  // 3, the value at position 2 is sent.
  pCanvas.setColor(
      tool.options.at(static_cast<std::size_t>(tool.selectedOption.value_or(1) - 1)).value);
}

void PaintMenu::chooseOption(Tool& owner, Option& option, bool withSound) {
  if (withSound) gAudio->play(gSoundHandlers->snap);
  // The number comes from the distance to the start of pTools, so `owner` must be an element of
  // that vector and not a copy.
  const auto toolIndex = static_cast<int>(&owner - pTools.data()) + 1;
  // Recorded before the canvas is told, since afterChooseBackground reads the choice from here.
  pCurrentOption = {toolIndex, option.id};
  if (option.kind == OptionKind::Color) {
    pCanvas.setColor(option.value);
    Tool& tool = selectedTool();
    tool.selectedOption = option.id;
    for (Option& other : tool.options) {
      if (!other.view) continue;
      // A spring still running on an earlier choice would go on changing the scale that is set
      // below.
      other.view->cancelTweens();
      if (other.back) other.back->tint = &other == &option ? kChosenBack : kWhite;
      other.view->setScale(kUnchosenSwatch);
    }
    if (option.view) {
      springFrom(pScope, *option.view, 0.7f, 500);
    }
  } else if (option.kind == OptionKind::Background) {
    pCanvas.setVectorialBackground(option.background);
  }
}

// A swatch reacts when the finger goes down, not when it lifts. The touch's id is kept so that
// another finger's end does not release the focus.
void PaintMenu::onSelectableToolTouch(int toolIndex, int optionIndex, const Touch& touch) {
  Tool& tool = pTools[toolIndex - 1];
  Option& option = tool.options[optionIndex - 1];
  if (touch.began()) {
    if (option.view) gInput->setFocus(*option.view, touch);
    pSwatchTouch = touch.id;
    chooseOption(tool, option, true);
  } else if (touch.over() && pSwatchTouch == touch.id) {
    gInput->releaseFocus(touch);
    pSwatchTouch.reset();
  }
}

void PaintMenu::afterChooseBackground() {
  if (!pCurrentOption || pTools.empty()) return;
  const Option& current = pTools[pCurrentOption->first - 1].options[pCurrentOption->second - 1];
  // The plain board, and a picture marked as a background, leave the colour as it is. For other
  // backgrounds, the selected tool's colour is sent to the canvas again, provided that its options
  // are colours.
  if (current.value == "blank" || current.background.isBackground) return;
  Tool& tool = selectedTool();
  if (tool.options.empty() || tool.options.front().kind != OptionKind::Color) return;
  pCanvas.setColor(
      tool.options.at(static_cast<std::size_t>(tool.selectedOption.value_or(1) - 1)).value);
}

void PaintMenu::onResetCanvas() {
  // An empty board is not worth a question. Otherwise clearing waits for the answer, and a "no"
  // leaves everything in place.
  if (pCanvas.pIsBlank) return;
  askYesOrNo("Are you sure you want to delete your drawing?", "deletedrawing.mp3",
             [this](bool yes) {
               if (yes) pCanvas.resetCanvas();
             });
}

// Stickers.

bool PaintMenu::createSticker(Option& thumbnail, const Touch& touch) {
  // Decides between pulling and scrolling. Movement is summed as absolute steps, so a wobble
  // counts too. Two steps of (4, 1) make (8, 2): the first is below the slack, and at the second
  // the ratio is 4, not above kSideways, so the list scrolls. A sum of (8, 1) pulls the sticker
  // out.
  if (touch.began()) {
    pPull = Pull{touch.id, {}, touch.position};
    if (thumbnail.view) gInput->setFocus(*thumbnail.view, touch);
    return true;
  }
  // Touches of other fingers are consumed without effect while one is being judged, as is the rest
  // of a touch already handed on.
  if (!pPull || pPull->touch != touch.id) return true;
  if (touch.moved()) {
    pPull->moved += Vec2{std::abs(touch.position.x - pPull->last.x),
                         std::abs(touch.position.y - pPull->last.y)};
    pPull->last = touch.position;
    const Vec2 moved = pPull->moved;
    if (length(moved) < kPullSlack) return true;
    // Cleared before the handover, so the direction is decided once for each touch.
    pPull.reset();
    // A purely sideways movement is tested first, which also keeps the division from meeting zero.
    if (moved.y == 0 || moved.x / moved.y > kSideways) {
      pullSticker(thumbnail, touch);
    } else if (thumbnail.scrollView) {
      thumbnail.scrollView->takeFocus(touch);
    }
    return true;
  }
  // The finger lifted before the slack was used up: a mere tap on a thumbnail makes no sticker.
  gInput->releaseFocus(touch);
  pPull.reset();
  return true;
}

void PaintMenu::pullSticker(Option& thumbnail, const Touch& touch) {
  if (!thumbnail.xml || !thumbnail.view) return;
  // The sticker lies above the whole screen until it is dropped, and goes with the screen.
  Group& screen = *pDisplayGroup.parent();
  auto& sticker = screen.add<Group>();
  auto& picture = addImage(sticker, *thumbnail.xml, {});
  auto& close = sticker.add<Image>(pResourcesPath + "stickers/closebutton.png", kCloseButtonSize,
                                   topRightOfOutline(picture));
  close.alpha = 0;
  // The callbacks keep handles and test them, because the close button can remove the sticker
  // while they are still registered.
  Handle<Group> held = sticker;
  close.onTap(pScope, [held] {
    gAudio->play(gSoundHandlers->snap);
    if (held) held->remove();
  });
  // The new sticker starts exactly over its thumbnail, at the same scale, so it seems to come out
  // of the list.
  sticker.setPosition(screen.contentToLocal(thumbnail.view->contentPosition()));
  sticker.setScale(thumbnail.view->xScale);
  // This touch began on the thumbnail, so onStickerTouch gets no beginning for it. The grab point
  // and the held sticker, which it would set there, are set here instead.
  pGrab = screen.contentToLocal(touch.position) - sticker.position();
  pHeldSticker = sticker;
  pScope.tween(sticker, {.scale = kHeldScale, .alpha = kHeldAlpha, .time = 100});
  Handle<Image> closeHandle = close;
  pScope.listen(sticker.touches(), [this, held, closeHandle](const Touch& each) {
    return held && closeHandle && onStickerTouch(*held, *closeHandle, each);
  });
  // From here on the same finger's movements go to the sticker's listener instead of the
  // thumbnail's.
  gInput->setFocus(sticker, touch);
  sticker.toFront();
}

bool PaintMenu::onStickerTouch(Group& sticker, Image& closeButton, const Touch& touch) {
  Group& parent = *sticker.parent();
  if (touch.began()) {
    gInput->setFocus(sticker, touch);
    pHeldSticker = sticker;
    // The offset keeps the sticker from jumping under the finger. Taken at (410, 290) while the
    // sticker is at (400, 300), it is (10, -10); a move to (500, 300) then puts the sticker at
    // (490, 310).
    pGrab = parent.contentToLocal(touch.position) - sticker.position();
    sticker.toFront();
    // The last drop may have left a delayed fade-out waiting, which would hide the button during
    // this hold.
    closeButton.cancelTweens();
    pScope.tween(closeButton, {.alpha = 1, .time = 200});
    pScope.tween(sticker, {.scale = kHeldScale, .alpha = kHeldAlpha, .time = 100});
    return true;
  }
  // Movements and ends for a sticker that is not the held one are passed on unconsumed.
  if (pHeldSticker.get() != &sticker) return false;
  if (touch.moved()) {
    sticker.setPosition(parent.contentToLocal(touch.position) - pGrab);
    return true;
  }
  gInput->releaseFocus(touch);
  pHeldSticker = {};
  pScope.tween(sticker, {.scale = 1, .alpha = 1, .time = 100});
  closeButton.cancelTweens();
  pScope.tween(closeButton, {.alpha = 1, .time = 200});
  // Both fades start counting now: the button is fully visible after 200 ms and begins to vanish
  // at 2000 ms, which leaves time to tap it.
  pScope.tween(closeButton, {.alpha = 0, .time = 200, .delay = 2000});
  // Taken before the canvas adopts the sticker, because its position is relative to its group.
  // Converting back through the new parent keeps it where it was dropped.
  const Vec2 onScreen = parent.localToContent(sticker.position());
  pCanvas.addSticker(sticker);
  sticker.setPosition(sticker.parent()->contentToLocal(onScreen));
  return true;
}
