/*
 * Drives a drop-down list by taps and by setting its value. The fixture attaches each list with
 * its button at (300, 200), and row gives the point to tap for a position. Tapping the button
 * opens the list, and tapping a row chooses its value and closes it.
 */
#include "editor/lib/dropdown.h"

#include "platform/display/stage.h"
#include "support/test.h"

namespace {

using testing::Contains;
using testing::Not;

class DropDownTest : public AppTest {
 protected:
  DropDown& make(DropDown::Options options) {
    DropDown& list = gStage->attach<DropDown>(std::move(options));
    list.pDisplayGroup.setPosition({300, 200});
    return list;
  }
  /// The row at that position, from 1, 20 units high each below the button.
  Vec2 row(std::size_t position) const { return {300, 200 + 20 * static_cast<float>(position)}; }
};

TEST_F(DropDownTest, ShowsTheChosenValueAndChoosesByTap) {
  // 5 is past the three values, so the last is chosen.
  DropDown& list =
      make({.values = {std::string("left"), std::string("center"), std::string("right")},
            .selected = 5});
  EXPECT_THAT(texts(), Contains("right"));
  EXPECT_THAT(texts(), Not(Contains("left")));
  tap({300, 200});
  EXPECT_TRUE(list.isOpen());
  EXPECT_THAT(texts(), Contains("left"));
  tap(row(1));
  EXPECT_FALSE(list.isOpen());
  EXPECT_EQ(list.getValue(), DropDownValue(std::string("left")));
}

TEST_F(DropDownTest, NumbersStayNumbersAndNilComesFirst) {
  DropDown& numbers = make({.values = {0.0, 1.0}});
  numbers.setValue(std::string("1"));
  EXPECT_EQ(numbers.pSelected, 1u);
  numbers.setValue(1.0);
  EXPECT_EQ(numbers.getValue(), DropDownValue(1.0));
  // The lists share one place, so the old one goes before the next is made there.
  numbers.destroy();

  DropDown& withNil = make({.values = {std::string("a"), std::string("b")}, .canBeNil = true});
  // The added entry is chosen at first, and its value is the text nil, not an empty optional.
  EXPECT_EQ(withNil.getValue(), DropDownValue(std::string("nil")));
  withNil.destroy();

  DropDown& empty = make({});
  EXPECT_THAT(texts(), Contains("No data available."));
  EXPECT_EQ(empty.getValue(), std::nullopt);
  tap({300, 200});
  EXPECT_FALSE(empty.isOpen());
}

TEST_F(DropDownTest, AnOpenListLiesOverWhatCameAfterIt) {
  DropDown& list = make({.values = {std::string("a"), std::string("b")}});
  auto& cover = gStage->add<Rectangle>(Rect::around(row(2), {200, 20}), kWhite);
  bool covered = false;
  cover.onTap(gStage->scope(), [&covered] { covered = true; });
  // At y 200 this misses the cover, centred on 240; the next tap lands on both the cover and row
  // 2.
  tap({300, 200});
  tap(row(2));
  EXPECT_FALSE(covered);
  EXPECT_EQ(list.getValue(), DropDownValue(std::string("b")));
}

}  // namespace
