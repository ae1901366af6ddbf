#include "platform/display/emitter.h"
#include "platform/display/line.h"
#include "platform/display/shape.h"
#include "platform/display/text.h"
#include "platform/render/screen.h"
#include "support/test.h"

namespace {

constexpr Color kRed{1, 0, 0};
constexpr Color kBlue{0, 0, 1};

using Drawing = PlatformTest;

TEST_F(Drawing, ShapesCoverTheirInsideAndHaveSmoothEdges) {
  gStage->add<Rectangle>(Rect{10, 10, 110, 110}, kRed, 30);
  gStage->add<Circle>(Vec2{200, 60}, 50, kRed);
  gStage->add<Polygon>(std::vector<Vec2>{{300, 10}, {350, 60}, {400, 10}, {400, 110}, {300, 110}},
                       kRed);
  gStage->add<Line>(std::vector<Vec2>{{420, 10}, {520, 110}}, 10, kRed);
  gStage->add<Rectangle>(Rect{600, 10, 700, 110}, kRed);
  const Bitmap shot = screenshot();

  for (const Vec2 inside :
       {Vec2{60, 12}, {200, 105}, {310, 40}, {470, 62}, {600, 10}, {699, 109}}) {
    EXPECT_THAT(shot.at(inside.x, inside.y), isNear(kRed)) << inside.x;
  }
  for (const Vec2 outside :
       {Vec2{12, 12}, {158, 18}, {350, 40}, {470, 72}, {599, 10}, {700, 109}}) {
    EXPECT_THAT(shot.at(outside.x, outside.y), isNear(kBlack)) << outside.x;
  }
  for (const Vec2 edge : {Vec2{18, 18}, {235, 95}, {320, 30}, {470, 67}}) {
    EXPECT_THAT(shot.at(edge.x, edge.y).r, testing::AllOf(testing::Gt(0.05), testing::Lt(0.95)))
        << edge.x;
  }
}

TEST_F(Drawing, BlendModesCombineWithWhatLiesBelow) {
  const std::pair<Blend, Color> cases[] = {{Blend::Normal, {0.5, 0.5, 0}},
                                           {Blend::Add, {1, 0.75, 1}},
                                           {Blend::Multiply, {0.25, 0.125, 0}},
                                           {Blend::Screen, {0.75, 0.625, 1}},
                                           {Blend::Clear, kTransparent}};
  gStage->add<Rectangle>(Rect{0, 0, 20, 20}, Color{0.5, 0.25, 1});
  auto& top = gStage->add<Rectangle>(Rect{0, 0, 20, 20}, Color{0.5, 0.5, 0});
  for (const auto& [blend, expected] : cases) {
    top.blend = blend;
    EXPECT_THAT(pixel({10, 10}), isNear(expected)) << static_cast<int>(blend);
  }
}

}  // namespace
