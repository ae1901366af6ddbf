#include "scenes/paintgame/vectorimporter.h"

#include "platform/display/bitmap.h"
#include "platform/display/line.h"
#include "platform/display/stage.h"
#include "support/test.h"

namespace {

using ColouringPage = PlatformTest;
using Bounds = VectorImporter::Bounds;

VectorImporter& page(VectorImporter::Parameters parameters) {
  return gStage->add<VectorImporter>(std::move(parameters));
}

const Line& lineOf(const VectorImporter::DrawnShape& shape) {
  return dynamic_cast<const Line&>(*shape.object);
}

MATCHER_P(Runs, expected, "runs through " + testing::PrintToString(expected)) {
  const std::vector<Vec2>& points = arg.points;
  if (points.size() != expected.size()) return false;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (distance(points[i], expected[i]) > 0.001f) return false;
  }
  return true;
}

using Points = std::vector<Vec2>;

TEST_F(ColouringPage, FilledPathsOfThreeOrMorePointsAreRegionsAndAllElseIsLines) {
  addResource("shapes.json", R"([
    [{"fill": [255, 0, 0]}, {"line": [0, 0, 100, 0]}, {"line": [100, 0, 100, 80]},
     {"line": [100, 80, 0, 0]}, {"stroke": [0, 0, 255]}, {"strokeWidth": 1.5}, {"opacity": 50},
     {"name": "roof"}],
    [{"fill": [0, 255, 0]}, {"line": [0, 0, 40, 0]}],
    [{"line": [0, 0, 40, 0]}, {"line": [300, 300, 40, 30]}],
    [{"fill": [0, 0, 255]}, {"line": [0, 0, 60, 0]}, {"line": [60, 0, 60, 60]},
     {"line": [60, 60, 0.001, 0]}],
    [{"stroke": [9, 9, 9]}, {"line": [0, 0, 50, 0]}, {"line": [0, 0, 50, 50]},
     {"line": [0, 0, 0, 0]}],
    [{"fill": [1, 2, 3]}, {"line": [5, 5, 5, 5]}],
    [{"fill": [1, 2, 3]}, {"line": [0, 0, 9, 9]}, {"line": [0, 0, 0, 0]}],
    [{"fill": [1, 2, 3]}]
  ])");
  for (const bool openShapesAreLines : {false, true}) {
    SCOPED_TRACE(openShapesAreLines);
    const auto& shapes = page({.file = "shapes.json",
                               .strokeWidthScalar = 2,
                               .makeOpenShapesLines = openShapesAreLines})
                             .shapes();
    // The last three draw nothing: a point, and a region left with two vertices once closed.
    ASSERT_EQ(shapes.size(), 5u);

    const auto& roof = shapes[0];
    ASSERT_TRUE(roof.region);
    EXPECT_EQ(roof.region->fill.color, Color(1, 0, 0));
    EXPECT_EQ(roof.region->strokeColor, Color(0, 0, 1));
    EXPECT_FLOAT_EQ(roof.region->strokeWidth, 3);
    EXPECT_FLOAT_EQ(roof.object->alpha, 0.5f);
    EXPECT_EQ(roof.bounds, (Bounds{0, 0, 100, 80}));
    EXPECT_EQ(roof.properties.at("name"), "roof");
    EXPECT_EQ(roof.properties.at("fill"), Json::parse("[255, 0, 0]"));

    EXPECT_FALSE(shapes[1].region) << "a filled shape of two points";
    // Without a stroke a line keeps the display list's own colour and width; only the start of
    // the first segment is read.
    const Line& open = lineOf(shapes[2]);
    EXPECT_THAT(open, Runs(Points{{0, 0}, {40, 0}, {40, 30}}));
    EXPECT_EQ(open.color, kWhite);
    EXPECT_EQ(open.width, 1);
    EXPECT_FLOAT_EQ(open.alpha, 1);

    // Ending a thousandth away from the start leaves the path open.
    EXPECT_EQ(static_cast<bool>(shapes[3].region), !openShapesAreLines);
    if (openShapesAreLines) {
      EXPECT_EQ(lineOf(shapes[3]).points.size(), 4u);
    }

    // An unfilled outline that comes back to its start is drawn closed.
    const Line& closed = lineOf(shapes[4]);
    EXPECT_THAT(closed, Runs(Points{{0, 0}, {50, 0}, {50, 50}, {0, 0}}));
    EXPECT_THAT(closed.color, isNear(Color::hex(0x090909), 0.001f));
    EXPECT_FLOAT_EQ(closed.width, 0) << "a stroke without a width";
    gStage->removeChildren();
  }
}

TEST_F(ColouringPage, CurvesAreSampledAtEvenStepsAndJoinOnFromThePreviousEnd) {
  // Evenly spaced control points on a straight line give evenly spaced samples.
  addResource("curves.json", R"([
    [{"bezier": [0, 0, 10, 0, 20, 0, 30, 0]}, {"bezier": [30, 0, 30, 10, 30, 20, 30, 30]}],
    [{"line": [0, 0, 0, 10]}, {"bezier": [0, 10, 0, 70, 60, 70, 60, 10]}]
  ])");
  const auto& byDefault = page({.file = "curves.json"}).shapes();
  EXPECT_THAT(lineOf(byDefault[0]),
              Runs(Points{Vec2{0, 0}, Vec2{5, 0}, Vec2{10, 0}, Vec2{15, 0}, Vec2{20, 0},
                          Vec2{25, 0}, Vec2{30, 0}, Vec2{30, 5}, Vec2{30, 10}, Vec2{30, 15},
                          Vec2{30, 20}, Vec2{30, 25}, Vec2{30, 30}}));

  const auto& once = page({.file = "curves.json", .bezierSubdivisions = 1}).shapes();
  EXPECT_EQ(lineOf(once[0]).points.size(), 3u + 2u);
  // Halfway along, the weights are 1/8, 3/8, 3/8 and 1/8.
  EXPECT_THAT(lineOf(once[1]), Runs(Points{Vec2{0, 0}, Vec2{0, 10}, Vec2{30, 55}, Vec2{60, 10}}));

  const auto& none = page({.file = "curves.json", .bezierSubdivisions = 0}).shapes();
  EXPECT_THAT(lineOf(none[0]), Runs(Points{Vec2{0, 0}, Vec2{30, 0}, Vec2{30, 30}}));
}

TEST_F(ColouringPage, IsPlacedByItsParametersAndCentredOnItsShapes) {
  addResource("square.json", R"([
    [{"fill": [0, 0, 255]}, {"line": [100, 200, 300, 200]}, {"line": [0, 0, 300, 300]},
     {"line": [0, 0, 100, 300]}, {"line": [0, 0, 100, 200]}],
    [{"line": [400, 260, 500, 260]}]
  ])");
  auto& plain = page({.file = "square.json"});
  EXPECT_EQ(plain.bounds, (Bounds{100, 200, 500, 300}));
  EXPECT_EQ(plain.getCenter(), (Vec2{300, 250}));
  EXPECT_EQ(plain.getSize(), (Vec2{400, 100}));

  auto& centred = page({.file = "square.json",
                        .x = 600,
                        .y = 400,
                        .rotation = 90,
                        .scale = 0.5f,
                        .autoCenter = true,
                        .alpha = 0.5f});
  EXPECT_EQ(centred.position(), (Vec2{600, 400}));
  EXPECT_EQ(centred.rotation, 90);
  EXPECT_EQ(centred.xScale, 0.5f);
  EXPECT_EQ(centred.yScale, 0.5f);
  EXPECT_EQ(centred.bounds, (Bounds{-200, -50, 200, 50}));
  EXPECT_EQ(centred.shapes()[0].bounds, (Bounds{-200, -50, 0, 50}));
  EXPECT_THAT(lineOf(centred.shapes()[1]), Runs(Points{Vec2{100, 10}, Vec2{200, 10}}));
  EXPECT_EQ(centred.getCenter(), (Vec2{0, 0}));
  // A shape that gives no opacity takes the page's, within the page.
  EXPECT_FLOAT_EQ(centred.alpha, 0.5f);
  EXPECT_FLOAT_EQ(centred.shapes()[0].object->alpha, 0.5f);

  // The region lies on its own points: turned a quarter clockwise, it goes above the page's
  // origin.
  centred.alpha = 1;
  centred.shapes()[0].object->alpha = 1;
  centred.shapes()[1].object->visible = false;
  EXPECT_THAT(pixel({600, 400 - 50 * 0.5f + 2}), isNear(Color::hex(0x0000ff)));
  EXPECT_THAT(pixel({600, 400 + 30}), Not(isNear(Color::hex(0x0000ff))));

  addResource("empty.json", "[]");
  for (const bool autoCenter : {false, true}) {
    EXPECT_EQ(page({.file = "empty.json", .autoCenter = autoCenter}).bounds, Bounds{});
  }
}

TEST_F(ColouringPage, ABadOrMissingFileGivesAnEmptyPage) {
  for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
           {"broken.json", R"([[{"line": [0, 0, 1, 1]}])"},
           {"object.json", R"({"line": [0, 0, 1, 1]})"},
           {"number.json", "7"},
           {"binary.json", std::string("\0\xff\x01", 3)}}) {
    addResource(name, text);
    auto& empty = page({.file = name});
    EXPECT_FALSE(empty.bounds) << name;
    EXPECT_EQ(empty.numChildren(), 0u) << name;
    EXPECT_EQ(empty.getCenter(), std::nullopt) << name;
    EXPECT_EQ(empty.getSize(), std::nullopt) << name;
  }
  EXPECT_FALSE(page({.file = "missing.json"}).bounds);
  EXPECT_FALSE(page({}).bounds);

  // Entries of the wrong kind count for nothing, and the rest of the page is still drawn.
  addResource("odd.json", R"([7, "shape", [], [3, {"line": "0 0 1 1"}], [{"bezier": [1, 2, 3]}],
    [{"line": [0, 0, 1, "1"]}, {"line": [0, 0, 1e300, 1]}], [{"fill": "red"},
    {"line": [0, 0, 20, 0], "opacity": "half"}, {"line": [0, 0, 20, 20]}, {"line": [0, 0, 0, 0]}],
    [{"line": [0, 0, 9, 9]}, {"fill": [900, -5, 128]}, {"line": [0, 0, 0, 9]}, {"opacity": 300}]
  ])");
  const auto& odd = page({.file = "odd.json", .bezierSubdivisions = 1'000'000});
  ASSERT_EQ(odd.shapes().size(), 2u);
  EXPECT_FALSE(odd.shapes()[0].region) << "a fill that is not a colour";
  EXPECT_THAT(odd.shapes()[1].region->fill.color, isNear(Color::hex(0xff0080), 0.001f));
  EXPECT_FLOAT_EQ(odd.shapes()[1].object->alpha, 1);
}

}  // namespace
