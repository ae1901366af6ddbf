/*
 * Checks how objects on the stage live, nest, measure themselves and change over time: removal and
 * destruction order, reparenting, content-anchored boxes, the viewport, sprites, emitters and
 * wrapped text. Tests build a small tree under gStage, advance it with step() or wait(), and read
 * back positions, counts or pixels. Handles show whether an object still exists, and comparing
 * census() before and after shows whether anything was left behind.
 */
#include "platform/display/emitter.h"
#include "platform/display/fonts.h"
#include "platform/display/picture.h"
#include "platform/display/shape.h"
#include "platform/display/sprite.h"
#include "platform/display/text.h"
#include "platform/render/viewport.h"
#include "platform/scene/scenemanager.h"
#include "support/test.h"

namespace {

using DisplayList = PlatformTest;

// Runs a callback when it is destroyed, so a test can record the order of endings or destroy other
// components in the middle of one.
class Mortal final : public Component {
 public:
  explicit Mortal(Callback lastWords) : pLastWords(std::move(lastWords)) {}

 private:
  void onDestroy() override { pLastWords(); }

  Callback pLastWords;
};

TEST_F(DisplayList, RemovingEndsAllInsideAtOnceButFreesItAfterTheEvent) {
  const Census before = census();
  Scope outsider;
  const Handle<Group> popup = gStage->add<Group>();
  const Handle<Rectangle> button = popup->add<Rectangle>(Rect{0, 0, 50, 50});
  button->scope().every(10, [] {});
  // The tween belongs to a scope outside the popup, so it has to end with its target although its
  // own scope lives on.
  outsider.tween(*button, {.x = 30, .onComplete = [] { ADD_FAILURE(); }});
  button->onTap(outsider, [&] {
    // Until the event is over the objects can still be reached: a second removal does nothing and
    // the write to x is harmless. A group added now gets no frames, and inserting the button
    // elsewhere does not rescue it.
    popup->remove();
    popup->remove();
    button->x = 5;
    popup->add<Group>().scope().everyFrame([] { ADD_FAILURE(); });
    gStage->insert(*button);
  });
  tap(*button);
  EXPECT_FALSE(popup);
  EXPECT_FALSE(button);
  EXPECT_EQ(census(), before);
  wait(1000);
  button.remove();
  EXPECT_DEATH(button->x = 0, "no longer exists");
}

TEST_F(DisplayList, ComponentsEndOnceFromTheInsideOutWhateverTheyRemoveMeanwhile) {
  std::string order;
  Handle<Mortal> first;
  auto& outer = gStage->attach<Mortal>([&] { order += "outer"; });
  first = outer.pDisplayGroup.attach<Mortal>([&] { order += "first "; });
  outer.pDisplayGroup.attach<Mortal>([&] { order += "second "; });
  // Attached last, this one ends first. It destroys the first, which ends inside this callback,
  // and the outer, which is already ending, so that call changes nothing; the second and the outer
  // then follow.
  outer.pDisplayGroup.attach<Mortal>([&] {
    order += "third ";
    first->destroy();
    outer.destroy();
  });
  outer.destroy();
  step();
  EXPECT_EQ(order, "third first second outer");
}

TEST_F(DisplayList, InsertingReparentsKeepsLocalCoordinatesAndRaises) {
  Group& from = gStage->add<Group>();
  Group& to = gStage->add<Group>();
  to.setPosition({100, 200});
  auto& dot = from.add<Circle>(Vec2{10, 20}, 5);
  auto& other = to.add<Group>();
  to.insert(dot);
  EXPECT_EQ(from.numChildren(), 0u);
  // Children are numbered from 0 at the bottom, so the dot now lies above the other group.
  EXPECT_EQ(&to.child(1), &dot);
  EXPECT_EQ(dot.contentPosition(), (Vec2{110, 220}));
  to.insert(other);
  EXPECT_EQ(&to.child(1), &other);

  other.insert(to);
  EXPECT_EQ(to.parent(), gStage) << "a group cannot go inside itself";
}

TEST_F(DisplayList, AnObjectOnTheStageLiesAboveLaterScenesAndOverlays) {
  auto& loose = gStage->add<Rectangle>(Rect{0, 0, 50, 50});
  gScenes->define("plain", [] { return std::make_unique<Scene>(); });
  gScenes->gotoScene("plain");
  gScenes->showOverlay("plain");
  EXPECT_EQ(gInput->hitsAt({10, 10}).front().get(), &loose);
}

TEST_F(DisplayList, AContentAnchoredBoxCountsUnseenChildrenButNoParticlesAndCanBeFrozen) {
  Group& group = gStage->add<Group>();
  group.contentAnchored = true;
  group.setPosition({500, 400});
  auto& seen = group.add<Rectangle>(Rect{100, 100, 120, 120});
  group.add<Rectangle>(Rect{280, 100, 300, 120}).visible = false;
  group.add<Rectangle>(Rect{100, 180, 120, 200}).alpha = 0;
  group.add<Emitter>(EmitterDescription{.burst = 9, .speed = {900, 900}});
  group.add<Group>();
  step(5);
  // The three rectangles, unseen ones included, span (100, 100) to (300, 200). That 200 x 100 box
  // is centred on the group's position (500, 400), which gives 400 to 600 and 350 to 450.
  EXPECT_EQ(group.contentBounds(), (Rect{400, 350, 600, 450}));

  group.freezeBox();
  seen.x -= 100;
  // The frozen box keeps its centre at (200, 150). The rectangle's own centre is now (10, 110), so
  // it shows at 500 + 10 - 200 = 310 and 400 + 110 - 150 = 360.
  EXPECT_EQ(seen.contentPosition(), (Vec2{310, 360}));
  group.setScale(-0.001f, 2);
  // The box is still 200 x 100, and a mirrored scale gives a positive size: 200 x 0.001 = 0.2.
  EXPECT_THAT(group.contentBounds().size(), isNear(Vec2{0.2f, 200}));
  EXPECT_THAT(seen.contentToLocal(seen.localToContent({8, 3})), isNear(Vec2{8, 3}, 0.1f));
}

// A layout can hold groups in groups to any depth; if each asked its children for their boxes
// more than once, this would take years.
TEST_F(DisplayList, ContentAnchoredGroupsNestedDeepMeasureAtOnce) {
  constexpr int kDepth = 200;
  Group& outer = gStage->add<Group>();
  outer.setPosition({100, 100});
  Group* inner = &outer;
  for (int depth = 0; depth < kDepth; ++depth) {
    inner->contentAnchored = true;
    inner->add<Rectangle>(Rect{0, 0, 10, 10});
    inner = &inner->add<Group>();
    inner->setPosition({1, 0});
  }
  inner->add<Rectangle>(Rect{0, 0, 10, 10});
  EXPECT_EQ(inner->contentBounds().size(), (Vec2{10, 10}));
  EXPECT_GE(outer.contentBounds().width(), 10);
}

TEST(Viewport, TheContentAreaFollowsTheScreensShape) {
  const std::tuple<int, int, Vec2> cases[] = {
      {1024, 768, {1280, 960}}, {1280, 800, {1280, 800}}, {1700, 1000, {1275, 753}},
      {1024, 600, {1280, 750}}, {1334, 750, {1334, 750}}, {1920, 1080, {1334, 750}},
      {1560, 720, {1625, 750}}, {768, 1024, {1280, 960}}, {500, 500, {1280, 1280}}};
  for (const auto& [width, height, content] : cases) {
    EXPECT_EQ(contentSizeFor(width, height), content) << width << "x" << height;
  }
  // The width allows a scale of 640 / 1280 = 0.5, so the content is 480 pixels high and (1000 -
  // 480) / 2 = 260 stay free above and below.
  const Viewport tall{640, 1000, {1280, 960}};
  EXPECT_EQ(tall.area(), (Rect{0, 260, 640, 740}));
  EXPECT_THAT(tall.toContent({320, 260}), isNear(Vec2{640, 0}));
}

TEST_F(DisplayList, SpritesLoopBounceAndEnd) {
  // The time is for one pass through all frames, and one digit is noted per step. Three frames in
  // 100 ms change at each step, in 200 ms at every second one, and six in 100 ms skip every other
  // frame. A bounce passes 1232 per loop, so two loops take eight steps and come to rest on frame
  // 1; without it the last frame stays. The "!" marks where the end was reported.
  const std::pair<SpriteSequence, std::string> cases[] = {
      {{.frameCount = 3, .time = 100}, "1231231231"},
      {{.frameCount = 3, .time = 200, .loopCount = 1}, "112233!3333"},
      {{.frameCount = 3, .time = 100, .loopCount = 2, .bounce = true}, "12321232!11"},
      {{.frameCount = 6, .time = 100}, "1351351351"}};
  for (const auto& [sequence, expected] : cases) {
    auto& sprite = gStage->add<Sprite>(std::vector{sequence});
    std::string frames;
    sprite.scope().listen(sprite.ended(), [&](const std::string&) { frames += "!"; });
    sprite.play();
    for (int i = 0; i < 10; ++i, step()) frames += std::to_string(sprite.frame());
    EXPECT_EQ(frames, expected);
    sprite.remove();
  }
}

TEST_F(DisplayList, ASpriteShowsItsSequencesPartOfTheSheet) {
  constexpr Color kGreen{0, 1, 0};
  Bitmap pixels = Bitmap::filled(60, 20, kWhite);
  for (int i = 0; i < 40 * 20; ++i) pixels.set(20 + i % 40, i / 40, kGreen);
  addPicture("sheet.png", pixels);
  addResource("sheet.json", R"({"scale": 2, "frames": [{"x": 0, "y": 0, "width": 20, "height": 20},
                                                  {"x": 20, "y": 0, "width": 40, "height": 20}]})");
  const auto sheet = ImageSheet::load("sheet.png", "sheet.json");
  auto& sprite = gStage->add<Sprite>(
      std::vector<SpriteSequence>{{"white", sheet}, {"green", sheet, 2}, {"beyond", sheet, 9}});
  sprite.setPosition({50, 50});
  EXPECT_THAT(pixel({50, 50}), isNear(kWhite));
  sprite.play();
  EXPECT_TRUE(sprite.setSequence("green"));
  EXPECT_FALSE(sprite.setSequence("unknown"));
  EXPECT_FALSE(sprite.playing());
  EXPECT_EQ(sprite.size(), (Vec2{20, 10}));
  // At scale 2 the green frame is 20 units wide and reaches from 40 to 60, while the white one
  // would cover only 45 to 55. So 42 tells the two apart.
  EXPECT_THAT(pixel({42, 50}), isNear(kGreen));
  sprite.setSequence("beyond");
  EXPECT_THAT(pixel({50, 50}), isNear(kBlack));
}

TEST_F(DisplayList, AnEmitterThrowsAsDescribedLeavesATrailAndReleasesItself) {
  addPicture("sparks/dot.png");
  addResource("sparks/jet.json", R"({"textureFileName": "dot.png", "duration": 500, "burst": 2,
      "rate": 6, "life": 1000, "angle": 0, "speed": 300, "startSize": 12, "startColor": [1, 0, 0, 1]})");
  const Census before = census();
  const Handle<Emitter> jet = gStage->add<Emitter>("sparks/jet.json", Vec2{100, 100});
  step();
  jet->y = 300;
  step(20);
  // Two from the burst and 6 x 0.5 s = 3 from the rate; after its 500 ms the emitter throws no
  // more.
  EXPECT_EQ(jet->particleCount(), 5u);
  // The burst was thrown at y 100 before the emitter moved to 300, and particles keep to the path
  // they were thrown on.
  EXPECT_THAT(pixel({300, 100}), isNear(Color{1, 0, 0}));

  jet->pause();
  wait(2000);
  jet->start();
  step();
  // The pause outlasted the particles' life of 1000 ms, so their ages must have stood still too.
  EXPECT_EQ(jet->particleCount(), 5u) << "going on after a pause throws nothing new";
  wait(1000);
  EXPECT_FALSE(jet);
  EXPECT_EQ(census(), before);
}

TEST_F(DisplayList, AStoppedEmitterStaysAndCanThrowAgain) {
  const Handle<Emitter> fountain = gStage->add<Emitter>(EmitterDescription{.rate = 30});
  wait(2000);
  fountain->stop();
  wait(2000);
  ASSERT_TRUE(fountain);
  EXPECT_EQ(fountain->particleCount(), 0u);
  fountain->start();
  step(10);
  EXPECT_EQ(fountain->particleCount(), 10u);
}

TEST_F(DisplayList, TextWrapsBetweenWordsAndInsideThoseTooLong) {
  struct Case {
    std::string text;
    /// The box is just wide enough for this.
    std::string widest;
    std::vector<std::string> lines;
  };
  // Spaces at a break are dropped. A word wider than the box is cut between letters, and its rest
  // does not share a line with a next word that no longer fits. A line takes at least one letter
  // even if that is too wide, line breaks in the text are kept, also a trailing one, and an empty
  // text still has one line.
  const Case cases[] = {{"one two three four", "three four", {"one two", "three four"}},
                        {"Мама мыла раму", "Мама мыла", {"Мама мыла", "раму"}},
                        {"ЖЖЖЖЖ ЖЖ", "ЖЖ", {"ЖЖ", "ЖЖ", "Ж", "ЖЖ"}},
                        {"up\n\ndown\n", "down", {"up", "", "down", ""}},
                        {"no   more", "no more", {"no", "more"}},
                        {"éW", "i", {"é", "W"}},
                        {"", "i", {""}}};
  for (const auto& [words, widest, expected] : cases) {
    const float width = gFonts->measure(widest, "", 40) + 1;
    const auto& text = gStage->add<Text>(words, TextStyle{.size = 40, .width = width});
    std::vector<std::string> lines;
    for (const auto& line : text.lines()) lines.push_back(line.text);
    EXPECT_EQ(lines, expected);
    EXPECT_THAT(text.size(), isNear(Vec2{width, text.lineHeight() * expected.size()}));
  }
}

// The sizes of a font share one opened font, which is sized again for each line drawn.
TEST_F(DisplayList, ALineDrawnAfterOthersAtOtherSizesLooksAsItDidTheFirstTime) {
  const auto drawn = [](const std::string& font, float size) {
    const RenderedLine line = gFonts->render("Pompom ist müde", font, size, 1);
    return line.picture ? line.picture->pixels().bytes : PixelBytes{};
  };
  const auto first = drawn("", 30);
  ASSERT_FALSE(first.empty());
  const auto larger = drawn("", 52);
  EXPECT_GT(larger.size(), first.size());
  EXPECT_FALSE(drawn("No Such Font", 41).empty());
  EXPECT_EQ(drawn("", 30), first);
  EXPECT_EQ(drawn("", 52), larger);
}

}  // namespace
