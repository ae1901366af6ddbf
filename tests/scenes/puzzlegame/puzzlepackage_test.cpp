#include <fmt/format.h>

#include <set>

#include "platform/display/pictures.h"
#include "support/test.h"

namespace {

using PictureCollection = AppTest;

constexpr int kPictures = 20;
/// The cutter draws a scene at 960 x 679 units and the chooser a thumbnail at 280 x 198; a scene
/// is made at one pixel to the unit, like the other large backgrounds, and a thumbnail at two.
constexpr Vec2 kScene{960, 679};
constexpr Vec2 kThumbnail{560, 396};

TEST_F(PictureCollection, HoldsTwentyDifferentScenesWithTheirThumbnailsAtTheSizesDrawn) {
  std::set<PixelBytes> seen;
  for (int index = 1; index <= kPictures; ++index) {
    const std::string folder = "resource/puzzlegame/puzzlepackage1/";
    for (const auto& [name, size] : {std::pair{fmt::format("scene{}.jpg", index), kScene},
                                     {fmt::format("thumbs/scene{}.jpg", index), kThumbnail}}) {
      SCOPED_TRACE(name);
      const auto picture = gPictures->load(folder + name);
      ASSERT_NE(picture, nullptr);
      EXPECT_EQ(picture->size(), size);
      EXPECT_FALSE(picture->pixels().empty());
    }
    const auto thumbnail = gPictures->load(folder + fmt::format("thumbs/scene{}.jpg", index));
    EXPECT_TRUE(seen.insert(thumbnail->pixels().bytes).second) << "scene " << index << " again";
  }
}

}  // namespace
