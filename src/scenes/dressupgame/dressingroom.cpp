/*
 * Builds the dress-up room from XML: a layer with the menu, and a model whose clothes, hair and
 * colours the menu changes. A tapped thumbnail ends in chooseItem, which puts a new picture at the
 * front of its category's list, fades out the one before and has correctZIndex restore the
 * stacking. Colours of named groups go through colorizeModel, which remembers them for pictures
 * put on later and for the make-up overlay. Blinking and delayed lines run on pMoments, which exit
 * cancels and enter starts afresh. The model can leave for a scenario and comes back through
 * recoverModel.
 */
#include "scenes/dressupgame/dressingroom.h"

#include <algorithm>

#include "core/ads/adservice.h"
#include "core/booksystem/buildsettings.h"
#include "core/booksystem/config.h"
#include "core/booksystem/sceneitems/groupitem.h"
#include "core/booksystem/sceneitems/imageitem.h"
#include "core/booksystem/soundmanager.h"
#include "core/buttons.h"
#include "core/designarea.h"
#include "core/scenenames.h"
#include "platform/desktop/desktop.h"
#include "platform/input/input.h"
#include "platform/input/touchtracker.h"
#include "platform/render/screen.h"
#include "platform/system/random.h"
#include "platform/widgets/slider.h"
#include "scenes/dressupgame/colours.h"
#include "scenes/dressupgame/makeuproom.h"
#include "scenes/dressupgame/scenario.h"
#include "scenes/genericpopup.h"
#include "scenes/lib/optionsmenu.h"
#include "scenes/lib/outside.h"
#include "scenes/lib/parentalgate.h"
#include "scenes/shellstate.h"
#include "util/easing.h"
#include "util/globalfunctions.h"
#include "util/localize.h"
#include "util/tablehelper.h"
#include "util/xmlparser.h"

namespace {

const Path kFolder = "resource/dressupgame/";
const Path kRoomFolder = kFolder + "dressingroom/";

constexpr Milliseconds kBlinkPeriod = 5000;
constexpr Milliseconds kLineDelay = 800;
// A change of clothes overlaps: the new picture fades in from 300 to 800 ms and the old one fades
// out from 600 to 900 ms, so the model is not bare in between.
constexpr Milliseconds kWornFadeIn = 500;
constexpr Milliseconds kWornFadeInDelay = 300;
constexpr Milliseconds kWornFadeOut = 300;
constexpr Milliseconds kWornFadeOutDelay = 600;
constexpr float kShoeScale = 0.96f;
constexpr Color kHairThumbnailColor = Color::hex(0x123F83);
constexpr float kListRoomBelow = 50;
constexpr float kCornerInset = 70;
constexpr float kEffectsVolume = 0.5f;
/// The part of the model that a saved picture shows, in the model's own coordinates.
constexpr Rect kPictureArea{20, 20, 560, 730};

/// The four layers of a hairstyle, in the order in which they are put on.
const std::vector<std::string> kHairLayers{"haircomplementback", "hairback", "hairfront",
                                           "haircomplementfront"};
/// The hair layers that lie behind the body.
const std::vector<std::string> kBackHair{"haircomplementback", "hairback"};
/// Bottom to top, above the hair and any other category.
const std::vector<std::string> kLayering{"shoes", "dresses", "necklaces", "handbags",
                                         "hats",  "bows",    "glasses"};

bool isHair(const std::string& category) {
  return std::ranges::find(kHairLayers, category) != kHairLayers.end();
}

// Empty pieces are dropped, so "a,,b" gives two ids; a missing attribute gives an empty list.
std::vector<std::string> splitIds(const std::optional<std::string>& text) {
  std::vector<std::string> ids;
  if (!text) return ids;
  for (const std::string& piece : TableHelper::explode(",", *text)) {
    if (!piece.empty()) ids.push_back(piece);
  }
  return ids;
}

// Without an element the values are read from an empty node, so the list still gets its default
// area of 100 by 200.
ScrollViewOptions listOptions(const XmlNode* xml) {
  const XmlNode none = *XmlNode::newNode("none");
  const XmlNode& list = xml ? *xml : none;
  return {
      .area = Rect::at(list.position(), {list.number("width", 100), list.number("height", 200)}),
      .paddingAfter = kListRoomBelow};
}

/// A picture named by an element's text and sized by its `width` and `height`.
Image& addIcon(Group& parent, const XmlNode& xml) {
  return parent.add<Image>(kRoomFolder + xml.value().value_or(""), xml.size());
}

}  // namespace

void DressingRoom::create(const SceneParams&) {
  useConfiguredLanguage();
  pXML = XmlParser::loadElement(kRoomFolder + "dressingroom.xml", "scene");
  XmlNode* layerXML = pXML ? pXML->child("layer") : nullptr;
  if (!layerXML) return trace("Error: Login XML file doesn't exist");
  pLayer = pDisplayGroup.attach<SceneLayer>();
  pLayer->build(*layerXML, kRoomFolder);
  pLayer->pId = "dressRoomScene";

  // The model comes before the menu: building the categories puts on the first hairstyle and the
  // last bow and ties the sliders to the model's pictures, and none of that has an effect without
  // a model.
  if (XmlNode* modelXML = pXML->child("model"); modelXML && !pModel) buildModel(*modelXML);
  if (const XmlNode* gameXML = pXML->child("game")) buildMenu(*gameXML);

  gAudio->setVolume(SoundManager::kFXChannel, kEffectsVolume);
  pMagicSpell = loadSound(kFolder + "common/sound/magicspell.mp3");

  if (auto* background = pLayer->getItemById("background")) {
    trackTouches(pScope, background->pDisplayGroup,
                 {.onPress = [this](const Touch& touch) { onTouchBackground(touch); },
                  .onMove = [this](const Touch& touch) { onTouchBackground(touch); },
                  .onRelease = [this](const Touch& touch) { onTouchBackground(touch); }});
  }
  pLayer->onButton("homebutton", [] { gScenes->gotoScene(scenes::kMainMenu, kSceneFade); });
  pTrail = pLayer->getItemById<EmitterItem>("touchemitter");
  if (pTrail) {
    pTrail->stop();
    // Moved out of the layer into the scene's own group, where it can be raised above the model, a
    // sibling of the layer.
    pDisplayGroup.insert(pTrail->pDisplayGroup);
  }

  // Placed from the visible screen, so that a wide screen's side bar does not cover it.
  const std::vector<OptionsMenu::Option> options{{"musicon"},
                                                 {"savebutton", [this] { onSaveButton(); }},
                                                 {"resetbutton", [this] { onResetButton(); }}};
  auto& menu = pLayer->pDisplayGroup.attach<OptionsMenu>(options);
  const Rect screen = visibleDesignArea();
  menu.pDisplayGroup.setPosition({screen.right - kCornerInset, screen.bottom - kCornerInset});

  // selectCategory looks the index up with at(), which throws when there is no category.
  if (!pCategories.empty()) selectCategory(0);

  // Attached last, so that it lies over the room; correctZIndex keeps it there after later
  // changes.
  pGate = pDisplayGroup.attach<ParentalGate>();
  pGate->pDisplayGroup.setPosition(designOrigin());
}

void DressingRoom::enter() {
  if (!pLayer) return;
  // Coming back from the scenario finds the room as it was left.
  if (!std::exchange(pEnteredBefore, true)) {
    playMainMusic("maintheme");
    gSoundManager->directPlayVoiceOff("introdressup.mp3");
  }
  // Needed on each entry, because exit cancels the blinking along with the other moments.
  startBlinking();
}

void DressingRoom::exit() {
  pMoments.cancelAll();
  if (pModel) {
    pModel->expressionTimer.cancel();
    // The cancelled timer can no longer bring the normal face back, so it is set here; otherwise
    // the model could be left with closed eyes or a smile.
    setModelExpression("normal", true);
  }
  gSoundManager->stopVoiceOff();
}

// The model.

void DressingRoom::buildModel(XmlNode& modelXML) {
  DressUpModel& model = pModel.emplace();
  model.layer = pDisplayGroup.attach<SceneLayer>();
  model.layer->build(modelXML, kFolder);
  model.layer->pId = "model";
  // The model's place in the room's coordinates. It is handed to the scenario along with the
  // model, and recoverModel puts the model back here.
  model.home = designOrigin() + modelXML.position();
  model.group().setPosition(model.home);

  if (auto* emitter = model.layer->getItemById<EmitterItem>("dressemitter")) {
    emitter->stop();
    model.emitters["dresses"].emplace_back(emitter);
  }
  collectColorGroups();
  readExpressions(modelXML);
  setModelExpression("normal", true);
  model.group().onTap(pScope, [this] { onTapModel(); });
  for (const XmlNode* sound : modelXML.listed("sounds", "sound")) {
    if (const auto& file = sound->value()) model.sounds.push_back(*file);
  }
  // Comes after collectColorGroups, since a start colour is applied only to a group that is
  // already known. The hairstyle put on later by the menu takes its colour from here too.
  for (const XmlNode* start :
       modelXML.child("initialstate")
           ? modelXML.child("initialstate")->listed("colorizegroups", "colorizegroup")
           : std::vector<XmlNode*>{}) {
    const std::string id = start->attribute("id", "");
    if (model.colorizeGroups.contains(id)) colorizeModel(id, hex2rgb(start->attribute("color")));
  }
}

// Gathers the model's pictures by the group named in their XML. A group is entered even if its
// item has no picture, so that its colour can still be set and remembered.
void DressingRoom::collectColorGroups() {
  for (const Handle<SceneItem>& item : pModel->layer->pItems) {
    const auto group = item ? item->pItemXML->attribute("colorizegroup") : std::nullopt;
    auto* image = dynamic_cast<ImageItem*>(item.get());
    if (!group) continue;
    auto& pictures = pModel->colorizeGroups[*group].pictures;
    if (image && image->pMainImage) pictures.emplace_back(image->pMainImage);
  }
}

void DressingRoom::readExpressions(const XmlNode& modelXML) {
  for (const XmlNode* xml : modelXML.listed("expressions", "expression")) {
    DressUpModel::Expression expression{.time = xml->number("time", 0)};
    // A missing attribute and an empty one differ: missing leaves that part of the face as it is,
    // while empty hides the part's pictures and shows none.
    const auto part = [xml](std::string_view name) -> std::optional<std::vector<std::string>> {
      if (!xml->attribute(name)) return std::nullopt;
      return splitIds(xml->attribute(name));
    };
    expression.eyes = part("eyes");
    expression.lips = part("lips");
    expression.eyebrows = part("eyebrows");
    pModel->expressions[xml->attribute("id", "")] = expression;
  }
}

void DressingRoom::startBlinking() {
  if (!pModel || !pModel->expressions.contains("blink")) return;
  // A blink that falls into a running smile is dropped by setModelExpression, and the next one
  // comes a period later.
  pMoments.every(kBlinkPeriod, [this] { setModelExpression("blink"); });
}

// Shows an expression by switching the visible children of the eyes, lips and eyebrows groups. A
// timed expression returns to "normal" after its own time and is not interrupted by another timed
// one; a permanent one is applied regardless and starts no timer. Unknown ids change nothing.
void DressingRoom::setModelExpression(const std::string& id, bool permanent) {
  DressUpModel& model = *pModel;
  if (model.expressionTimer.active() && !permanent) return;
  const auto found = model.expressions.find(id);
  if (found == model.expressions.end()) return;
  const DressUpModel::Expression& expression = found->second;
  const std::pair<const char*, const std::optional<std::vector<std::string>>*> parts[] = {
      {"eyes", &expression.eyes}, {"lips", &expression.lips}, {"eyebrows", &expression.eyebrows}};
  for (const auto& [name, ids] : parts) {
    auto* face = model.layer->getItemById<GroupItem>(name);
    if (!*ids || !face) continue;
    // The variants are hidden first, or the new one would be drawn together with the one shown
    // before.
    for (const Handle<SceneItem>& child : face->pChildren) {
      if (child) child->pDisplayGroup.visible = false;
    }
    if ((*ids)->empty()) continue;
    // Of several ids one is picked at random, so "smile" may look different from one time to the
    // next.
    if (SceneItem* shown = model.layer->getItemById(gRandom->pick(**ids))) {
      shown->pDisplayGroup.visible = true;
    }
  }
  if (permanent) return;
  model.expressionTimer = pMoments.after(expression.time, [this] {
    // Clears the ticket, so that it no longer counts as active and the next timed expression is
    // let through.
    pModel->expressionTimer.cancel();
    setModelExpression("normal", true);
  });
}

void DressingRoom::onTapModel() {
  setModelExpression("smile");
  sayLine();
}

void DressingRoom::sayLine() {
  // With no lines there is nothing to pick from.
  if (pModel->sounds.empty()) return;
  gSoundManager->directPlayVoiceOff(gRandom->pick(pModel->sounds));
}

// The menu.

void DressingRoom::buildMenu(const XmlNode& gameXML) {
  const XmlNode* listXML = gameXML.child("categoryscrollview");
  auto& list = pLayer->pDisplayGroup.attach<ScrollView>(listOptions(listXML));
  const float width = listOptions(listXML).area.width();
  const float offset = listXML ? listXML->number("offset", 0) : 0;
  const float gap = listXML ? listXML->number("gap", 0) : 0;
  for (XmlNode* xml : gameXML.listed("categories", "category")) {
    // The category shares ownership of its XML element, which createCategory and the functions it
    // calls read through it.
    Category& category = pCategories.emplace_back(
        Category{.id = xml->attribute("id", ""), .xml = xml->shared_from_this()});
    auto& icon = list.content().add<Group>();
    icon.contentAnchored = true;
    // The icons form a column: with an offset of 50 and a gap of 100, the third one lies at 250.
    icon.setPosition({4 + width / 2, offset + gap * static_cast<float>(pCategories.size() - 1)});
    if (const XmlNode* normal = xml->child("icon")) category.normalIcon = addIcon(icon, *normal);
    if (const XmlNode* selected = xml->child("selectedicon")) {
      category.selectedIcon = addIcon(icon, *selected);
      category.selectedIcon->visible = false;
    }
    category.icon = icon;
    // The tap keeps the index rather than the reference, so it does not depend on where the
    // category is stored as more are added.
    const std::size_t index = pCategories.size() - 1;
    icon.onTap(pScope, [this, index] { selectCategory(index); });
    createCategory(category, gameXML);
  }
  correctZIndex();
}

void DressingRoom::createCategory(Category& category, const XmlNode& gameXML) {
  const ScrollViewOptions options = listOptions(gameXML.child("objectsscrollview"));
  auto& list = pLayer->pDisplayGroup.attach<ScrollView>(options);
  // Lists start hidden and selectCategory shows one at a time; getCurrentObjectsScroll relies on
  // that to find the current one.
  list.pDisplayGroup.visible = false;
  category.list = list;
  category.listWidth = options.area.width();
  if (category.id == "model")
    addSliders(category, list.content());
  else if (category.id != "makeup")
    addThumbnails(category, list.content());
  // The new list was attached on top of the layer, so the menu's front has to be raised over it
  // again.
  correctZIndex();
}

void DressingRoom::addSliders(Category& category, Group& content) {
  const float offset = category.xml->number("offset", 0);
  const float gap = category.xml->number("gap", 0);
  float position = 0;
  for (const XmlNode* slider : category.xml->listed("sliders", "slider")) {
    Group& group = createSpecialSlider(*slider, content);
    group.setPosition({category.listWidth / 2, offset + gap * position++});
  }
}

// Fills a category's list with one thumbnail below the other and ties each to its item. Hair
// differs: its element describes a whole style of several layers, so the thumbnail is a picture of
// its own and a tap goes to putOnHairstyle instead of chooseItem.
void DressingRoom::addThumbnails(Category& category, Group& content) {
  const XmlNode* items = category.xml->child("items");
  if (!items) return;
  const Path folder = kFolder + items->attribute("path", "");
  const bool hair = category.id == "hair";
  float top = category.xml->number("offset", 0);
  const float gap = category.xml->number("gap", 0);
  const std::vector<XmlNode*> entries = items->children("item");
  for (XmlNode* xml : entries) {
    Path file = folder + xml->value().value_or("");
    const float scale = xml->number("thumbscale", 0.3f);
    // An explicit thumbnail size wins over the scaled one: a width of 200 without further
    // attributes gives 200 * 0.3 = 60.
    Vec2 size{xml->number("thumbwidth", xml->number("width", 0) * scale),
              xml->number("thumbheight", xml->number("height", 0) * scale)};
    if (hair) {
      file = folder + "thumbnails/" + xml->attribute("thumbnail", "");
      size = {xml->number("thumbwidth", 70), xml->number("thumbheight", 70)};
    }
    auto& thumbnail = content.add<Image>(file, size);
    // Positions are centres, hence the half height. From a top of 10, two thumbnails of height 60
    // with a gap of 20 lie at 40 and 120.
    thumbnail.setPosition({category.listWidth / 2, top + size.y / 2});
    top += size.y + gap;
    // The handler shares ownership of the element, which therefore stays valid for as long as a
    // tap can come.
    const std::shared_ptr<XmlNode> element = xml->shared_from_this();
    if (hair) {
      thumbnail.tint = kHairThumbnailColor;
      thumbnail.onTap(pScope, [this, element, folder] { putOnHairstyle(*element, folder, true); });
    } else {
      // The ad gate calls back at once, whether or not it shows an advertisement.
      thumbnail.onTap(pScope, [this, element, folder, id = category.id] {
        const Callback wear = [this, element, folder, id] {
          chooseItem(element.get(), folder, id);
        };
        gAdsManager ? gAdsManager->show("interstitial", "startgame", wear) : wear();
      });
    }
  }
  // The model starts with the first hairstyle and the last bow, put on without feedback so that
  // building the room triggers no spell sound, smile or spoken line.
  if (hair && !entries.empty()) putOnHairstyle(*entries.front(), folder, false);
  if (category.id == "bows" && !entries.empty()) chooseItem(entries.back(), folder, "bows", false);
}

void DressingRoom::selectCategory(std::size_t index) {
  Category& chosen = pCategories.at(index);
  // Make-up opens as an overlay and returns before the highlights change, so the category chosen
  // earlier is still selected once the overlay closes.
  if (chosen.id == "makeup") return openMakeUpRoom();
  for (Category& category : pCategories) {
    if (category.normalIcon) category.normalIcon->visible = true;
    if (category.selectedIcon) category.selectedIcon->visible = false;
    if (category.list) category.list->pDisplayGroup.visible = false;
  }
  // The normal icon gives way only when there is a selected one to replace it; otherwise the
  // button would vanish.
  if (chosen.selectedIcon) {
    chosen.selectedIcon->visible = true;
    if (chosen.normalIcon) chosen.normalIcon->visible = false;
  }
  if (chosen.icon) springFrom(pScope, *chosen.icon, 0.5f, 700);
  if (chosen.list) chosen.list->pDisplayGroup.visible = true;
}

void DressingRoom::openMakeUpRoom() {
  if (!pModel) return;
  GroupColors colors;
  // The overlay starts from the colours that the groups have now, and each change it reports goes
  // straight to the model through colorizeModel.
  for (const auto& [name, group] : pModel->colorizeGroups) colors[name] = group.color;
  gScenes->showOverlay(scenes::kMakeUpRoom, fade(200),
                       MakeUpParams{.colorize = colors,
                                    .mirror = mirrorPictures(),
                                    .callback = [this](const std::string& group, Color color) {
                                      colorizeModel(group, color);
                                    }});
}

// Describes the dressed model as a list of pictures for the make-up mirror, from bottom to top:
// the back hair, then the body and vest, then what lies over the face. It is a snapshot, so
// clothes changed afterwards do not appear in it.
std::vector<MirrorPicture> DressingRoom::mirrorPictures() const {
  using Depth = MirrorPicture::Depth;
  std::vector<MirrorPicture> pictures;
  const auto add = [&](const Image& image, Vec2 size, Vec2 center, Depth depth,
                       std::optional<std::string> group) {
    // Pictures that have nothing to draw, or are hidden, are left out.
    if (!image.picture() || !image.visible) return;
    pictures.push_back({.picture = image.picture(),
                        .size = size * image.xScale,
                        .center = center,
                        .tint = image.tint,
                        .filter = image.filter,
                        .group = std::move(group),
                        .depth = depth});
  };
  const auto addWorn = [&](const std::string& category, Depth depth) {
    // Just the front entry counts, being what is worn now; those behind it are fading out. After
    // taking off, its picture is empty and nothing is added.
    const auto worn = pModel->complements.find(category);
    if (worn == pModel->complements.end() || worn->second.empty()) return;
    if (const Image* image = worn->second.front().picture.get()) {
      // Only these two layers take the colour of the hair group; the complement layers, such as
      // ornaments in the style, keep their own and get no group name.
      const bool tinted = category == "hairback" || category == "hairfront";
      add(*image, {image->width, image->height}, image->position(), depth,
          tinted ? std::optional<std::string>("hair") : std::nullopt);
    }
  };
  for (const std::string& layer : kBackHair) addWorn(layer, Depth::BehindHead);
  for (const std::string id : {"body", "vest"}) {
    const auto* item = pModel->layer->getItemById<ImageItem>(id);
    if (!item || !item->pMainImage) continue;
    add(*item->pMainImage, item->pItemXML->size(), item->pItemXML->position(), Depth::UnderFace,
        item->pItemXML->attribute("colorizegroup"));
  }
  // Glasses would hide the eyes that are being made up, and the rest lies below the mirror.
  for (const std::string category :
       {"hairfront", "haircomplementfront", "dresses", "necklaces", "hats", "bows"}) {
    addWorn(category, Depth::OverFace);
  }
  return pictures;
}

// Wearing.

void DressingRoom::putOnHairstyle(const XmlNode& hairstyle, const Path& folder, bool feedback) {
  if (!pModel) return;
  const auto wear = [&](const std::string& layer, bool withFeedback) {
    return chooseItem(hairstyle.child(layer), folder, layer, withFeedback);
  };
  const auto slot = [this](std::size_t index, Image* picture) {
    const auto hair = pModel->colorizeGroups.find("hair");
    // Entries 1 and 2 of the hair group are the worn back and front hair. They are replaced with
    // each style, so that colorizeModel tints the new pictures and not those fading out.
    if (hair != pModel->colorizeGroups.end()) hair->second.pictures[index] = Handle<Image>(picture);
  };
  wear("haircomplementback", false);
  slot(1, wear("hairback", false));
  // The front hair alone passes the feedback on; otherwise the spell sound would play once for
  // each layer.
  slot(2, wear("hairfront", feedback));
  // Without a colour this applies the remembered one again, as the new pictures arrive untinted.
  // It has to follow the two slots being filled.
  colorizeModel("hair");
  wear("haircomplementfront", false);
}

// Puts an item on, or takes it off when it is already worn or when there is no element. The result
// is the new picture, or null when nothing was put on. Index 0 of the category's list stands for
// the current state, and older entries stay behind it until they have faded out.
Image* DressingRoom::chooseItem(const XmlNode* xml, const Path& folder, const std::string& category,
                                bool feedback) {
  if (!pModel) return nullptr;
  auto& worn = pModel->complements[category];
  const std::string id = xml ? xml->attribute("id", "") : "";
  // Hair is exempt, so choosing the same style again does not leave the model bald. The picture is
  // checked because taking off leaves an empty entry with the same id: a first tap on a hat puts
  // it on, the second takes it off, and the third finds no picture and puts it on again.
  const bool takingOff =
      !xml || (!isHair(category) && !worn.empty() && worn.front().picture && worn.front().id == id);
  Image* picture = nullptr;
  if (!takingOff) {
    picture = &pModel->group().add<Image>(folder + xml->value().value_or(""), xml->size(),
                                          xml->position());
    if (category == "shoes") picture->setScale(kShoeScale);
    picture->alpha = 0;
    pScope.tween(*picture, {.alpha = 1, .time = kWornFadeIn, .delay = kWornFadeInDelay});
  }
  // An entry is added even when taking off, with an empty picture, so that the front always tells
  // the current state and the old picture moves to index 1 for its fade.
  worn.insert(worn.begin(), {Handle<Image>(picture), id});
  if (worn.size() > 1) {
    if (Image* previous = worn[1].picture.get()) {
      pScope.tween(*previous, {.alpha = 0,
                               .time = kWornFadeOut,
                               .delay = kWornFadeOutDelay,
                               .onComplete = [this, category] {
                                 // Drops everything behind the front entry. After quick changes
                                 // from A to B to C, the end of A's fade removes A and B and keeps
                                 // C.
                                 flushBuffer(pModel->complements[category]);
                               }});
    } else {
      // The entry before had already been taken off, so there is no fade to wait for.
      flushBuffer(worn);
    }
  }
  // buildModel registers an emitter for the dresses; it starts when a dress comes off as well as
  // when one is put on.
  for (const Handle<EmitterItem>& emitter : pModel->emitters[category]) {
    if (emitter) emitter->start();
  }
  // A new picture is added on top of the model's group and must be sorted into its layer.
  correctZIndex();
  if (feedback) {
    gAudio->play(pMagicSpell);
    if (!pModel->sounds.empty()) {
      // The delay of 800 ms ends together with the fade-in, 300 + 500. As the moment belongs to
      // pMoments, leaving the room first cancels it.
      pMoments.after(kLineDelay, [this] {
        setModelExpression("smile");
        sayLine();
      });
    }
  }
  return picture;
}

void DressingRoom::flushBuffer(std::vector<DressUpModel::Worn>& worn) {
  // resetModel can clear the list while a fade is still running. On an empty list begin() + 1
  // would be invalid, and resize(1) would add an entry that nobody put on.
  if (worn.empty()) return;
  // The pictures are taken out of the display here, before their entries go.
  for (auto entry = worn.begin() + 1; entry != worn.end(); ++entry) entry->picture.remove();
  worn.resize(1);
}

// Restores the drawing order by raising or sinking one object after another, so the order of the
// calls decides: what is raised last lies on top, and what is sunk last lies deepest. To be called
// after anything is added to the layer, the model or the room.
void DressingRoom::correctZIndex() {
  if (pLayer) {
    if (auto* front = pLayer->getItemById("menufront")) front->pDisplayGroup.toFront();
  }
  if (pModel) {
    for (const std::string& category : kLayering) {
      auto& worn = pModel->complements[category];
      // Walked from the oldest to the newest, so that the current picture ends up above the one
      // fading out.
      for (auto entry = worn.rbegin(); entry != worn.rend(); ++entry) {
        if (entry->picture) entry->picture->toFront();
      }
    }
    // The back hair goes behind the body, the farther layer the deeper.
    for (auto layer = kBackHair.rbegin(); layer != kBackHair.rend(); ++layer) {
      auto& worn = pModel->complements[*layer];
      // Here the newest goes first: each later call to toBack puts an older picture beneath it.
      for (const DressUpModel::Worn& entry : worn) {
        if (entry.picture) entry.picture->toBack();
      }
    }
    for (const auto& [category, emitters] : pModel->emitters) {
      for (const Handle<EmitterItem>& emitter : emitters) {
        if (emitter) emitter->pDisplayGroup.toFront();
      }
    }
  }
  // The touch trail and then the parental gate come last, so the gate covers everything else, the
  // trail included.
  if (pTrail) pTrail->pDisplayGroup.toFront();
  if (pGate) pGate->pDisplayGroup.toFront();
}

// Colours.

void DressingRoom::colorizeModel(const std::string& name, std::optional<Color> color) {
  if (!pModel) return;
  const auto found = pModel->colorizeGroups.find(name);
  if (found == pModel->colorizeGroups.end()) return;
  DressUpModel::ColorGroup& group = found->second;
  // Without a given colour the remembered one is used, and black if the group never had any.
  const Color shown = color.value_or(group.color.value_or(kBlack));
  for (const Handle<Image>& picture : group.pictures) {
    if (picture) picture->tint = shown;
  }
  group.color = shown;
}

// Builds a slider from its XML and ties it to the model pictures listed in "modify". Ids that
// match no picture are skipped; without a model the slider still appears but changes nothing.
Group& DressingRoom::createSpecialSlider(const XmlNode& xml, Group& parent) {
  std::vector<Handle<Image>> pictures;
  for (const std::string& id : splitIds(xml.attribute("modify"))) {
    auto* item = pModel ? pModel->layer->getItemById<ImageItem>(id) : nullptr;
    if (item && item->pMainImage) pictures.push_back(item->pMainImage);
  }
  const std::string type = xml.attribute("type", "");
  const float low = xml.number("minvalue", 0);
  const float high = xml.number("maxvalue", 1);
  const std::vector<Color> colors = xml.colorList("colors");
  // The type decides what a value does: "brightness" sets a filter, so that 50 with the default
  // range of 0 to 1 gives -0.5, and "customcolors" sets the tint. Other types have no effect.
  const auto handler = [pictures, type, low, high, colors](float value) {
    for (const Handle<Image>& picture : pictures) {
      // The handles are checked on each change, as a picture may be gone by then.
      if (!picture) continue;
      if (type == "brightness")
        picture->filter.brightness = darkening(low, high, value);
      else if (type == "customcolors")
        picture->tint = colorAlong(colors, value);
    }
  };
  const float start = std::clamp(xml.number("default", 0), 0.f, Slider::kMost);
  // The slider receives its start value before the handler listens to it, so the pictures are
  // brought to that value here.
  handler(start);

  auto& group = parent.add<Group>();
  if (const XmlNode* icon = xml.child("icon")) addIcon(group, *icon);
  auto& slider =
      group.attach<Slider>(SliderOptions{.center = {xml.number("left", 200), xml.number("top", 0)},
                                         .length = xml.number("height", 200),
                                         .thickness = 84,
                                         .orientation = Orientation::Vertical,
                                         .value = start,
                                         .sheet = kRoomFolder + "slider.png"});
  pScope.listen(slider.changes(), handler);
  return group;
}

// The slider's range runs once round the hues: 25 gives 90, and 100 gives 360.
void DressingRoom::turnHue(float value, Image& picture) { picture.filter.hue = value / 100 * 360; }

// The room's controls.

void DressingRoom::onTouchBackground(const Touch& touch) {
  if (!pTrail) return;
  Group& trail = pTrail->pDisplayGroup;
  // Converted to the coordinates of the trail's parent, and done before the start so that the
  // particles come from the finger.
  if (Group* parent = trail.parent()) trail.setPosition(parent->contentToLocal(touch.position));
  // A cancelled touch counts as a release, or the trail would go on without a finger.
  if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled) {
    pTrail->stop();
  } else {
    pTrail->start();
  }
}

void DressingRoom::onResetButton() {
  askYesOrNo("Are you sure you want to start again?", "startagain.mp3", [this](bool yes) {
    if (yes) resetModel();
  });
}

void DressingRoom::resetModel() {
  if (!pModel) return;
  for (auto& [category, worn] : pModel->complements) {
    // Bows stay on through a reset: categories with "bow" in their name are skipped.
    if (category.find("bow") != std::string::npos) continue;
    for (DressUpModel::Worn& entry : worn) entry.picture.remove();
    worn.clear();
  }
  // The removed hair must leave the colour group too. The group's colour is kept, so the next
  // hairstyle appears in it.
  if (auto hair = pModel->colorizeGroups.find("hair"); hair != pModel->colorizeGroups.end()) {
    hair->second.pictures[1] = hair->second.pictures[2] = {};
  }
}

void DressingRoom::onSaveButton() {
  // A tap while a save is still under way is ignored.
  if (pSave.active() || !pModel) return;
  // Only a picture that is really kept is announced as saved.
  pSave = gDesktop->saveToPhotoLibrary(captureScenario(), pScope, [](const DesktopReply& reply) {
    // The user's own cancelling calls for no message; a failure gets one, but without a voice.
    if (reply.status == DesktopReply::Status::Cancelled) return;
    const bool saved = reply.done();
    gScenes->showOverlay(
        scenes::kGenericPopup, kAtOnce,
        GenericPopupParams{
            .message = _->t(saved ? "Your design has been saved in the photo gallery."
                                  : "Your design could not be saved."),
            .audioHandler =
                saved ? loadSound(SoundManager::speechFile("savedressup.mp3")) : SoundHandle(),
            .okbuttontext = _->t("Ok")});
    // The counter is shared with onShareButton2, which names its files by it.
    if (saved) ++gShareCounter;
  });
}

// Captures the part of the screen where the model's picture area lies at the moment, so whatever
// is drawn over it there is included. With a file name the picture is also written to the
// temporary folder; a failed write is traced and the picture returned all the same.
Bitmap DressingRoom::captureScenario(const std::optional<std::string>& fileName) {
  const Group& model = pModel->group();
  // Two opposite corners are converted through the model's own transform, so the area follows the
  // model when it is moved or scaled.
  const Vec2 corners[] = {model.localToContent(kPictureArea.topLeft()),
                          model.localToContent(kPictureArea.pointAt({1, 1}))};
  const Rect area = Rect::enclosing(corners);
  Bitmap picture = gScreen->capture(area);
  if (fileName && !picture.save(inTemporary(*fileName))) {
    trace("The picture {} could not be written", *fileName);
  }
  return picture;
}

void DressingRoom::onShareButton() {
  if (!pGate || !pModel) return;
  pGate->pDisplayGroup.toFront();
  // The mail is prepared in the callback, so nothing is captured or sent on before the gate has
  // been passed.
  pGate->show([this] { onShareButton2(); });
}

void DressingRoom::onShareButton2() {
  const std::string file = fmt::format("tosend{}.png", gShareCounter);
  // Written before the mail is composed, which refers to the file by its name.
  captureScenario(file);
  const std::string title = "Pompom";
  const std::string body =
      shareMailBody(_->t("Do you like my design? I have done it with the Application"), title,
                    gConfig->settings().webSite);
  composeMail(pScope, {.subject = title + " App",
                       .body = body,
                       .bodyIsHtml = true,
                       .attachment = inTemporary(file)});
  // Raised after the name has been used: tosend4.png is followed by tosend5.png, so a later share
  // does not overwrite an attachment still in use.
  ++gShareCounter;
}

void DressingRoom::onNextButton() {
  if (!pModel) return;
  gScenes->showOverlay(scenes::kChooseScenario, kSceneFade,
                       ScenarioParams{.model = pModel->layer,
                                      .home = pModel->home,
                                      .callback = [room = Handle<DressingRoom>(this)] {
                                        // The callback may outlive the room, so it holds a handle
                                        // and does nothing once the room is gone.
                                        if (room) room->recoverModel();
                                      }});
}

void DressingRoom::recoverModel() {
  if (!pModel || !pModel->layer) return;
  Group& model = pModel->group();
  // Takes the model back into the room's group, under its home position, and has the trail and the
  // gate raised over it again.
  pDisplayGroup.insert(model);
  model.setPosition(pModel->home);
  correctZIndex();
}

// Handles a scroll button: it shrinks on the press and scrolls the list by one step on the
// release.
void DressingRoom::moveScroll(const Touch& touch, DisplayObject& button, ScrollView* list,
                              float step) {
  if (!list) return;
  if (touch.began()) {
    // With the focus the button also receives a release that happens outside it, and so returns to
    // its full size.
    gInput->setFocus(button, touch);
    return button.setScale(0.8f);
  }
  if (!touch.over()) return;
  gInput->releaseFocus(touch);
  button.setScale(1);
  // The end position is the lower bound, as positions fall while scrolling on. With a start of 0
  // and an end of -500, a step of -100 from -450 stops at -500.
  const float to = std::clamp(list->position() + step, list->endPosition(), list->startPosition());
  list->scrollTo(to, 300);
}

// Finds the list that selectCategory left visible, or null when no category shows one.
ScrollView* DressingRoom::getCurrentObjectsScroll() const {
  for (const Category& category : pCategories) {
    if (category.list && category.list->pDisplayGroup.visible) return category.list.get();
  }
  return nullptr;
}
