/*
 * Checks the easing curves through their names: one test sweeps all of them for end points,
 * continuity and the lookup both ways, the other compares single values of each family.
 */
#include "util/easing.h"

#include <gtest/gtest.h>

namespace {

TEST(EasingCurves, RunFromZeroToOneWithoutAJumpAndKnowTheirNames) {
  ASSERT_EQ(easing::all().size(), 16u);
  for (const auto& [name, curve] : easing::all()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(curve(0), 0);
    EXPECT_EQ(curve(1), 1);
    // A thousandth of the way may change the value by 0.02 at most: steep curves pass, a jump does
    // not.
    for (int i = 0; i < 1000; ++i) ASSERT_NEAR(curve(i / 1000.f), curve((i + 1) / 1000.f), 0.02f);
    EXPECT_EQ(easing::tostring(easing::tofunction(name)), name);
  }
  EXPECT_EQ(easing::tofunction("nil"), nullptr);
  EXPECT_EQ(easing::tostring(nullptr), std::nullopt);
}

TEST(EasingCurves, EachFamilyHasItsShapeInAllFourForms) {
  // The values of the In and the Out form, four tenths of the way.
  const struct {
    std::string family;
    float in;
    float out;
  } cases[] = {{"", 0.064f, 0.784f},
               {"Back", -0.099352f, 1.029028f},
               {"Elastic", 0.015625f, 1.03125f},
               {"Bounce", 0.2275f, 0.91f}};
  for (const auto& [family, in, out] : cases) {
    SCOPED_TRACE(family);
    const auto at = [&family = family](const char* form, float p) {
      return easing::tofunction(form + family)(p);
    };
    EXPECT_NEAR(at("easeIn", 0.4f), in, 1e-4);
    EXPECT_NEAR(at("easeOut", 0.4f), out, 1e-4);
    // The first half runs the In form at double speed and half height: at 0.2 the plain curve
    // gives 0.064 / 2 = 0.032. At 0.7 the second half is four tenths through, giving 0.5 + 0.784 /
    // 2 = 0.892. OutIn swaps the two.
    EXPECT_NEAR(at("easeInOut", 0.2f), in / 2, 1e-4);
    EXPECT_NEAR(at("easeInOut", 0.7f), 0.5f + out / 2, 1e-4);
    EXPECT_NEAR(at("easeOutIn", 0.2f), out / 2, 1e-4);
    EXPECT_NEAR(at("easeOutIn", 0.7f), 0.5f + in / 2, 1e-4);
  }
}

}  // namespace
