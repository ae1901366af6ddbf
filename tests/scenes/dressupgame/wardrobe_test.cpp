#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/booksystem/scenelayer.h"
#include "core/designarea.h"
#include "platform/render/screen.h"
#include "platform/system/files.h"
#include "support/test.h"
#include "util/xmlparser.h"

// The model and all that she can wear are drawn to fit one another. These tests dress her in each
// thing by the places in the layout, in the room's drawing order, and look at the pixels.

namespace {

const std::string kFolder = "resource/dressupgame/";
const Path kWardrobe = kFolder + "dressingroom/dressingroom.xml";
constexpr Vec2 kModelSize{580, 750};
const std::vector<std::string> kKinds = {"shoes", "dresses", "necklaces", "handbags",
                                         "hats",  "bows",    "glasses"};
const std::vector<std::string> kHairLayers = {"haircomplementback", "hairback", "hairfront",
                                              "haircomplementfront"};

Color colorOf(const std::string& text) {
  return Color::hex(static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16)));
}

/// A picture that the layout names, and the element that gives its size and place.
struct Named {
  Path file;
  const XmlNode* xml;
  Vec2 size;
};

/// Pixels at least half opaque, over the model's whole area.
struct Mask {
  int width = 0;
  std::vector<bool> bits;

  std::size_t size() const { return bits.size(); }
  bool empty() const { return bits.empty(); }
  std::vector<bool>::reference operator[](std::size_t i) { return bits[i]; }
  bool operator[](std::size_t i) const { return bits[i]; }
};

class Wardrobe : public AppTest {
 protected:
  std::shared_ptr<XmlNode> root = XmlParser::loadElement(kWardrobe);

  /// The kinds of things to wear: the categories that list items.
  std::vector<XmlNode*> categories() const {
    std::vector<XmlNode*> kinds = root->child("game")->listed("categories", "category");
    std::erase_if(kinds, [](const XmlNode* kind) { return !kind->child("items"); });
    return kinds;
  }
  const XmlNode* category(std::string_view id) const {
    for (const XmlNode* found : categories()) {
      if (found->attribute("id", "") == id) return found;
    }
    return nullptr;
  }
  static std::vector<XmlNode*> itemsOf(const XmlNode& category) {
    return category.listed("items", "item");
  }
  static std::string folderOf(const XmlNode& category) {
    return kFolder + category.child("items")->attribute("path", "");
  }

  /// Every picture that the model is made of, inner items of groups included.
  static void collectModel(const XmlNode& parent, std::vector<Named>& into) {
    for (const XmlNode* item : parent.children("item")) {
      const std::string type = item->attribute("type", "");
      if (type == "image")
        into.push_back({kFolder + item->value().value_or(""), item, item->size()});
      if (type == "emitter") {
        into.push_back({kFolder + item->value().value_or("") + ".json", item, {}});
      }
      collectModel(*item, into);
    }
  }

  std::vector<Named> everyPicture() const {
    std::vector<Named> named;
    collectModel(*root->child("model"), named);
    for (const XmlNode* kind : categories()) {
      const std::string folder = folderOf(*kind);
      for (const XmlNode* item : itemsOf(*kind)) {
        if (const auto thumbnail = item->attribute("thumbnail")) {
          named.push_back({folder + "thumbnails/" + *thumbnail,
                           item,
                           {item->number("thumbwidth", 70), item->number("thumbheight", 70)}});
        }
        for (const std::string& layer : kHairLayers) {
          if (const XmlNode* worn = item->child(layer)) {
            named.push_back({folder + worn->value().value_or(""), worn, worn->size()});
          }
        }
        if (item->value()) named.push_back({folder + *item->value(), item, item->size()});
      }
    }
    return named;
  }

  // The model as the room builds her: her own items in order, tinted with the starting colours.

  SceneLayer& buildModel() {
    auto& layer = gStage->attach<SceneLayer>();
    layer.build(*root->child("model"), kFolder);
    for (const auto& item : layer.pItems) {
      const auto group = item->pItemXML->attribute("colorizegroup");
      if (!group || !startingColour(*group)) continue;
      for (Image* picture : all<Image>(item->pDisplayGroup))
        picture->tint = *startingColour(*group);
    }
    return layer;
  }

  std::optional<Color> startingColour(const std::string& group) const {
    const XmlNode* state = root->child("model")->child("initialstate");
    for (const XmlNode* colour : state->listed("colorizegroups", "colorizegroup")) {
      if (colour->attribute("id", "") == group) return colorOf(colour->attribute("color", ""));
    }
    return {};
  }

  /// Puts a worn picture on as the room does: on top, centred on its place, shoes a little smaller.
  /// Back hair goes behind the body.
  Image& wear(SceneLayer& model, const std::string& folder, const XmlNode& xml,
              const std::string& kind) {
    auto& picture = model.pDisplayGroup.add<Image>(Path(folder + xml.value().value_or("")),
                                                   xml.size(), xml.position());
    if (kind == "shoes") picture.setScale(0.96f);
    if (kind == "hairback" || kind == "hairfront") picture.tint = *startingColour("hair");
    if (kind == "hairback" || kind == "haircomplementback") model.pDisplayGroup.insert(picture, 0);
    return picture;
  }

  /// The back layers end behind the body, the complement farthest back, as the room draws them.
  std::vector<std::pair<std::string, Image*>> wearHair(SceneLayer& model, const XmlNode& style) {
    const std::string folder = folderOf(*category("hair"));
    std::vector<std::pair<std::string, Image*>> worn;
    for (const std::string layer :
         {"hairback", "haircomplementback", "hairfront", "haircomplementfront"}) {
      if (const XmlNode* xml = style.child(layer)) {
        worn.emplace_back(layer, &wear(model, folder, *xml, layer));
      }
    }
    return worn;
  }

  Rect modelArea() const { return Rect::at(designOrigin(), kModelSize); }

  Mask opaque(const Bitmap& pixels, float least = 0.5f) const {
    Mask mask{pixels.width,
              std::vector<bool>(static_cast<std::size_t>(pixels.width) * pixels.height)};
    for (int y = 0; y < pixels.height; ++y) {
      for (int x = 0; x < pixels.width; ++x)
        mask[y * pixels.width + x] = pixels.at(x, y).a >= least;
    }
    return mask;
  }
  Mask alone(const DisplayObject& object, float least = 0.5f) const {
    return opaque(gScreen->capture(object, modelArea()), least);
  }
  /// Where one of the model's own items shows, under all of hers that lie above it.
  Mask visible(SceneLayer& model, std::string_view id) const {
    Mask mask;
    for (const auto& item : model.pItems) {
      if (item->pParentItem || !item->pDisplayGroup.visible) continue;
      if (item->pId == id) {
        mask = alone(item->pDisplayGroup);
      } else if (!mask.empty()) {
        const Mask above = alone(item->pDisplayGroup);
        for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = mask[i] && !above[i];
      }
    }
    return mask;
  }
  /// Without its edge, which anti-aliasing shares with whatever touches it.
  Mask inner(const Mask& mask) const {
    const int width = mask.width;
    const int height = static_cast<int>(mask.size()) / width;
    Mask kept = mask;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        for (int dy = -2; dy <= 2; ++dy) {
          for (int dx = -2; dx <= 2; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height || !mask[ny * width + nx]) {
              kept[y * width + x] = false;
            }
          }
        }
      }
    }
    return kept;
  }
  static int count(const Mask& mask) {
    return static_cast<int>(std::ranges::count(mask.bits, true));
  }
  static int overlap(const Mask& a, const Mask& b) {
    int both = 0;
    for (std::size_t i = 0; i < a.size(); ++i) both += a[i] && b[i];
    return both;
  }
  /// Whether the point of the model's coordinates is covered at least that much.
  bool covers(const DisplayObject& object, Vec2 point, float least) const {
    const Bitmap pixels = gScreen->capture(object, modelArea());
    const float scale = pixels.width / kModelSize.x;
    return pixels.at(static_cast<int>(point.x * scale), static_cast<int>(point.y * scale)).a >=
           least;
  }
};

TEST_F(Wardrobe, NamesOnlyPicturesThatExistAtTheSizeTheyWereDrawn) {
  ASSERT_TRUE(root);
  const auto named = everyPicture();
  EXPECT_GT(named.size(), 80u);
  for (const Named& picture : named) {
    SCOPED_TRACE(picture.file.name);
    const auto bytes = gFiles->read(picture.file);
    ASSERT_TRUE(bytes);
    if (picture.file.name.ends_with(".json")) continue;
    // Pictures are drawn at two pixels to the unit; another size would be stretched.
    const Bitmap pixels = Bitmap::decode(*bytes);
    EXPECT_NEAR(pixels.width, 2 * picture.size.x, 1);
    EXPECT_NEAR(pixels.height, 2 * picture.size.y, 1);
  }
}

TEST_F(Wardrobe, HoldsSixHairstylesAndSixDifferentThingsOfEachKind) {
  ASSERT_TRUE(root);
  std::vector<std::string> kinds = kKinds;
  kinds.emplace_back("hair");
  for (const std::string& kind : kinds) {
    SCOPED_TRACE(kind);
    const XmlNode* found = category(kind);
    ASSERT_TRUE(found);
    std::set<std::string> ids, files;
    for (const XmlNode* item : itemsOf(*found)) {
      ids.insert(item->attribute("id", ""));
      files.insert(kind == "hair" ? item->child("hairfront")->value().value_or("")
                                  : item->value().value_or(""));
    }
    // Two items without distinct ids would be taken for one.
    EXPECT_GE(ids.size(), 6u);
    EXPECT_EQ(ids.size(), itemsOf(*found).size());
    EXPECT_EQ(files.size(), ids.size());
  }
}

}  // namespace

namespace {

/// What a thing of one kind must do on the model, in the model's own coordinates.
struct Fit {
  std::string kind;
  /// Points that it covers at least `least`, such as the soles or the pupils.
  std::vector<Vec2> points;
  float least = 0.5f;
  /// Items of the model that it hides wherever they show.
  std::vector<std::string> hides;
  /// Items that it touches, one at least: what it hangs on.
  std::vector<std::string> touches;
  /// Items that it leaves clear: the face that it must not poke into.
  std::vector<std::string> clears;
};

const std::vector<Fit> kFits = {
    {.kind = "shoes", .points = {{248, 710}, {332, 710}}},
    {.kind = "dresses", .hides = {"vest", "shorts"}, .clears = {"head"}},
    {.kind = "necklaces", .touches = {"vest"}, .clears = {"head", "lips"}},
    {.kind = "handbags", .touches = {"arms", "vest"}, .clears = {"head"}},
    {.kind = "hats", .touches = {"hairbase", "hairline"}, .clears = {"eyes", "eyebrows"}},
    {.kind = "bows", .touches = {"hairbase", "hairline"}, .clears = {"eyes", "eyebrows"}},
    {.kind = "glasses",
     .points = {{242, 334}, {344, 334}},
     .least = 0.15f,
     .touches = {"head"},
     .clears = {"lips"}},
};

TEST_F(Wardrobe, EverythingWornSitsOnTheModelWithoutHidingHerFace) {
  ASSERT_TRUE(root);
  SceneLayer& model = buildModel();
  std::map<std::string, Mask> shows, inside;
  for (const std::string id :
       {"vest", "shorts", "arms", "head", "lips", "eyes", "eyebrows", "hairbase", "hairline"}) {
    shows[id] = visible(model, id);
    inside[id] = inner(shows[id]);
  }
  for (const Fit& fit : kFits) {
    const XmlNode& kind = *category(fit.kind);
    for (const XmlNode* item : itemsOf(kind)) {
      SCOPED_TRACE(fit.kind + " " + item->attribute("id", ""));
      Image& worn = wear(model, folderOf(kind), *item, fit.kind);
      const Mask covered = alone(worn);
      for (const Vec2 point : fit.points) EXPECT_TRUE(covers(worn, point, fit.least)) << point.x;
      for (const std::string& part : fit.hides) {
        // Anti-aliased edges may let a hair's breadth through.
        EXPECT_LE(count(shows[part]) - overlap(shows[part], covered), count(shows[part]) / 200)
            << part << " shows through";
      }
      if (!fit.touches.empty()) {
        int touched = 0;
        for (const std::string& part : fit.touches) touched += overlap(shows[part], covered);
        EXPECT_GT(touched, 40) << "floats";
      }
      for (const std::string& part : fit.clears) {
        EXPECT_LE(overlap(inside[part], covered), 12) << "covers the " << part;
      }
      worn.remove();
    }
  }
}

TEST_F(Wardrobe, NoDressCoversHerHands) {
  ASSERT_TRUE(root);
  SceneLayer& model = buildModel();
  // Her hands, in the model's own coordinates: the round ends of her arms.
  const Vec2 hands[] = {{189.5f, 559}, {390.5f, 559}};
  constexpr float kHandRadius = 20;
  Mask shown = visible(model, "arms");
  const float scale = static_cast<float>(shown.width) / kModelSize.x;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const Vec2 at =
        Vec2{static_cast<float>(i % shown.width), static_cast<float>(i / shown.width)} / scale;
    shown[i] = shown[i] && std::ranges::any_of(
                               hands, [&](Vec2 hand) { return distance(at, hand) < kHandRadius; });
  }
  const Mask hand = inner(shown);
  ASSERT_GT(count(hand), 400);
  const XmlNode& dresses = *category("dresses");
  for (const XmlNode* item : itemsOf(dresses)) {
    Image& worn = wear(model, folderOf(dresses), *item, "dresses");
    // A sleeve may reach over the wrist, but no more.
    EXPECT_LE(overlap(hand, alone(worn)), count(hand) / 4) << item->attribute("id", "");
    worn.remove();
  }
}

TEST_F(Wardrobe, HairSitsOnTheHeadAndLeavesTheEyesClear) {
  ASSERT_TRUE(root);
  SceneLayer& model = buildModel();
  const Mask eyes = visible(model, "eyes");
  const Mask brows = visible(model, "eyebrows");
  const Mask head = visible(model, "hairbase");
  for (const XmlNode* style : itemsOf(*category("hair"))) {
    SCOPED_TRACE(style->attribute("id", ""));
    const auto worn = wearHair(model, *style);
    ASSERT_FALSE(worn.empty());
    Mask covered{eyes.width, std::vector<bool>(eyes.size())};
    Mask front = covered;
    for (const auto& [name, layer] : worn) {
      const Mask own = alone(*layer);
      // Back hair lies behind the face, so only the front layers could hide it.
      const bool inFront = name.ends_with("front");
      for (std::size_t i = 0; i < own.size(); ++i) {
        covered[i] = covered[i] || own[i];
        front[i] = front[i] || (inFront && own[i]);
      }
    }
    EXPECT_GT(overlap(head, covered), 400);
    EXPECT_LE(overlap(eyes, front), 12);
    EXPECT_LE(overlap(brows, front), 12);
    for (const auto& [name, layer] : worn) layer->remove();
  }
}

/// With POMPOM_WARDROBE_SHEETS naming a folder, writes a picture of the model wearing each thing
/// with each hairstyle, for a person to look at (see docs/content.md).
TEST_F(Wardrobe, DrawsTheModelWearingEachThingWhenAsked) {
  const char* folder = std::getenv("POMPOM_WARDROBE_SHEETS");
  if (!folder) GTEST_SKIP() << "POMPOM_WARDROBE_SHEETS names no folder";
  ASSERT_TRUE(root);
  std::filesystem::create_directories(folder);
  SceneLayer& model = buildModel();
  const auto save = [&](const std::string& name) {
    const Bitmap pixels = gScreen->capture(model.pDisplayGroup, modelArea());
    std::ofstream(std::filesystem::path(folder) / (name + ".png"), std::ios::binary)
        << pixels.encodePng();
  };
  for (const XmlNode* style : itemsOf(*category("hair"))) {
    const std::string hair = style->attribute("id", "");
    const auto worn = wearHair(model, *style);
    save("hair-" + hair);
    for (const std::string& kind : kKinds) {
      for (const XmlNode* item : itemsOf(*category(kind))) {
        Image& picture = wear(model, folderOf(*category(kind)), *item, kind);
        save(fmt::format("{}-{}-{}", kind, item->attribute("id", ""), hair));
        picture.remove();
      }
    }
    for (const auto& [name, layer] : worn) layer->remove();
  }
  // Whole outfits, each with its own hairstyle, in the order of the kinds' layering.
  const std::vector<std::vector<std::string>> outfits = {
      {"long", "partyshoes", "partydress", "pearls", "heartpurse", "crown", "pinkbow"},
      {"curly", "moonboots", "astronaut", "medal", "starbag", "cap", "goggles"},
      {"tails", "rainboots", "raincoat", "candy", "basket", "sunhat", "daisy", "roundglasses"},
      {"pony", "sandals", "tutu", "flowerlei", "catbag", "wreath", "butterfly", "heartglasses"},
      {"bob", "snowboots", "overalls", "rainbowbeads", "strawberry", "beanie", "starclip",
       "sunglasses"},
      {"puffs", "sneakers", "ballgown", "heartlocket", "rainbowbag", "partyhat", "ribbon",
       "starglasses"},
  };
  for (std::size_t outfit = 0; outfit < outfits.size(); ++outfit) {
    std::vector<Image*> on;
    for (const std::string& id : outfits[outfit]) {
      for (const XmlNode* kind : categories()) {
        for (const XmlNode* item : itemsOf(*kind)) {
          if (item->attribute("id", "") != id) continue;
          if (kind->attribute("id", "") == "hair") {
            for (const auto& [name, layer] : wearHair(model, *item)) on.push_back(layer);
          } else {
            on.push_back(&wear(model, folderOf(*kind), *item, kind->attribute("id", "")));
          }
        }
      }
    }
    save("outfit-" + std::to_string(outfit + 1));
    for (Image* picture : on) picture->remove();
  }
}

}  // namespace
