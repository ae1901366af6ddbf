/*
 * Checks the list helpers: splitting, shuffling, drawing an unused number, and writing JSON as
 * table text.
 */
#include "util/tablehelper.h"

#include <nlohmann/json.hpp>

#include "support/test.h"

namespace {

using Tables = PlatformTest;

TEST_F(Tables, ExplodeKeepsEmptyPieces) {
  EXPECT_THAT(TableHelper::explode(".", ".a..b."), ElementsAre("", "a", "", "b", ""));
  // Separators are matched from the left, so the third colon stays with c.
  EXPECT_THAT(TableHelper::explode("::", "a:b:::c"), ElementsAre("a:b", ":c"));
  EXPECT_THAT(TableHelper::explode(",", ""), ElementsAre(""));
  EXPECT_THAT(TableHelper::explode("", "a"), IsEmpty());
}

TEST_F(Tables, EveryOrderButTheOriginalIsEquallyLikely) {
  std::map<std::vector<int>, int> seen;
  // Three items have six orders; without the original five remain, about 1000 times each. The
  // deviation is near 28, which leaves 100 ample room.
  for (int i = 0; i < 5000; ++i) ++seen[TableHelper::unsortTable<int>({1, 2, 3})];
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_FALSE(seen.contains({1, 2, 3}));
  for (const auto& [order, times] : seen) EXPECT_NEAR(times, 1000, 100);
  // A single item has no other order and stays as it is.
  EXPECT_THAT(TableHelper::unsortedTable(1), ElementsAre(0));
  EXPECT_THAT(TableHelper::unsortedTable(0), IsEmpty());
}

TEST_F(Tables, AFreshNumberIsNeverOneOfTheList) {
  for (int i = 0; i < 20; ++i) EXPECT_EQ(TableHelper::randomNotRepeated({1, 2, 4}, 4), 3);
  EXPECT_EQ(TableHelper::randomNotRepeated({1, 2}, 2), std::nullopt);
}

TEST_F(Tables, TheTextFormQuotesOnlyWhatNeedsIt) {
  // Text with double quotes gets single ones around it, unless it holds both kinds; then the
  // double quotes are escaped. A key that starts with a digit needs brackets.
  EXPECT_EQ(TableHelper::tostring(nlohmann::json::parse(
                R"(["a\nb", "say \"hi\"", "it's \"x\"", 2, {"1st": [], "_ok": true}])")),
            R"({"a\nb",'say "hi"',"it's \"x\"",2,{["1st"]={},_ok=true}})");
}

}  // namespace
