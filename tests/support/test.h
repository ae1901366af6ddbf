#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "support/driver.h"

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// A test on a running platform, which fails if any resource was missing or broken.
class PlatformTest : public testing::Test, public Driver {
 protected:
  /// For a test that breaks a resource on purpose: checks that it was traced, and forgives it.
  void expectBadResource(std::string_view name);

  void TearDown() override;
};

/// A test with the app's services built and no scene open.
class AppTest : public PlatformTest {
 protected:
  AppTest() { launch(); }
};

testing::Matcher<Vec2> isNear(Vec2 expected, float tolerance = 0.01f);
testing::Matcher<Color> isNear(Color expected, float tolerance = 0.02f);

void PrintTo(Vec2 point, std::ostream* out);
void PrintTo(const Rect& rect, std::ostream* out);
void PrintTo(Color color, std::ostream* out);
void PrintTo(const Census& census, std::ostream* out);
