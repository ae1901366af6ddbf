/*
 * Plays the bucket game by dragging things from the source into buckets and counting what lies in
 * each on the screen. Every bucket shows a number, and the game is won when the contents agree
 * with the numbers. openBuckets sets up the scene, targetOf and thingsIn read a bucket, and fill
 * and takeOut change it. The last two wait 400 ms after the drop, because a thing glides to its
 * place and the source gives nothing meanwhile.
 */
#include <set>

#include "core/booksystem/scenes/wholescenes.h"

namespace {

/// Buckets of 200 x 200 from (300, 400), 250 apart; the creator at (1100, 650).
class Buckets : public WholeSceneTest {
 protected:
  Buckets() {
    addPictures({"source", "bucket"}, Color{0.3f, 0.6f, 0.9f});
    addPictures({"thing"}, Color{0.9f, 0.5f, 0.1f});
    for (int n = 1; n <= 4; ++n) addPictures({fmt::format("label{}", n)}, kBlack);
  }

  void openBuckets(int maxNumber, int buckets, float xOffset = 250) {
    std::string numbers;
    std::string places;
    for (int n = 1; n <= maxNumber; ++n) {
      numbers += itemXml("number", fmt::format("label{}", n),
                         R"(left="0" top="-130" width="60" height="60")");
      // A bucket gets as many places as the highest number, 50 units apart. With four they lie at
      // -75, -25, 25 and 75 from its middle.
      places += fmt::format(R"(<itemposition left="{}" top="0"/>)", -75 + 50 * (n - 1));
    }
    openWholeScene(
        "simplebuckets",
        fmt::format(
            R"(<game maxnumber="{}">{}{}<numbers>{}</numbers>
        <buckets numbuckets="{}" startleft="300" starttop="400" xoffset="{}" yoffset="0">
        <bucket>{}<itempositions>{}</itempositions></bucket></buckets></game>)",
            maxNumber,
            itemXml("creator", "source", R"(left="1000" top="550" width="200" height="200")"),
            itemXml("item", "thing", R"(width="40" height="40")"), numbers, buckets, xOffset,
            itemXml("droparea", "bucket", R"(width="200" height="200")"), places));
  }

  std::vector<Seen> buckets() const { return board.pictures("assets/bucket"); }
  Vec2 source() const { return board.picture("assets/source").at(); }
  /// The number shown over the bucket.
  int targetOf(const Seen& bucket) const {
    for (const Seen& label : board.pictures("assets/label")) {
      // A label stands straight above its bucket, so an equal x pairs the two. The result 0 means
      // that no label was found, which the first test rules out.
      if (std::abs(label.at().x - bucket.at().x) < 1) return label.number();
    }
    return 0;
  }
  int thingsIn(const Seen& bucket) const {
    return std::ssize(board.pictures("assets/thing", bucket.box));
  }
  void fill(const Seen& bucket) {
    drag(source(), bucket.at());
    wait(400);
  }
  void takeOut(const Seen& bucket, Vec2 to) {
    drag(board.pictures("assets/thing", bucket.box).at(0).at(), to);
    wait(400);
  }
};

TEST_F(Buckets, EachBucketIsFilledToItsNumberAndAReplayStartsEmpty) {
  openBuckets(4, 3);
  // The second round runs on the replayed game, so its checks for empty buckets show that nothing
  // was carried over.
  for (int game = 0; game < 2; ++game) {
    ASSERT_EQ(buckets().size(), 3u);
    std::set<int> targets;
    for (const Seen& bucket : buckets()) {
      EXPECT_EQ(thingsIn(bucket), 0);
      targets.insert(targetOf(bucket));
    }
    EXPECT_EQ(targets.size(), 3u) << "different numbers";
    EXPECT_FALSE(targets.contains(0));
    for (const Seen& bucket : buckets()) {
      for (int n = 0; n < targetOf(bucket); ++n) {
        // Checked before each thing, so that the popup cannot come until the last bucket has its
        // full number.
        ASSERT_FALSE(popupShown());
        fill(bucket);
      }
      EXPECT_EQ(thingsIn(bucket), targetOf(bucket));
    }
    EXPECT_TRUE(popupShown());
    playAgain();
  }
  EXPECT_THAT(board.pictures("assets/thing"), IsEmpty());
}

TEST_F(Buckets, AThingTakenOutAndDroppedOutsideIsGoneAndCanWin) {
  openBuckets(2, 1);
  const Seen bucket = buckets().at(0);
  const int target = targetOf(bucket);
  // Offers one thing more than the number asks for. The bucket has two places, so with a target of
  // 2 the third thing finds no room and must not stay on the board.
  for (int n = 0; n <= target; ++n) fill(bucket);
  EXPECT_EQ(thingsIn(bucket), std::min(target + 1, 2)) << "a full bucket takes no more";
  EXPECT_EQ(board.pictures("assets/thing").size(), std::size_t(std::min(target + 1, 2)));
  if (target == 2) {
    EXPECT_TRUE(popupShown());
    return;
  }
  ASSERT_FALSE(popupShown());
  // (660, 100) lies above the bucket, so the drop counts as outside.
  takeOut(bucket, {660, 100});
  EXPECT_EQ(thingsIn(bucket), 1);
  EXPECT_EQ(board.pictures("assets/thing").size(), 1u) << "nothing left where it was dropped";
  EXPECT_TRUE(popupShown()) << "the drop that leaves the right number wins";
}

TEST_F(Buckets, AThingOverTwoBucketsGoesIntoTheFirstAndMovesBetweenThem) {
  // Buckets 200 wide but 150 apart overlap by 50 units.
  openBuckets(4, 2, 150);
  const auto row = buckets();
  ASSERT_EQ(row.size(), 2u);
  // The point halfway is 75 units from both middles, inside the half width of 100 of either
  // bucket, so the order of the buckets decides.
  drag(source(), (row[0].at() + row[1].at()) / 2);
  wait(400);
  // The first place of a bucket lies 75 units left of its middle.
  EXPECT_THAT(board.picture("assets/thing").at(), isNear(row[0].at() - Vec2{75, 0}, 0.5f));
  // The drop is 60 units from the second middle and 210 from the first, so it lies over the second
  // bucket alone. The thing then moves to that bucket's first place and not to where it was let
  // go.
  takeOut(row[0], row[1].at() + Vec2{60, 0});
  EXPECT_EQ(board.pictures("assets/thing").size(), 1u);
  EXPECT_THAT(board.picture("assets/thing").at(), isNear(row[1].at() - Vec2{75, 0}, 0.5f));
}

TEST_F(Buckets, TheSourceGivesNothingWhileAThingGlides) {
  openBuckets(4, 2);
  drag(source(), {660, 100});
  // The first thing was dropped outside and is still gliding. Neither a tap nor a new drag may
  // make a second one, and after 400 ms the first is gone too.
  tap(source());
  drag(source(), {660, 100}, 2);
  EXPECT_EQ(board.pictures("assets/thing").size(), 1u);
  wait(400);
  EXPECT_THAT(board.pictures("assets/thing"), IsEmpty());
}

}  // namespace
