#include "scenes/paintgame/vectorimporter.h"

#include <fmt/format.h>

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
    // The last three draw nothing: a point, and a region left with two vertices once closed. The
    // very last has no line at all, which the page is faulted for.
    ASSERT_EQ(shapes.size(), 5u);
    expectBadResource("shapes.json: 1 of the page's parts cannot be read");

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
  for (const char* name :
       {"broken.json", "object.json", "number.json", "binary.json", "missing.json"}) {
    expectBadResource(name);
  }

  // Entries of the wrong kind count for nothing, and the rest of the page is still drawn.
  addResource("odd.json", R"([7, "shape", [], [3, {"line": "0 0 1 1"}], [{"bezier": [1, 2, 3]}],
    [{"line": [0, 0, 1, "1"]}, {"line": [0, 0, 1e300, 1]}], [{"fill": "red"},
    {"line": [0, 0, 20, 0], "opacity": "half"}, {"line": [0, 0, 20, 20]}, {"line": [0, 0, 0, 0]}],
    [{"line": [0, 0, 9, 9]}, {"fill": [900, -5, 128]}, {"line": [0, 0, 0, 9]}, {"opacity": 300}]
  ])");
  const auto& odd = page({.file = "odd.json", .bezierSubdivisions = 1'000'000});
  expectBadResource(R"(odd.json: opacity is "half")");
  expectBadResource("odd.json: 12 of the page's parts cannot be read");
  ASSERT_EQ(odd.shapes().size(), 2u);
  EXPECT_FALSE(odd.shapes()[0].region) << "a fill that is not a colour";
  EXPECT_THAT(odd.shapes()[1].region->fill.color, isNear(Color::hex(0xff0080), 0.001f));
  EXPECT_FLOAT_EQ(odd.shapes()[1].object->alpha, 1);
}

}  // namespace

namespace {

TEST_F(ColouringPage, EveryAreaThatTheLineArtOfAShippedPageClosesIsARegion) {
  // Read as the canvas reads them, on a grid finer than a line is wide. The paint menu moves every
  // page's regions right by this, clear of its panel, and the line art is drawn to match.
  constexpr Vec2 kShift{80, 0};
  constexpr int kStep = 4;
  constexpr Vec2 kMiddle = Vec2{512, 375} + kShift;
  // Where the panel ends on the page, on the narrowest screen.
  constexpr float kPanelEdge = 190;
  for (int number = 1; number <= 10; ++number) {
    const std::string name = fmt::format("resource/paintgame/vectorialbg/page{:02}", number);
    SCOPED_TRACE(name);
    auto& page = gStage->add<VectorImporter>(VectorImporter::Parameters{
        .file = name + ".json", .strokeWidthScalar = 2, .autoCenter = true});
    page.setPosition(kMiddle);
    ASSERT_GE(page.shapes().size(), 8u);
    for (const auto& shape : page.shapes()) {
      EXPECT_TRUE(shape.region) << shape.properties.dump();
      EXPECT_GE(shape.bounds.xMin + kMiddle.x, kPanelEdge);
      EXPECT_LE(shape.bounds.xMax + kMiddle.x, 1024);
      EXPECT_GE(shape.bounds.yMin + kMiddle.y, 0);
      EXPECT_LE(shape.bounds.yMax + kMiddle.y, 750);
    }
    const Bitmap art = Bitmap::decode(gFiles->read(name + ".png").value_or(""));
    ASSERT_EQ(art.width, 2048);
    ASSERT_EQ(art.height, 1500);

    // What can be reached from the page's edge without crossing a line lies outside every shape.
    const int columns = 1024 / kStep;
    const int rows = 750 / kStep;
    const auto inked = [&](int column, int row) {
      return art.at(column * kStep * 2, row * kStep * 2).a > 0.5f;
    };
    std::vector<bool> outside(columns * rows);
    std::vector<std::pair<int, int>> edge;
    for (int column = 0; column < columns; ++column) {
      edge.insert(edge.end(), {{column, 0}, {column, rows - 1}});
    }
    for (int row = 0; row < rows; ++row) edge.insert(edge.end(), {{0, row}, {columns - 1, row}});
    while (!edge.empty()) {
      const auto [column, row] = edge.back();
      edge.pop_back();
      if (column < 0 || row < 0 || column >= columns || row >= rows) continue;
      if (outside[row * columns + column] || inked(column, row)) continue;
      outside[row * columns + column] = true;
      edge.insert(edge.end(),
                  {{column + 1, row}, {column - 1, row}, {column, row + 1}, {column, row - 1}});
    }
    // Each area closed off by lines must be a region where a child would tap, but for slivers
    // where lines meet at a sharp angle.
    constexpr std::size_t kSliver = 16;
    int closedOff = 0;
    std::vector<bool> seen = outside;
    for (int start = 0; start < columns * rows; ++start) {
      if (seen[start] || inked(start % columns, start / columns)) continue;
      std::vector<int> area;
      std::vector<int> next{start};
      seen[start] = true;
      while (!next.empty()) {
        const int cell = next.back();
        next.pop_back();
        area.push_back(cell);
        const int column = cell % columns;
        const int row = cell / columns;
        for (const auto& [c, r] : {std::pair{column + 1, row},
                                   {column - 1, row},
                                   {column, row + 1},
                                   {column, row - 1}}) {
          if (c < 0 || r < 0 || c >= columns || r >= rows) continue;
          if (seen[r * columns + c] || inked(c, r)) continue;
          seen[r * columns + c] = true;
          next.push_back(r * columns + c);
        }
      }
      closedOff += static_cast<int>(area.size());
      if (area.size() < kSliver) continue;
      const auto coloured = std::ranges::count_if(area, [&](int cell) {
        std::vector<Handle<DisplayObject>> hits;
        const Vec2 at{static_cast<float>(cell % columns * kStep),
                      static_cast<float>(cell / columns * kStep)};
        return page.collectHits(at, hits) && hits.size() > 1;
      });
      EXPECT_GE(coloured * 10, static_cast<long>(area.size()) * 9)
          << "an area without a region at " << area[0] % columns * kStep << ", "
          << area[0] / columns * kStep << " of " << area.size() * kStep * kStep << " units";
    }
    EXPECT_GT(closedOff, columns * rows / 10);
    page.remove();
  }
}

}  // namespace
