/*
 * Lets a test read a game's board as it appears on screen, play it by touch and judge it by the
 * events reported and the sounds heard. Board turns display objects into sorted Seen entries, a
 * GamePlayer chooses moves from them, and GameTest carries the moves out. Both forms of begin, and
 * beginChanged, go through join, which starts the record of events that reported counts, so join
 * must come before win or expectAnswers. The parameterised tests run each GamePlayer through
 * winning, erring, replaying, leaving early and damaged item data.
 */
#include "support/testgame.h"

#include <set>

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/booksystem/scenelayer.h"
#include "core/navigation.h"
#include "platform/audio/audio.h"
#include "platform/display/shape.h"
#include "platform/render/screen.h"
#include "platform/system/files.h"
#include "util/xmlparser.h"

namespace {

// Waited after a solved round before the next move, and doubled as the time to listen for stray
// sounds after leaving.
constexpr Milliseconds kRoundPause = 2600;

std::vector<Seen> arranged(std::vector<Seen> seen, std::optional<Rect> area) {
  std::erase_if(seen, [&](const Seen& one) { return area && !area->contains(one.at()); });
  std::ranges::stable_sort(
      seen, {}, [](const Seen& one) { return std::pair(std::round(one.at().x), one.at().y); });
  return seen;
}

Rect partShown(const Image& image) {
  const Rect part = image.part();
  const Rect box = image.box().value_or(Rect{});
  const auto fromMask = image.mask ? image.mask->toPicture().inverse() : std::nullopt;
  // With no mask, a mask that cannot be inverted or an empty box, the whole part counts as shown.
  // This also keeps the divisions below from dividing by zero.
  if (!fromMask || box.width() <= 0 || box.height() <= 0) return part;
  // The inverse carries the mask's unit square into the image's own coordinates, where it is cut
  // to the box. In a box from 0 to 100 with only the right half masked in, the left edge 50
  // becomes the share 0.5 of the part.
  const Rect masked = box.intersected((*fromMask)(Rect{0, 0, 1, 1}));
  const auto inPicture = [&](Vec2 point) {
    return part.pointAt({(point.x - box.left) / box.width(), (point.y - box.top) / box.height()});
  };
  const Vec2 topLeft = inPicture(masked.topLeft());
  const Vec2 bottomRight = inPicture({masked.right, masked.bottom});
  return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

}  // namespace

// Reads the first run of digits, so "card12b" gives 12. A name without a digit throws
// std::out_of_range from substr.
int Seen::number() const { return std::stoi(name.substr(name.find_first_of("0123456789"))); }

std::vector<Seen> Board::pictures(std::string_view path, std::optional<Rect> area) const {
  std::vector<Seen> seen;
  for (const Image* image : pDriver.images(path)) {
    const std::string file = image->fileName();
    // Without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole name is used.
    const std::size_t start = file.rfind('/') + 1;
    const Transform toScreen = image->toContent();
    // True when the determinant of the axes is negative. Axes (-1, 0) and (0, 1) give -1 < 0, a
    // mirror image; a half turn, (-1, 0) and (0, -1), gives 1 < 0 and is not one.
    const bool mirrored = toScreen.xAxis.x * toScreen.yAxis.y < toScreen.xAxis.y * toScreen.yAxis.x;
    seen.push_back({file.substr(start, file.rfind('.') - start), image->contentBounds(), mirrored,
                    partShown(*image)});
  }
  return arranged(seen, area);
}

std::vector<Seen> Board::texts(std::optional<Rect> area) const {
  std::vector<Seen> seen;
  for (const auto* item : pDriver.all<SimpleTextItem>()) {
    const Text& text = *item->pMultiLineText;
    if (text.shown()) seen.push_back({text.text(), text.contentBounds()});
  }
  return arranged(seen, area);
}

float Board::listen(Vec2 at) {
  // Cleared before the press and read before the release, so only a sound started by the press
  // itself counts. Silence gives 0.
  pDriver.lastHeard.reset();
  pDriver.press(at);
  const auto heard = pDriver.lastHeard;
  pDriver.release();
  return heard ? heard->volume : 0;
}

std::vector<Seen> Board::discs(std::optional<Rect> area) const {
  std::vector<Seen> seen;
  for (const Circle* disc : pDriver.all<Circle>()) {
    const Color color = disc->fill.color;
    if (!disc->shown() || color.a == 0) continue;
    // Colours become the name of the disc, as in "#ff8000" for shares of 1, 0.5 and 0, since 127.5
    // rounds to 128.
    const auto channel = [](float share) { return static_cast<int>(std::round(share * 255)); };
    seen.push_back(
        {fmt::format("#{:02x}{:02x}{:02x}", channel(color.r), channel(color.g), channel(color.b)),
         disc->contentBounds()});
  }
  return arranged(seen, area);
}
Bitmap Board::pixels(const Rect& area) const { return gScreen->capture(area); }

void PrintTo(const GamePlayer& player, std::ostream* out) { *out << player.screen; }

// The part after the slash names the test; without a slash the whole screen name is kept.
std::string gameName(const testing::TestParamInfo<GamePlayer>& info) {
  return info.param.screen.substr(info.param.screen.find('/') + 1);
}

void GameTest::begin(const std::string& screen, int level, Milliseconds ready) {
  gProgressManager->setDefaultLevel(level);
  open(screen);
  join(level, ready);
}

void GameTest::begin(const GamePlayer& player, int level) {
  begin(player.screen, level, player.ready);
  if (player.startsWith.empty()) return;
  tap(board.picture(player.startsWith).at());
  wait(player.settling);
}

// Ends when turn gives nullopt; an empty list of moves only waits. After 60 turns it returns
// without failing, so the caller must check how the game stands.
void GameTest::playWhile(const std::function<std::optional<Moves>(Board&)>& turn,
                         Milliseconds settling) {
  for (int turns = 0; turns < 60; ++turns) {
    const auto moves = turn(board);
    if (!moves) return;
    make(*moves, settling);
    if (moves->empty()) wait(settling);
  }
}

void GameTest::beginChanged(const std::string& screen, int level,
                            const std::function<void(XmlNode&)>& change, Milliseconds ready) {
  gProgressManager->setDefaultLevel(level);
  open(screen);
  // Changes the item's XML in place, then goes to the same scene again so that the game is built
  // from the changed data. Joining waits until then, because the listener must sit on the new
  // item.
  change(*find<GameItem>()->pItemXML);
  gBookManager->gotoScene(gBookManager->pSceneId);
  settle();
  join(level, ready);
}

std::vector<std::string> scenesUsing(std::string_view gameModule) {
  std::vector<std::string> found;
  for (const std::string& bookId : gFiles->list("books/")) {
    const auto book = XmlParser::loadElement("books/" + bookId + "/scenes.xml", "book");
    // A folder without a readable book is passed over.
    if (!book) continue;
    for (XmlNode* scene : book->listed("scenes", "scene")) {
      // The lambda gets itself as an argument to recurse, so the attribute is found at any depth
      // in the scene.
      const auto uses = [&](const auto& self, const XmlNode& node) -> bool {
        if (node.attribute("gamemodule", "") == gameModule) return true;
        return std::ranges::any_of(node.children(),
                                   [&](const auto& child) { return self(self, *child); });
      };
      if (uses(uses, *scene)) found.push_back(bookId + "/" + scene->attribute("id", ""));
    }
  }
  return found;
}

void setOnPuzzles(XmlNode& item, std::string_view attribute, double value) {
  for (XmlNode* puzzle : item.listed("puzzles", "puzzle")) puzzle->addProperty(attribute, value);
}

void keepOnlyPuzzle(XmlNode& item, std::size_t kept) {
  XmlNode& list = *item.child("puzzles");
  // The puzzles are gathered before any is removed, so the indexes keep their meaning: with three
  // and kept = 1, numbers 0 and 2 go. An index past the end removes them all.
  const auto all = list.children("puzzle");
  for (std::size_t i = 0; i < all.size(); ++i)
    if (i != kept) list.removeChild(*all[i]);
}

// Multiplies the alpha of the object and of its ancestors: 0.5 within a group of 0.5 gives 0.25.
// One hidden ancestor makes it 0.
float seenAlpha(const DisplayObject& object) {
  float alpha = object.visible ? object.alpha : 0;
  for (const Group* group = object.parent(); group; group = group->parent())
    alpha *= group->visible ? group->alpha : 0;
  return alpha;
}

void GameTest::join(int level, Milliseconds ready) {
  // Forgets the events and the listener of an earlier game, so counts start from zero here. This
  // comes before the level is tapped, so that events from the very start are caught.
  events.clear();
  pListening.cancelAll();
  pListening.listen(find<GameItem>()->pDisplayGroup.events(),
                    [this](const Event& event) { events.push_back(event); });
  if (gScenes->overlayName() == scenes::kChooseGameLevel)
    tap(*image(fmt::format("level{}.png", level)));
  wait(ready);
}

void GameTest::make(const Moves& moves, Milliseconds settling) {
  for (const auto& [from, to] : moves) {
    EXPECT_TRUE(gStage->contentArea().contains(from) &&
                gStage->contentArea().contains(to.value_or(from)));
    // A move without a target is a tap.
    to ? drag(from, *to) : tap(from);
    wait(settling);
  }
}

void GameTest::expectAnswers(std::span<const Drop> drops,
                             const std::function<Vec2(bool right)>& pieceAt,
                             const std::function<void(const Drop&)>& check) {
  for (const Drop& drop : drops) {
    SCOPED_TRACE(testing::Message() << "a drop at " << drop.to.x << ", " << drop.to.y);
    sounds.clear();
    make({{pieceAt(drop.rightPiece), drop.to}});
    // Events are not cleared between drops, unlike sounds, so right and wrong are running totals
    // since join: a second right drop expects 2.
    EXPECT_EQ(reported(game_events::kRight), drop.right);
    EXPECT_EQ(reported(game_events::kWrong), drop.wrong);
    EXPECT_EQ(sounds.size(), drop.sound ? 1u : 0u);
    if (drop.sound) {
      EXPECT_EQ(played(drop.sound), 1);
    }
    if (check) check(drop);
  }
}

void GameTest::beginEverywhere(GamePlayer player, std::string_view gameModule,
                               const std::function<void(int level)>& play) {
  const auto screens = scenesUsing(gameModule);
  // Without this, a misspelt module would find no scenes and the loops would pass without testing
  // anything.
  ASSERT_FALSE(screens.empty()) << gameModule;
  for (const std::string& screen : screens) {
    player.screen = screen;
    for (int level = 1; level <= 3; ++level) {
      SCOPED_TRACE(testing::Message() << screen << " at level " << level);
      begin(player, level);
      play(level);
    }
  }
}

bool GameTest::win(const GamePlayer& player) {
  // Counted beforehand, so that only a new completion counts as a win. Two completions at once do
  // not pass for one.
  const int won = reported(game_events::kCompleted);
  if (player.play) {
    player.play(*this);
    return reported(game_events::kCompleted) == won + 1;
  }
  // A rise in either count during a turn means that a round was solved, and the next turn then
  // waits for the board to be ready.
  const auto signsOfSolving = [this] {
    return played("completed") + reported(game_events::kRoundSolved);
  };
  for (int turn = 0; turn < player.turns && reported(game_events::kCompleted) == won; ++turn) {
    const int before = signsOfSolving();
    const Moves moves = player.right(board);
    make(moves, player.settling);
    if (moves.empty()) wait(player.settling);
    if (signsOfSolving() > before) wait(kRoundPause);
  }
  return reported(game_events::kCompleted) == won + 1;
}

// Must run before the game begins. It puts an empty scene in place of the activities menu and
// takes the census there, so that the later comparison shows only what the game left.
void GameTest::prepareToLeave() {
  gScenes->define(scenes::kActivities, [] { return std::make_unique<Scene>(); });
  gotoBookMenu("", kAtOnce);
  settle();
  pBeforeGame = census();
}

void GameTest::leaveAndExpectNothingBehind(Milliseconds listen) {
  gotoBookMenu("");
  // Cleared once leaving has been asked for, so any sound from here on fails the test.
  sounds.clear();
  settle();
  // The test may have left with a finger still down; lifting it after the scene change also shows
  // whether a drag outlived its game.
  release();
  EXPECT_EQ(census(), pBeforeGame);
  wait(listen);
  EXPECT_THAT(sounds, IsEmpty());
  EXPECT_EQ(gScenes->overlayName(), "");
}

int GameTest::reported(const std::string& event) const {
  return static_cast<int>(std::ranges::count(events, event, &Event::name));
}

TEST_P(EveryGame, IsWonAtEachLevelInEachScreenShape) {
  const DeviceInfo shapes[] = {
      {.pixelWidth = 1024, .pixelHeight = 768}, {}, {.pixelWidth = 1560, .pixelHeight = 720}};
  for (const int level : {1, 2, 3}) {
    SCOPED_TRACE(level);
    // Options are set before launch, which starts the app anew for each level: level 1 on 1024 x
    // 768, level 2 on the default device, level 3 on 1560 x 720.
    options.device = shapes[level - 1];
    options.seed = level;
    launch();
    // Erases earlier progress, so that the completion checked below was won in this pass.
    gProgressManager->deleteUserProgress(User{}.id);
    sounds.clear();
    begin(GetParam(), level);
    EXPECT_EQ(played("/speech/en/"), 1);
    EXPECT_EQ(gAudio->playing(2), GetParam().hasMusic);
    ASSERT_TRUE(win(GetParam()));
    if (!GetParam().guesses) {
      EXPECT_EQ(reported(game_events::kWrong), 0);
    }
    EXPECT_EQ(gScenes->overlayName(), scenes::kGameCompleted);
    const auto won =
        gProgressManager->isGameCompleted(User{}.id, gBookManager->pId, gBookManager->pSceneId);
    EXPECT_TRUE(won.completed);
    if (GetParam().hasLevels) {
      EXPECT_EQ(won.level, level);
    }
  }
}

TEST_P(EveryGame, AnswersAWrongMoveAndCanStillBeWon) {
  begin(GetParam(), 2);
  sounds.clear();
  // A player may need some turns to come to its mistake, such as to press play or to look.
  const auto answered = [this] {
    // A solved round ends the search too, so a supposedly wrong move that solves something is
    // caught by the check for zero below.
    return reported(game_events::kWrong) + reported(game_events::kRoundSolved) > 0 ||
           std::ranges::any_of(GetParam().answer,
                               [this](const auto& sound) { return played(sound); });
  };
  for (int turn = 0; turn < std::max(30, GetParam().turns) && !answered(); ++turn) {
    const Moves moves = GetParam().wrong(board);
    make(moves, GetParam().settling);
    if (moves.empty()) wait(GetParam().settling);
  }
  // Leaves time for late sounds and for a second report, since the counts below are exact.
  wait(kRoundPause);
  EXPECT_EQ(reported(game_events::kWrong), GetParam().reportsWrong ? 1 : 0);
  EXPECT_EQ(reported(game_events::kRoundSolved), 0);
  for (const std::string& sound : GetParam().answer) EXPECT_GT(played(sound), 0) << sound;
  EXPECT_TRUE(win(GetParam()));
}

TEST_P(EveryGame, PlaysAgainFromItsFirstRound) {
  begin(GetParam(), 1);
  const Census playing = census();
  ASSERT_TRUE(win(GetParam()));
  // Must be read before join clears the events; the second game has to solve just as many rounds.
  const int rounds = reported(game_events::kRoundSolved);
  wait(6000);
  const bool hasLevels = GetParam().hasLevels;
  ASSERT_NE(image(hasLevels ? "level3.png" : "playbutton_big.png"), nullptr);
  tap(*image(hasLevels ? "level3.png" : "playbutton_big.png"));
  wait(700);
  join(3, GetParam().ready);
  EXPECT_EQ(find<GameItem>()->pLevel, hasLevels ? std::optional(3) : std::nullopt);
  // Timers or listeners left from the first game would add to those of the second and show up
  // here.
  EXPECT_EQ(census().timers, playing.timers);
  EXPECT_EQ(census().frameListeners, playing.frameListeners);
  ASSERT_TRUE(win(GetParam()));
  EXPECT_EQ(reported(game_events::kRoundSolved), rounds);
}

TEST_P(EveryGame, LeavesNothingBehindWheneverItIsLeft) {
  prepareToLeave();
  // Leaves in four ways: after a wrong or a right choice, with the last piece dropped or still
  // held.
  for (const auto& choose : {GetParam().wrong, GetParam().right}) {
    for (const bool inMidMove : {false, true}) {
      begin(GetParam(), 2);
      Moves moves = choose(board);
      ASSERT_FALSE(moves.empty());
      const Move last = moves.back();
      moves.pop_back();
      // Earlier moves are played out in full; only the last is taken apart into press, move and
      // release.
      make(moves, GetParam().settling);
      press(last.from);
      moveTo(last.to.value_or(last.from), 0, 4);
      if (!inMidMove) release();
      leaveAndExpectNothingBehind(2 * kRoundPause);
    }
  }
}

namespace {

using Damage = std::function<void(XmlNode&)>;

void forEachElement(XmlNode& root, const Damage& visit) {
  visit(root);
  // The children are read after the visit, so those it removed are not entered. The copy keeps the
  // loop valid if the list changes meanwhile.
  for (const auto& child : std::vector(root.children())) forEachElement(*child, visit);
}

/// Every kind of child and attribute taken out, every list cut to one, every number made absurd.
std::vector<Damage> damagesFor(XmlNode& item) {
  // Sets, so that each name is damaged once however often it occurs. An attribute that is a number
  // in one place and text in another is listed under both.
  std::set<std::string> elements;
  std::set<std::pair<std::string, bool>> attributes;
  forEachElement(item, [&](XmlNode& node) {
    elements.insert(node.name());
    for (const auto& [name, value] : node.properties())
      attributes.emplace(name, toNumber(value).has_value());
  });
  std::vector<Damage> damages;
  for (const std::string& name : elements) {
    // Keeping 0 removes the children of that name altogether; keeping 1 removes from the back, so
    // the first stays.
    for (const std::size_t kept : {0, 1}) {
      damages.emplace_back([=](XmlNode& node) {
        while (node.children(name).size() > kept) node.removeChild(*node.children(name).back());
      });
    }
  }
  for (const auto& [name, isNumber] : attributes) {
    // A text attribute yields this one damage, a numeric one four: removal, and the values 0, -7
    // and 1e9.
    damages.emplace_back([name](XmlNode& node) { node.removeProperty(name); });
    if (!isNumber) continue;
    for (const double value : {0.0, -7.0, 1e9}) {
      damages.emplace_back([name, value](XmlNode& node) {
        // Changes the attribute only where it exists, so no element gains a new one.
        if (node.attribute(name)) node.addProperty(name, value);
      });
    }
  }
  return damages;
}

}  // namespace

void GameTest::survivesBadItemData(const Moves& moves, int level) {
  const auto item = find<GameItem>()->pItemXML;
  // The original game goes first, so that find below can only meet the damaged copy. Its XML is
  // held by item and serves as the source for each clone.
  find<GameItem>()->destroy();
  for (const Damage& damage : damagesFor(*item)) {
    const auto layerXML = XmlNode::newNode("layer");
    // Each damage works on a fresh clone, so damages do not add up.
    forEachElement(layerXML->addChild(item->clone()), damage);
    auto& layer = gScenes->scene()->pDisplayGroup.attach<SceneLayer>();
    layer.build(*layerXML, gBookManager->pResourcesPath);
    // The damage may have kept the game from being built at all, which is allowed.
    if (auto* game = find<GameItem>()) game->startGame(level);
    if (gScenes->overlay()) tap(*image(fmt::format("level{}.png", level)));
    wait(400);
    // The moves were chosen on the intact board and are made blindly here; nothing is expected of
    // them but that the app keeps running.
    for (const auto& [from, to] : moves) drag(from, to.value_or(from), 2);
    wait(400);
    layer.destroy();
  }
  // Damaged data may well name missing files, which would otherwise fail the test in TearDown.
  badResources.clear();
}

TEST_P(EveryGame, SurvivesBadItemData) {
  begin(GetParam(), 3);
  survivesBadItemData(GetParam().right(board), 3);
}
