/*
 * Colours a large picture of the face in a mirror, group by group. create() makes a button and a
 * neutral brightness for each group, gathers the pictures a colour tints, moves the face and
 * copies of what she wears into the mirror, then applies the colours it was given. After that a
 * tap on a dot runs through colorizeModel() and a drag of the knob through
 * changeBrightnessModel(), which scales the stored, unscaled colour. pSelected names the group
 * whose brightness is used, so a selection has to come before any colouring. The caller hears
 * nothing until OK, when the callback gets the scaled colours.
 */
#include "scenes/dressupgame/makeuproom.h"

#include <algorithm>
#include <ranges>

#include "core/booksystem/config.h"
#include "core/booksystem/sceneitems/imageitem.h"
#include "core/buttons.h"
#include "platform/display/picture.h"
#include "platform/input/touchtracker.h"
#include "platform/scene/scenemanager.h"
#include "scenes/dressupgame/colours.h"

namespace {

const Path kFolder = "resource/dressupgame/makeuproom/";

const std::array<std::string, 6> kGroups{"hair", "eyes", "lips", "skin", "makeup", "powders"};

// The knob runs between these heights of the layer. Its value is its height on a track that
// reaches half a knob's travel beyond both ends, so that no end makes a colour black or white.
constexpr float kKnobTop = 235;
constexpr float kKnobBottom = 720;
constexpr float kTrackBottom = kKnobBottom + 400.f / 2;
// The length is 485 of travel plus 400, so 885. The lowest knob place, 720, gives (920 - 720) /
// 885 = 0.23 and the highest, 235, gives 0.77; with kNeutral added, the brightness factor runs
// from about 0.73 to 1.27.
constexpr float kTrackLength = kKnobBottom - kKnobTop + 400;
// The value at mid-travel: height 477.5 gives 442.5 / 885 = 0.5. Added to that value it makes the
// factor 1, which leaves a colour as chosen.
constexpr float kNeutral = 0.5f;

constexpr Vec2 kPaletteCenter{418, 480};
constexpr Vec2 kDotSpacing{117, 105};
constexpr Vec2 kDotSize{104, 104};
constexpr Vec2 kDotFrontSize{69, 69};

// The mirror shows her at 1.2 times her size in the room, her face where the layout puts it.
constexpr float kMirrorScale = 1.2f;
constexpr Vec2 kModelInMirror{612, 85.2f};
constexpr Vec2 kGlassCenter{960, 440};
constexpr Vec2 kGlassSize{564, 604};
/// The mirror's own pictures of her face, bottom to top.
const std::array<std::string, 10> kFace{"hairback",  "skin", "hair",   "powders",  "makeup",
                                        "eyewhites", "eyes", "pupils", "eyebrows", "lips"};

float valueAt(float y) { return (kTrackBottom - y) / kTrackLength; }
// The inverse of valueAt(), so that a stored brightness puts the knob back where it was left.
float heightOf(float value) { return kTrackBottom - kTrackLength * value; }

}  // namespace

void MakeUpRoom::create(const SceneParams& params) {
  const auto makeUp = params.as<MakeUpParams>();
  useConfiguredLanguage();
  pCallback = makeUp.callback;
  SceneLayer* layer = loadLayout(pDisplayGroup, kFolder + "makeuproom.xml");
  if (!layer) return trace("Error: Login XML file doesn't exist");
  pLayer = layer;
  layer->pId = "dressRoomScene";
  layer->group("background").swallowInput();

  pKnob = layer->group("sliderball");
  trackTouches(pScope, *pKnob,
               {.onPress = [this](const Touch& touch) { onTouchSlider(touch); },
                .onMove = [this](const Touch& touch) { onTouchSlider(touch); },
                .onRelease = [this](const Touch& touch) { onTouchSlider(touch); }});
  layer->onButton("okbutton", [this] { onOkButton(); });

  for (const std::string& group : kGroups) {
    addButton(group);
    pBrightness[group] = kNeutral;
  }
  // The previews have to exist before the mirror is built: buildMirror() links a worn picture to
  // its colour group only when that group is already in pPreviews.
  collectPreviews();
  buildMirror(makeUp.mirror);
  // colorizeModel() reads pBrightness[pSelected]. With nothing selected, the empty name would
  // create an entry of 0 and a factor of 0.5; with the first group selected the factor is 0.5 +
  // 0.5 = 1.
  selectCategory(0);
  // A group that has no colour yet is shown as it is drawn.
  for (const auto& [group, color] : makeUp.colorize) {
    if (pPreviews.contains(group) && color) colorizeModel(group, color);
  }
}

// Joins a group's two icons under one new parent that takes the tap. The parent stands where the
// normal icon stood and both icons move to its origin, so the selected icon's own place in the
// layout does not count.
void MakeUpRoom::addButton(const std::string& group) {
  SceneLayer& layer = *pLayer;
  Group& normal = layer.group(group + "icon");
  Group& selected = layer.group(group + "icon_sel");
  auto& button = layer.pDisplayGroup.add<Group>();
  button.contentAnchored = true;
  button.setPosition(normal.position());
  for (Group* icon : {&normal, &selected}) {
    button.insert(*icon);
    icon->setPosition({});
  }
  Button& entry = pButtons.emplace_back(Button{.group = group, .button = button});
  if (auto* item = layer.getItemById<ImageItem>(group + "icon")) entry.normal = item->pMainImage;
  if (auto* item = layer.getItemById<ImageItem>(group + "icon_sel")) {
    entry.selected = item->pMainImage;
  }
  if (auto* preview = layer.getItemById(group)) {
    // An absent attribute differs from an empty list: without the attribute the category keeps the
    // palette that is showing, while an empty list replaces it with one that has no dots.
    entry.hasColors = preview->pItemXML->attribute("colors").has_value();
    entry.colors = preview->pItemXML->colorList("colors");
  }
  // The handler keeps an index because a reference into pButtons would dangle once a later
  // emplace_back reallocates the vector.
  const std::size_t index = pButtons.size() - 1;
  button.onTap(pScope, [this, index] { selectCategory(index); });
}

void MakeUpRoom::buildMirror(const std::vector<MirrorPicture>& worn) {
  using Depth = MirrorPicture::Depth;
  auto& glass = pLayer->pDisplayGroup.add<Group>();
  glass.setPosition(kGlassCenter);
  glass.setMask(kFolder + "glass.png");
  if (glass.mask) {
    const Vec2 drawn = glass.mask->picture->size();
    glass.mask->scale = {kGlassSize.x / drawn.x, kGlassSize.y / drawn.y};
  }
  const auto addWorn = [&](Depth depth) {
    for (const MirrorPicture& picture : worn) {
      if (picture.depth != depth) continue;
      // Converts from the model's coordinates to the glass, whose origin lies at kGlassCenter. A
      // picture centred at {100, 100} lands at 612 + 120 - 960 = -228 across and 85.2 + 120 - 440
      // = -234.8 down.
      auto& copy = glass.add<Image>(picture.picture, picture.size * kMirrorScale,
                                    kModelInMirror + picture.center * kMirrorScale - kGlassCenter);
      copy.tint = picture.tint;
      copy.filter = picture.filter;
      // The copy joins the group's preview, so later changes of colour and brightness reach it
      // together with the face.
      if (picture.group && pPreviews.contains(*picture.group)) {
        pPreviews[*picture.group].pictures.emplace_back(copy);
      }
    }
  };
  const auto addFace = [&](std::string_view id) {
    if (SceneItem* item = pLayer->getItemById(std::string(id))) {
      Group& part = item->pDisplayGroup;
      // Read before the part changes parent; subtracting the glass centre then keeps the part
      // where the layout put it.
      const Vec2 at = part.position();
      glass.insert(part);
      part.setPosition(at - kGlassCenter);
    }
  };
  // The order of these calls is the stacking order. The back hair goes in between the two worn
  // layers, and the rest of the face covers what belongs under it.
  addWorn(Depth::BehindHead);
  addFace(kFace.front());
  addWorn(Depth::UnderFace);
  for (const std::string& id : kFace | std::views::drop(1)) addFace(id);
  addWorn(Depth::OverFace);
}

void MakeUpRoom::collectPreviews() {
  for (const std::string& group : kGroups) {
    Preview& preview = pPreviews[group];
    // Hair tints three pictures with one colour, so the eyebrows follow it without being a group
    // themselves.
    const std::vector<std::string> ids =
        group == "hair" ? std::vector<std::string>{"eyebrows", "hair", "hairback"}
                        : std::vector<std::string>{group};
    for (const std::string& id : ids) {
      auto* item = pLayer->getItemById<ImageItem>(id);
      if (item && item->pMainImage) preview.pictures.push_back(item->pMainImage);
    }
  }
}

void MakeUpRoom::selectCategory(std::size_t index) {
  for (Button& button : pButtons) {
    if (button.normal) button.normal->visible = true;
    if (button.selected) button.selected->visible = false;
  }
  Button& chosen = pButtons.at(index);
  // Without a selected icon the normal one stays visible, so the button does not vanish.
  if (chosen.selected) {
    chosen.selected->visible = true;
    if (chosen.normal) chosen.normal->visible = false;
  }
  springFrom(pScope, *chosen.button, 0.5f, 700);
  pSelected = chosen.group;
  createColorDots(chosen.group, chosen);
  placeSlider(pBrightness[pSelected]);
}

void MakeUpRoom::createColorDots(const std::string& group, const Button& button) {
  // A group without a palette of its own leaves the one that is showing.
  if (!button.hasColors || group.empty()) return;
  pPalette.remove();
  auto& palette = pLayer->pDisplayGroup.add<Group>();
  palette.contentAnchored = true;
  palette.setPosition(kPaletteCenter);
  pPalette = palette;
  pDots.clear();
  for (std::size_t i = 0; i < button.colors.size(); ++i) {
    const Color color = button.colors[i];
    auto& dot = palette.add<Group>();
    // Two columns, filled row by row: dot 5 is in column 1 and row 2, at {117, 210}.
    dot.setPosition(
        {kDotSpacing.x * static_cast<float>(i % 2), kDotSpacing.y * static_cast<float>(i / 2)});
    dot.add<Image>(kFolder + "colorbuttonbg.png", kDotSize);
    auto& front = dot.add<Image>(kFolder + "colorbuttonfront.png", kDotFrontSize);
    front.tint = color;
    pDots.push_back({front, color, color});
    dot.onTap(pScope, [this, &dot, group, i] { onTapColorDot(dot, group, i); });
  }
}

void MakeUpRoom::onTapColorDot(Group& dot, const std::string& group, std::size_t index) {
  colorizeModel(group, pDots.at(index).color);
  springFrom(pScope, dot, 0.7f, 700);
}

void MakeUpRoom::changePaletteColors() {
  const float factor = pBrightness[pSelected] + kNeutral;
  for (Dot& dot : pDots) {
    dot.color = scaled(dot.originalColor, factor);
    if (dot.front) dot.front->tint = dot.color;
  }
}

void MakeUpRoom::colorizeModel(const std::string& group, std::optional<Color> color) {
  const auto found = pPreviews.find(group);
  if (found == pPreviews.end()) return;
  Preview& preview = found->second;
  const Color base = color.value_or(preview.color.value_or(kBlack));
  for (const Handle<Image>& picture : preview.pictures) {
    if (picture) picture->tint = base;
  }
  // Kept unscaled, so that moving the knob back to the middle restores the chosen colour instead
  // of scaling an already scaled one.
  preview.originalColor = base;
  changeBrightnessModel(group, pBrightness[pSelected] + kNeutral);
}

void MakeUpRoom::changeBrightnessModel(const std::string& group, float factor) {
  const auto found = pPreviews.find(group);
  // A group without a colour keeps its drawn look while the knob moves. Its brightness is still
  // stored by onTouchSlider() and takes effect once a colour is chosen.
  if (found == pPreviews.end() || !found->second.originalColor) return;
  Preview& preview = found->second;
  preview.color = scaled(*preview.originalColor, factor);
  for (const Handle<Image>& picture : preview.pictures) {
    if (picture) picture->tint = *preview.color;
  }
}

void MakeUpRoom::onTouchSlider(const Touch& touch) {
  Group& knob = *pKnob;
  const float finger = knob.parent()->contentToLocal(touch.position).y;
  // The distance between finger and knob is held through the drag, so the knob does not jump to
  // the finger. With the knob at 477.5 and a press at 500 the grip is 22.5; moving to 600 puts the
  // knob at 577.5, value 0.39.
  if (touch.phase == TouchPhase::Began) pGrip = finger - knob.y;
  if (touch.phase != TouchPhase::Moved) return;
  knob.y = std::clamp(finger - pGrip, kKnobTop, kKnobBottom);
  const float value = valueAt(knob.y);
  pBrightness[pSelected] = value;
  changeBrightnessModel(pSelected, value + kNeutral);
}

void MakeUpRoom::placeSlider(float value) {
  if (pKnob) pKnob->y = heightOf(value);
}

void MakeUpRoom::onOkButton() {
  // The overlay stays up while the button springs, so a second tap could come in; the flag keeps
  // the colours from being reported twice.
  if (std::exchange(pClosing, true)) return;
  // A group that was never coloured is left as the dressing room has it.
  for (const std::string& group : kGroups) {
    // This is the colour at its brightness. Colours passed in by the caller count as well, since
    // create() ran them through colorizeModel().
    const auto& color = pPreviews[group].color;
    if (color && pCallback) pCallback(group, *color);
  }
  Group& ok = pLayer->group("okbutton");
  springFrom(pScope, ok, 0.7f, 700, 0, [] { gScenes->hideOverlay(fade(200)); });
}
