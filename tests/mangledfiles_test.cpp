// What the app does with a file it reads in which an element or an attribute is missing or absurd:
// it goes on, with a trace line at most, and never crashes, throws or hangs.
//
// Every kind of file is damaged in every way in turn: each element dropped or nested deep in
// itself, each attribute and each value dropped or made empty, huge, negative, not a number, a
// word, a missing file or a reference to nothing or to itself. The screen that reads it is then
// opened and poked. A plain run tries the small files whole and a seeded sample of the large ones;
// POMPOM_EVERY_DAMAGE=1 tries every damage of every file, POMPOM_DAMAGE_SEED picks the sample,
// POMPOM_DAMAGE_SAMPLE sets its size and POMPOM_DAMAGE_VERBOSE prints each case with what it
// traced.

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/config.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/usersmanager.h"
#include "core/purchases/library.h"
#include "core/scenenames.h"
#include "platform/scene/scenemanager.h"
#include "platform/system/jsontable.h"
#include "platform/system/random.h"
#include "scenes/puzzlegame/userdata/puzzlesdata.h"
#include "screens.h"
#include "support/test.h"
#include "util/xmlparser.h"

namespace {

/// A file as damaged in one way, made only when it is tried.
struct Damage {
  std::string what;
  std::function<std::string()> make;
  /// The id of the book scene that holds the damaged element, if any.
  std::string scene;
  /// Whether a value that was a number is made into one that is not, which the reader must say
  /// wherever it reads the value.
  bool spoilsANumber = false;
  /// Whether the damaged element is a round of a game, a `<puzzle>` of its `<puzzles>` or a
  /// `<level>` of its `<levels>`, or lies inside one.
  bool inRound = false;
};

const char* const kAbsurdTexts[] = {"",    "99999999999", "-1",   "-100000",       "NaN",
                                    "inf", "1e39",        "many", "nosuchfile.png"};
constexpr int kDeepNesting = 100;
/// Larger elements are not nested in themselves, which would only make a huge file.
constexpr int kMostNodesToNest = 6;

// XML.

int countNodes(const XmlNode& node) {
  int count = 1;
  for (const auto& child : node.children()) count += countNodes(*child);
  return count;
}

void preorder(XmlNode& node, std::vector<XmlNode*>& nodes) {
  nodes.push_back(&node);
  for (const auto& child : node.children()) preorder(*child, nodes);
}

std::vector<XmlNode*> nodesOf(XmlNode& root) {
  std::vector<XmlNode*> nodes;
  preorder(root, nodes);
  return nodes;
}

std::string describe(const std::vector<XmlNode*>& nodes, std::size_t index) {
  const XmlNode& node = *nodes[index];
  const auto id = node.attribute("id");
  return fmt::format("element {} <{}{}>", index, node.name(), id ? " id=\"" + *id + "\"" : "");
}

/// The id of the nearest element around `index` (itself included) that has one and, if `name` is
/// given, has that name.
std::string enclosingId(const std::vector<XmlNode*>& nodes, std::size_t index,
                        std::string_view name = {}) {
  const std::function<bool(const XmlNode&, const XmlNode&)> holds = [&](const XmlNode& outer,
                                                                        const XmlNode& inner) {
    if (&outer == &inner) return true;
    return std::ranges::any_of(outer.children(), [&](const auto& c) { return holds(*c, inner); });
  };
  for (std::size_t at = index + 1; at-- > 0;) {
    const XmlNode& candidate = *nodes[at];
    if ((name.empty() || candidate.name() == name) && candidate.attribute("id") &&
        holds(candidate, *nodes[index])) {
      return *candidate.attribute("id");
    }
  }
  return {};
}

bool isRound(const XmlNode& outer, const XmlNode& inner) {
  return (outer.name() == "puzzles" && inner.name() == "puzzle") ||
         (outer.name() == "levels" && inner.name() == "level");
}

/// The elements that are rounds or lie inside one.
void collectRounds(const XmlNode& node, bool inside, std::set<const XmlNode*>& found) {
  if (inside) found.insert(&node);
  for (const auto& child : node.children())
    collectRounds(*child, inside || isRound(node, *child), found);
}

/// Every damage of a document, each applied to a fresh copy of it.
std::vector<Damage> damagesOfXml(const std::string& text) {
  const auto original = XmlParser::ParseXmlText(text);
  XmlNode& root = *original->children().front();
  const auto nodes = nodesOf(root);
  std::set<const XmlNode*> rounds;
  collectRounds(root, false, rounds);
  std::set<std::string> ids;
  for (const XmlNode* node : nodes) {
    if (const auto id = node->attribute("id")) ids.insert(*id);
  }

  std::vector<Damage> damages;
  const auto add = [&](std::size_t index, const std::string& what,
                       std::function<void(std::vector<XmlNode*>&)> change,
                       bool spoilsANumber = false) {
    damages.push_back({describe(nodes, index) + ": " + what,
                       [original, change = std::move(change)] {
                         const auto copy = original->clone();
                         auto copied = nodesOf(*copy->children().front());
                         change(copied);
                         return XmlParser::toString(*copy->children().front());
                       },
                       enclosingId(nodes, index, "scene"), spoilsANumber,
                       rounds.contains(nodes[index])});
  };

  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const XmlNode& node = *nodes[i];
    if (i > 0) {
      add(i, "dropped", [i](auto& copied) {
        const XmlNode* child = copied[i];
        const auto parent = std::ranges::find_if(copied, [&](const XmlNode* node) {
          return std::ranges::any_of(node->children(),
                                     [&](const auto& c) { return c.get() == child; });
        });
        (*parent)->removeChild(*child);
      });
    }
    if (i > 0 && countNodes(node) <= kMostNodesToNest) {
      add(i, "nested in itself", [i](auto& copied) {
        XmlNode& element = *copied[i];
        const auto model = element.clone();
        XmlNode* inner = &element;
        for (int depth = 0; depth < kDeepNesting; ++depth) inner = &inner->addChild(model->clone());
      });
    }
    if (node.value()) {
      for (const char* absurd : kAbsurdTexts) {
        add(i, fmt::format("text \"{}\"", absurd),
            [i, absurd](auto& copied) { copied[i]->setValue(std::string(absurd)); });
      }
    }
    for (const auto& [name, value] : node.properties()) {
      add(i, "no " + name, [i, name](auto& copied) { copied[i]->removeProperty(name); });
      for (const char* absurd : kAbsurdTexts) {
        add(
            i, fmt::format("{}=\"{}\"", name, absurd),
            [i, name, absurd](auto& copied) { copied[i]->addProperty(name, std::string(absurd)); },
            toNumber(value) && !toNumber(absurd));
      }
      if (name == "id" || !ids.contains(value)) continue;
      if (const std::string own = enclosingId(nodes, i); !own.empty() && own != value) {
        add(i, fmt::format("{} names its own element", name),
            [i, name, own](auto& copied) { copied[i]->addProperty(name, own); });
      }
    }
  }
  return damages;
}

// JSON.

const Json kAbsurdJson[] = {"",  1e300, -1, -1e9, "many", nullptr, Json::array(), Json::object(),
                            true};

Json deeplyNested() {
  Json deep = Json::array();
  for (int depth = 0; depth < kDeepNesting * 5; ++depth) deep = Json::array({deep});
  return deep;
}

void pointersOf(const Json& value, const Json::json_pointer& at,
                std::vector<Json::json_pointer>& found) {
  found.push_back(at);
  if (value.is_object()) {
    for (const auto& [key, member] : value.items()) pointersOf(member, at / key, found);
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) pointersOf(value[i], at / i, found);
  }
}

/// Arrays cut to their first few elements, for a small file of the same shape. A list of numbers
/// is left whole: it is one value, such as a line's two ends, that would be broken by a cut.
Json shortened(Json value, std::size_t longest) {
  const bool numbers =
      std::ranges::all_of(value, [](const Json& member) { return member.is_number(); });
  if (value.is_array() && !numbers && value.size() > longest)
    value.erase(value.begin() + longest, value.end());
  if (value.is_structured()) {
    for (auto& member : value) member = shortened(std::move(member), longest);
  }
  return value;
}

std::vector<Damage> damagesOfJson(const Json& original) {
  std::vector<Json::json_pointer> pointers;
  pointersOf(original, Json::json_pointer(), pointers);
  std::vector<Damage> damages;
  const auto add = [&](const Json::json_pointer& at, const std::string& what,
                       std::function<void(Json&)> change, bool spoilsANumber = false) {
    damages.push_back({at.to_string() + ": " + what,
                       [original, change = std::move(change)] {
                         Json copy = original;
                         change(copy);
                         return copy.dump();
                       },
                       {},
                       spoilsANumber});
  };
  for (const auto& at : pointers) {
    if (at.empty()) continue;
    add(at, "dropped", [at](Json& copy) {
      Json& parent = copy[at.parent_pointer()];
      if (parent.is_object()) {
        parent.erase(at.back());
      } else {
        parent.erase(std::stoul(at.back()));
      }
    });
    for (const Json& absurd : kAbsurdJson) {
      add(
          at, absurd.dump(), [at, absurd](Json& copy) { copy[at] = absurd; },
          original[at].is_number() && !absurd.is_number());
    }
    add(at, "nested deep", [at](Json& copy) { copy[at] = deeplyNested(); });
  }
  return damages;
}

// The kinds of file.

enum class Format { Xml, Json };

struct Kind {
  const char* name;
  Path file;
  /// The screen that reads it. For a book, its scenes are opened in turn.
  std::string screen;
  /// A folder whose files of the same kind all get the same damage, so that the screen reads it
  /// whichever it chooses.
  std::string twinsIn = {};
  /// How much of a large table to keep, for a small file that is damaged everywhere.
  std::size_t shortenTo = 0;
  /// What a child would do there first, beyond random pokes.
  std::function<void(Driver&)> start = {};
};

void tapImage(Driver& driver, std::string_view part) {
  if (const Image* found = driver.image(part)) driver.tap(*found);
  driver.wait(200);
}

void choosePage(Driver& driver) {
  tapImage(driver, "tools/paper");
  tapImage(driver, "vectorialbg/thumbs/page01");
}

void waitForTheSticker(Driver& driver) { driver.wait(3000); }

void playMiddleLevel(Driver& driver) {
  driver.wait(1500);
  tapImage(driver, "playbutton");
  tapImage(driver, "level2");
}

const Kind kKinds[] = {
    {"mathsbook", "books/maths/scenes.xml", "maths/gamescene1"},
    {"directionbook", "books/direction/scenes.xml", "direction/gamescene1"},
    {"gamesbook", "books/games/scenes.xml", "games/gamescene1"},
    {"memorybook", "books/memory/scenes.xml", "memory/story1"},
    {"musicbook", "books/music/scenes.xml", "music/gamescene1"},
    {"town", "resource/mainmenu/scenario.xml", scenes::kMainMenu},
    {"townfront", "resource/mainmenu/frontlayer.xml", scenes::kMainMenu},
    {"bookmenu", "resource/activities/maths/activities.xml", "scenes.activities#maths"},
    {"parentsarea", "resource/parentsarea/parentsareaoem.xml", scenes::kParentsArea},
    {"parentalgate", "resource/parentalgate/parentalgate.xml", "scenes.licensesplash#gate"},
    {"levelchooser", "resource/popups/chooselevel.xml", scenes::kChooseGameLevel},
    {"stickers",
     "resource/popups/endgame/stickers.xml",
     scenes::kGameCompleted,
     {},
     0,
     waitForTheSticker},
    {"endgame", "resource/popups/endgame/pompomanimation.xml", scenes::kGameCompleted},
    {"genericpopup", "resource/popups/genericpopup.xml", scenes::kGenericPopup},
    {"paint", "resource/paintgame/paintgame.xml", scenes::kPaint, {}, 0, choosePage},
    {"page", "resource/paintgame/vectorialbg/page01.json", scenes::kPaint,
     "resource/paintgame/vectorialbg/", 3, choosePage},
    {"shape", "books/direction/traceshapes/shapes/ball.json", "direction/gamescene3",
     "books/direction/traceshapes/shapes/", 3, playMiddleLevel},
    {"song", "books/music/pianola/partitures.json", "music/gamescene5", {}, 3, playMiddleLevel},
    {"sprites", "resource/pompom/idle.json", scenes::kMainMenu},
    {"memorygame", "resource/memorygame/memoryscreen.xml", "scenes.memorygame.memory#cards"},
    {"jigsaw", "resource/puzzlegame/puzzle/puzzlescreen.xml", "scenes.puzzlegame.puzzlecreator#9"},
    {"jigsawchooser", "resource/puzzlegame/choosepuzzle/choosepuzzle.xml", scenes::kChoosePuzzle},
    {"dressingroom", "resource/dressupgame/dressingroom/dressingroom.xml", scenes::kDressingRoom},
    {"makeuproom", "resource/dressupgame/makeuproom/makeuproom.xml",
     "scenes.dressupgame.dressingroom#makeup"},
    {"scenario", "resource/dressupgame/scenario/scenario.xml",
     "scenes.dressupgame.dressingroom#scenario1"},
    {"editortoolbar", "resource/editor/toolbar/toolbar.xml",
     "core.booksystem.scenes.editorscene#story"},
    {"texts", "strings.lan", scenes::kMainMenu},
    {"settings", inDocuments("options.cfg"), scenes::kMainMenu},
    {"players", inDocuments("users.json"), "scenes.users.selectuser"},
    {"progress", inDocuments("usersdata.json"), "scenes.activities#maths"},
    {"jigsawlevels", inDocuments("puzzlesdata.json"), scenes::kChoosePuzzle},
    {"purchase", inDocuments("maths.lib"), scenes::kMainMenu},
    {"editedbook", inDocuments("books/memory/scenes.xml"),
     "core.booksystem.scenes.editorscene#story"},
};

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.file.name; }

/// The kinds whose screen reads all of the file each time it opens, where a number made into
/// something that is not one must leave a trace line. What may pass silently everywhere, and
/// why: a dropped attribute, which is optional and has a sound default; a negative number, which
/// is a real one for a position or an offset and draws nothing for a size; any text in an id, a
/// name, a language or a translation, which cannot be told from a real one; an element nested in
/// itself, whose inner copies are not read. Not here: the stickers, of which the celebration
/// shows one game's alone; the dressing room, which reads a piece of clothing only when it is
/// worn; and the books, but for their games' rounds (`inRound`).
const std::set<std::string_view> kReadWhole = {
    "town",       "townfront",    "bookmenu",      "parentsarea", "parentalgate", "levelchooser",
    "endgame",    "genericpopup", "paint",         "memorygame",  "jigsaw",       "jigsawchooser",
    "makeuproom", "scenario",     "editortoolbar", "page",        "shape",        "song",
    "sprites",    "players",      "progress",      "jigsawlevels"};

bool isBook(const Kind& kind) {
  return kind.file.directory == Directory::Resource && kind.file.name.starts_with("books/") &&
         kind.file.name.ends_with("/scenes.xml");
}

/// Whether the damage is one that the book's scene must trace. A game checks all its rounds as it
/// is built, even those that a visit never deals. A book's other parts may pass silently where
/// they are read only when they are needed, and no other element of the same name tells that the
/// value was a number: a game's lines of a level, a bonus, a score or the game's end; the
/// obstacles of a level that is never reached; the thing that a game makes only when the child
/// takes one; a flag of the game's own element that is read when play starts, which a level
/// chooser holds back.
bool readsTheDamage(const Kind& kind, const Damage& damage) {
  return kReadWhole.contains(kind.name) || (isBook(kind) && damage.inRound);
}

/// Numbers that nothing reads, of which nothing can be said: a player's record repeats the id
/// that its key gives.
const std::pair<std::string_view, std::string_view> kUnread[] = {{"players", "/id: "}};

bool mustBeTraced(const Kind& kind, const Damage& damage) {
  return damage.spoilsANumber && readsTheDamage(kind, damage) &&
         std::ranges::none_of(kUnread, [&](const auto& unread) {
           return unread.first == kind.name && damage.what.find(unread.second) != std::string::npos;
         });
}

/// Every kind whose damages are all tried in a plain run; of the others, a sample.
constexpr std::size_t kMostToTryAll = 160;
constexpr std::size_t kSample = 40;
/// Far longer than any case takes, even on a busy machine.
constexpr unsigned kSecondsPerCase = 180;
constexpr int kPokes = 6;

/// For the alarm, which can only say what was written before it rang.
char gCurrentCase[512];

extern "C" void onTooLong(int) {
  const char intro[] = "\nThis never ended: ";
  (void)!::write(STDERR_FILENO, intro, sizeof intro - 1);
  (void)!::write(STDERR_FILENO, gCurrentCase, std::strlen(gCurrentCase));
  (void)!::write(STDERR_FILENO, "\n", 1);
  std::abort();
}

bool everyDamage() {
  const char* every = std::getenv("POMPOM_EVERY_DAMAGE");
  return every && std::string_view(every) == "1";
}

bool verbose() { return std::getenv("POMPOM_DAMAGE_VERBOSE") != nullptr; }

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback) {
  const char* value = std::getenv(name);
  return value ? std::strtoull(value, nullptr, 10) : fallback;
}

std::uint64_t sampleSeed() { return fromEnvironment("POMPOM_DAMAGE_SEED", 1); }

class MangledFiles : public testing::TestWithParam<Kind>, public Driver {
 protected:
  void SetUp() override {
    launch();
    if (GetParam().file.directory == Directory::Documents) makeSavedFiles();
  }

  /// The files that a player who has played a little has, as the app wrote them.
  void makeSavedFiles() {
    gConfig->setLanguage("fr");
    const User player = gUsersManager->createNewUser(2).value();
    gProgressManager->completeGame(player.id, "maths", "gamescene1", 2);
    gPuzzlesData->setLastLevel(3);
    gLibrary->updateItemStatus("maths", Library::Status::Downloaded);
    launch();
    gConfig->pEditingMode = true;
    gBookManager->loadBook("memory");
    ASSERT_TRUE(gBookManager->saveBookToFile());
    gFiles->flush();
    for (const std::string& name : gFiles->list(inDocuments(""))) {
      if (const auto bytes = gFiles->read(inDocuments(name))) pSaved[name] = *bytes;
    }
    pSaved["books/memory/scenes.xml"] =
        gFiles->read(inDocuments("books/memory/scenes.xml")).value();
  }

  std::string original(const Kind& kind) const {
    const auto bytes = gFiles->read(kind.file);
    if (!bytes) throw std::runtime_error("there is no " + kind.file.name);
    if (!kind.file.name.ends_with(".json")) return *bytes;
    const Json table = Json::parse(*bytes);
    return (kind.shortenTo ? shortened(table, kind.shortenTo) : table).dump();
  }

  std::vector<Damage> damagesOf(const Kind& kind) const {
    const std::string text = original(kind);
    auto damages =
        kind.file.name.ends_with(".json") ? damagesOfJson(Json::parse(text)) : damagesOfXml(text);
    const std::size_t size = fromEnvironment("POMPOM_DAMAGE_SAMPLE", kSample);
    if (everyDamage() || damages.size() <= std::max(kMostToTryAll, size)) return damages;
    Random chance(sampleSeed());
    std::vector<Damage> sample;
    for (std::size_t i = 0; i < size; ++i) {
      sample.push_back(damages[chance.between(0, std::ssize(damages) - 1)]);
    }
    return sample;
  }

  /// The book's scene that holds the damage, or the kind's own screen. When a damage to a book
  /// has taken that away, another of the book's scenes, or the town.
  std::string screenFor(const Kind& kind, const Damage& damage) const {
    const auto listed = screenNames();
    const auto isListed = [&](const std::string& name) {
      return std::ranges::find(listed, name) != listed.end();
    };
    if (!isBook(kind)) return kind.screen;
    const std::string book = kind.file.name.substr(6, kind.file.name.find('/', 6) - 6);
    if (!damage.scene.empty() && isListed(book + "/" + damage.scene)) {
      return book + "/" + damage.scene;
    }
    if (isListed(kind.screen)) return kind.screen;
    const auto other = std::ranges::find_if(
        listed, [&](const std::string& name) { return name.starts_with(book + "/"); });
    return other != listed.end() ? *other : scenes::kMainMenu;
  }

  void place(const Kind& kind, const std::string& bytes) {
    if (kind.file.directory == Directory::Resource) {
      addResource(kind.file.name, bytes);
      if (kind.twinsIn.empty()) return;
      for (const std::string& twin : gFiles->list(kind.twinsIn)) {
        if (twin.ends_with(".json")) addResource(kind.twinsIn + twin, bytes);
      }
      return;
    }
    for (const std::string& name : gFiles->list(inDocuments(""))) {
      if (name.starts_with("damaged-")) (void)gFiles->remove(inDocuments(name));
    }
    for (const auto& [name, saved] : pSaved) ASSERT_TRUE(gFiles->write(inDocuments(name), saved));
    ASSERT_TRUE(gFiles->write(kind.file, bytes));
  }

  /// Taps and drags on whatever listens, then leaves.
  void poke(Random& chance) {
    for (int i = 0; i < kPokes; ++i) {
      auto targets = all<DisplayObject>();
      std::erase_if(targets, [](DisplayObject* object) {
        return object->taps().listenerCount() + object->touches().listenerCount() == 0 ||
               !object->shown() || !object->contentBounds().overlaps(gStage->contentArea());
      });
      const Rect area =
          targets.empty()
              ? gStage->contentArea()
              : chance.pick(targets)->contentBounds().intersected(gStage->contentArea());
      const Vec2 point = area.pointAt({chance.fraction(), chance.fraction()});
      if (i == kPokes - 1) {
        drag(point, gStage->contentArea().center());
      } else {
        tap(point);
      }
      wait(chance.upTo(400));
    }
    pressKey(Key::Back);
    wait(300);
  }

  void attempt(const Kind& kind, const Damage& damage, Random& chance) {
    place(kind, damage.make());
    std::snprintf(gCurrentCase, sizeof gCurrentCase, "%s %s", kind.name, damage.what.c_str());
    const std::size_t tracesBefore = traces.size();
    ::alarm(kSecondsPerCase);
    try {
      launch();
      const std::string screen = screenFor(kind, damage);
      std::snprintf(gCurrentCase, sizeof gCurrentCase, "%s %s on %s", kind.name,
                    damage.what.c_str(), screen.c_str());
      open(screen);
      if (kind.start) kind.start(*this);
      poke(chance);
      gScenes->gotoScene(scenes::kMainMenu);
      settle();
    } catch (const std::exception& error) {
      ADD_FAILURE() << gCurrentCase << ": " << error.what();
    }
    ::alarm(0);
    std::vector<std::string> news;
    for (std::size_t i = tracesBefore; i < traces.size(); ++i) {
      if (!pUsual.contains(traces[i])) news.push_back(traces[i]);
    }
    pTraced += !news.empty();
    if (news.empty() && mustBeTraced(kind, damage))
      ADD_FAILURE() << "Nothing was traced of " << gCurrentCase;
    if (!verbose()) return;
    fmt::print("{}\n", gCurrentCase);
    for (const std::string& line : news) fmt::print("  {}\n", line);
  }

  /// What is traced on the screen with the file as it is, which says nothing of a damage.
  void learnUsualTraces(const Kind& kind, const std::string& whole) {
    Random chance(sampleSeed());
    const std::size_t before = traces.size();
    attempt(kind, {"undamaged", [whole] { return whole; }}, chance);
    pUsual.insert(traces.begin() + before, traces.end());
    pTraced = 0;
  }

  std::map<std::string, std::string> pSaved;
  std::set<std::string> pUsual;
  int pTraced = 0;
};

TEST_P(MangledFiles, AreTracedAndNeverBreakTheScreenThatReadsThem) {
  const Kind& kind = GetParam();
  std::signal(SIGALRM, onTooLong);
  const std::string whole = original(kind);
  const auto damages = damagesOf(kind);
  learnUsualTraces(kind, whole);
  Random chance(sampleSeed());
  // An empty file is damaged beyond doubt, so this shows that the screen reads the file at all.
  attempt(kind, {"emptied", [] { return std::string(); }}, chance);
  EXPECT_EQ(pTraced, 1) << "Nothing was traced of an empty " << kind.file.name;
  // A fresh app for each case, so that one damage cannot hide behind another's.
  for (const Damage& damage : damages) attempt(kind, damage, chance);
  place(kind, whole);
  fmt::print("{} damages of {}, of which {} were traced\n", damages.size(), kind.file.name,
             pTraced - 1);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, MangledFiles, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind>& info) { return info.param.name; });

class DeepTables : public testing::Test, public Driver {};

/// Each value read from a table nested tens of thousands deep in itself, which whatever copies,
/// traces or writes it recursively would overflow the stack with: the file is not read at all.
TEST_F(DeepTables, AreBrokenFilesThatTheirScreensGoOnWithout) {
  constexpr int kDepth = 50'000;
  std::string deep;
  for (int i = 0; i < kDepth; ++i) deep += R"({"a":)";
  deep += "1" + std::string(kDepth, '}');
  std::vector<Kind> kinds = {
      {"stars", "resource/memorygame/stars.json", "scenes.memorygame.memory#cards"}};
  std::ranges::copy_if(kKinds, std::back_inserter(kinds), [](const Kind& kind) {
    return kind.file.directory == Directory::Resource && kind.file.name.ends_with(".json");
  });
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    launch();
    const Json table = Json::parse(gFiles->read(kind.file).value());
    // The first few members of an object, or the first element of a list, which is all alike.
    constexpr std::size_t kMembers = 3;
    std::string damaged;
    if (table.is_object()) {
      std::vector<std::string> members;
      for (const auto& [key, value] : table.items()) {
        if (members.size() < kMembers) members.push_back(Json(key).dump() + ":" + deep);
      }
      damaged = fmt::format("{{{}}}", fmt::join(members, ","));
    } else {
      damaged = "[" + deep + "," + table.dump().substr(1);
    }
    addResource(kind.file.name, damaged);
    for (const std::string& twin :
         kind.twinsIn.empty() ? std::vector<std::string>{} : gFiles->list(kind.twinsIn)) {
      if (twin.ends_with(".json")) addResource(kind.twinsIn + twin, damaged);
    }
    const int before = traced("nests its values deeper than");
    launch();
    open(kind.screen);
    if (kind.start) kind.start(*this);
    wait(3000);
    EXPECT_GT(traced("nests its values deeper than"), before);
  }
}

}  // namespace
