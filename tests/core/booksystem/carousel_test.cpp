/*
 * Drags, throws and taps two carousels and checks that they come to rest exactly on a page. The
 * first tests drive the paged view alone, with circles as its items; the others open the scene
 * browser over a book and look for the cover that stands at the centre. Pages count from 1, and
 * page n is in place when the strip's x is (1 - n) times the page width, so page 3 rests at -800.
 */
#include "core/booksystem/bookmanager.h"
#include "core/booksystem/soundmanager.h"
#include "core/booksystem/util/paginablescrollview.h"
#include "core/scenenames.h"
#include "platform/display/shape.h"
#include "support/testbook.h"

namespace {

class Pages : public PlatformTest {
 protected:
  static constexpr float kWidth = 400;
  static constexpr Vec2 kGrip{600, 300};

  // The view is centred on the grip, so a press there lands on it. The items go in before init().
  PaginableScrollView& addView(int pages) {
    auto& view = gStage->attach<PaginableScrollView>(
        PaginableOptions{.position = kGrip, .pageSize = {kWidth, 200}});
    for (int i = 0; i < pages; ++i) view.addItem(gStage->add<Circle>(Vec2{}, 150));
    view.init();
    return view;
  }

  /// Lets go with no speed.
  void place(float by) {
    press(kGrip);
    moveTo(kGrip + Vec2{by, 0});
    // Ten frames without movement let the speed die out before the finger lifts.
    step(10);
    release();
  }
};

TEST_F(Pages, ASlowReleaseSettlesOnThePageThatItsNudgeLeadsTo) {
  // From page 3 at -800, a drag of -320 leads on to page 4 at -1200, while -200 falls back. The
  // other way, 200 is enough to reach page 2.
  const std::pair<float, int> cases[] = {{-2, 3},   {-5, 3},   {-30, 3},  {-80, 3}, {-200, 3},
                                         {-320, 4}, {-395, 4}, {-399, 4}, {5, 3},   {200, 2}};
  auto& view = addView(6);
  for (const auto& [by, page] : cases) {
    view.goToItem(3);
    place(by);
    wait(3000);
    EXPECT_EQ(view.pThumbsWrapper.x, (1 - page) * kWidth) << by;
  }
}

TEST_F(Pages, AFlickSlowsDownAndGlidesOnToTheNextPage) {
  auto& view = addView(6);
  press(kGrip);
  moveTo(kGrip - Vec2{400, 0}, 0, 9);
  release();
  // The strip loses 3 units of speed a frame until it reaches 19 and then holds that. The drag
  // itself covered one page, and the glide adds another, which ends on page 3.
  for (const float speed : {37, 34, 31, 28, 25, 22, 19, 19}) {
    const float before = view.pThumbsWrapper.x;
    step();
    EXPECT_NEAR(before - view.pThumbsWrapper.x, speed, 0.01);
  }
  wait(3000);
  EXPECT_EQ(view.pThumbsWrapper.x, -2 * kWidth);
}

TEST_F(Pages, EveryThrowEndsOnAPage) {
  for (const int pages : {1, 4}) {
    auto& view = addView(pages);
    // The strip is not put back between throws, so each starts where the last one ended, also at
    // the first and last page. The drags last from 1 to 17 frames, which mixes fast and slow
    // releases.
    for (int by = -590; by < 600; by += 13) {
      drag(kGrip, kGrip + Vec2{1.f * by, 0}, 1 + std::abs(by) % 17);
      wait(4000);
      const int page = std::clamp(view.getCurrentPosition(), 1, pages);
      ASSERT_EQ(view.pThumbsWrapper.x, (1 - page) * kWidth) << by;
    }
    view.destroy();
  }
}

TEST_F(Pages, AnimationsTakeHalfASecondToThePageButNoMoreThanTwo) {
  auto& view = addView(6);
  // One page takes 500 ms. Five pages would take 2500 at that rate, but the time is capped at
  // 2000.
  for (const auto& [page, time] : {std::pair{2, 500}, {6, 2000}}) {
    view.goToItem(1);
    const Milliseconds start = gClock->now();
    view.animateToItem(page);
    waitUntil([] { return gTweens->count() == 0; });
    EXPECT_NEAR(gClock->now() - start, time, 1);
    EXPECT_EQ(view.getCurrentPosition(), page);
  }
  view.setDisabled(true);
  // A drag of 350 would turn back a page if the view were not disabled.
  place(350);
  EXPECT_EQ(view.getCurrentPosition(), 6);
}

class SceneBrowser : public BookTest {
 protected:
  void browse(const std::vector<std::string>& browsable) {
    // The book starts with a scene that is not browsable and has no cover picture, which the
    // browser has to leave out.
    std::string book = scene({.id = "hidden", .attributes = R"(browse="0")"});
    for (const std::string& id : browsable) {
      addPicture("books/test/" + id + "/cover.png");
      book += scene({.id = id, .attributes = R"(browse="1")"});
    }
    openBook(browsable.empty() ? scene({}) : book);
    gScenes->showOverlay(scenes::kBrowser);
  }

  Image* coverInFocus() const {
    for (Image* cover : images("cover.png")) {
      // The comparison is exact, so a strip that is still moving or rests between two covers gives
      // null.
      if (cover->contentPosition().x == 512) return cover;
    }
    return nullptr;
  }
};

TEST_F(SceneBrowser, OpensOnTheCurrentSceneAndLeadsToAnother) {
  browse({"zero", "minus", "one"});
  ASSERT_EQ(coverInFocus(), image("one/cover"));
  const Image& neighbour = *image("minus/cover");
  EXPECT_FLOAT_EQ(neighbour.xScale, 0.835);
  EXPECT_FLOAT_EQ(neighbour.alpha, 0.5875);
  tap(neighbour);
  settle();
  EXPECT_EQ(gBookManager->pSceneId, "minus");
  EXPECT_EQ(gScenes->overlay(), nullptr);
}

TEST_F(SceneBrowser, ClosesFromTheBackdropOrTheCurrentCoverAndResumesTheMusic) {
  // Without covers the tap at the centre hits the backdrop, and with one it hits the cover of the
  // current scene.
  for (const auto& browsable : {std::vector<std::string>{}, {"one"}}) {
    browse(browsable);
    gSoundManager->playMusic("a");
    gSoundManager->pauseMusic();
    tap({512, gStage->center().y});
    EXPECT_EQ(gScenes->overlay(), nullptr);
    EXPECT_TRUE(gAudio->playing(SoundManager::kMusicChannel));
  }
}

TEST_F(SceneBrowser, EveryFlingEndsWithACoverInFocus) {
  browse({"one", "two", "three"});
  for (int by = -495; by < 500; by += 22) {
    const Vec2 grip{512, gStage->center().y};
    // The extra 30 makes the shortest drag 41 units long, so that none passes for a tap, which
    // would close the browser.
    drag(grip, grip + Vec2{by + (by < 0 ? -30.f : 30.f), 0}, 2 + std::abs(by) % 7);
    wait(6000);
    ASSERT_TRUE(coverInFocus()) << by;
  }
}

TEST_F(SceneBrowser, ComesBackFromBeyondEitherEndEvenWhenHeldStillThere) {
  browse({"one", "two"});
  for (const auto& [by, name] : {std::pair{400.f, "one/cover"}, {-500.f, "two/cover"}}) {
    press({512, gStage->center().y});
    moveTo({512 + by, gStage->center().y});
    wait(1000);
    // While the finger still holds it 400 or 500 away, the end cover comes back to 100 from the
    // centre, at 612 or 412, and the release brings it home.
    EXPECT_EQ(image(name)->contentPosition().x, 512 + std::copysign(100, by));
    release();
    wait(1000);
    EXPECT_EQ(coverInFocus(), image(name));
  }
}

}  // namespace
