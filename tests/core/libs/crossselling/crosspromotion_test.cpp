/*
 * Launches the app against a local test server that hands out a list of apps and their banner
 * pictures, then enters the town to see whether a banner pops up. After a launch the list is read,
 * the pictures of fitting apps are stored in the temporary folder, and a stored banner may be
 * shown once the gap has passed. The tests spoil one stage at a time: the list, an entry, a
 * download or the popup. They look at the server's visits, the folder and the overlay.
 */
#include "core/libs/crossselling/crosspromotion.h"

#include "core/libs/crossselling/singlebannerpopup.h"
#include "platform/system/files.h"
#include "platform/system/network.h"
#include "support/testonline.h"

namespace {

using Delivery = TestServer::Delivery;

constexpr char kList[] = "/moonbrook/moreapps/moreappspopup.xml";
// The gap is two minutes. It counts from the launch for the first banner, and from the closing of
// the last one after that.
constexpr Milliseconds kGap = 120'000;

/// The town asks for a banner each time it is entered.
class Banners : public OnlineTest {
 protected:
  /// An app of the list, with a banner served at "/banners/<id>.jpg" unless it says otherwise.
  std::string app(const std::string& id, const std::string& extra = {},
                  const std::string& bundle = "org.example.other", const std::string& banner = "") {
    // Only an entry with a banner address of its own points away from the test server.
    const std::string url = banner.empty() ? server.url("/banners/" + id + ".jpg") : banner;
    return fmt::format(
        R"(<app id="{0}"><appbundleid>{1}</appbundleid><banner active="1">{2}</banner>)"
        R"(<googleplayurl>market://details?id=app{0}</googleplayurl>{3}</app>)",
        id, bundle, url, extra);
  }

  void serveList(const std::string& apps) {
    server.serve(kList, {"<?xml version=\"1.0\"?><moreapps>" + apps + "</moreapps>"});
  }

  void serveBanner(const std::string& id, Delivery delivery = Delivery::Whole) {
    server.serve("/banners/" + id + ".jpg", {.body = pictureBytes(), .delivery = delivery});
  }

  void enterTown() {
    gScenes->gotoScene(scenes::kMainMenu);
    settle();
  }

  bool bannerShows() const {
    // The overlay alone is not enough, since the popup can be open without a picture.
    return gScenes->overlayName() == scenes::kCrossSellingBannerPopup && image("banner");
  }

  /// The banner on show, by the file of its picture.
  std::string bannerOnShow() const { return image("banner")->fileName(); }

  void closeBanner() {
    tapPicture("closebutton");
    wait(500);
    settle();
  }
};

TEST_F(Banners, EachReadyBannerIsShownOnceAndOnlyAfterItsGap) {
  serveList(app("1") + app("2"));
  serveBanner("1");
  serveBanner("2");
  launchFor("android");
  settleNetwork();
  EXPECT_TRUE(gFiles->exists(inTemporary("banner1.jpg")));
  EXPECT_TRUE(gFiles->exists(inTemporary("banner2.jpg")));

  enterTown();
  EXPECT_FALSE(bannerShows()) << "within the first two minutes";
  wait(kGap);
  enterTown();
  ASSERT_TRUE(bannerShows());
  // Which of the two comes first is not laid down, so the test reads it from the picture and
  // expects the link and the next banner to match.
  const std::string first = bannerOnShow();
  tapPicture("banner");
  step();
  // The picture of the app "1" is banner1.jpg, and its page ends in app1.
  EXPECT_THAT(desktop.links,
              ElementsAre("market://details?id=app" + first.substr(first.size() - 5, 1)));
  closeBanner();
  EXPECT_EQ(gScenes->overlay(), nullptr);

  enterTown();
  EXPECT_FALSE(bannerShows()) << "the gap starts again when a banner is closed";
  // Entering the town a moment ago did not use up the second banner, which is still due after a
  // full gap.
  wait(kGap);
  enterTown();
  ASSERT_TRUE(bannerShows());
  EXPECT_NE(bannerOnShow(), first);
  closeBanner();
  wait(kGap);
  enterTown();
  EXPECT_FALSE(bannerShows()) << "each is shown once in a run";
}

TEST_F(Banners, OnlyActiveBannersOfOtherAppsWithAPageInThisStoreTakePart) {
  // Every entry but the last has one thing against it: this app's own bundle, an inactive banner,
  // no bundle, an id that does not fit into a file name, or a picture that is not on the web. The
  // id matters because it becomes part of the stored name, as in "bannergood.jpg".
  serveList(app("own", {}, kBundleId) +
            R"(<app id="inactive"><appbundleid>x</appbundleid><banner active="0">)" +
            server.url("/banners/inactive.jpg") +
            "</banner><googleplayurl>market://x</googleplayurl></app>" +
            R"(<app id="nobundle"><banner active="1">)" + server.url("/banners/nobundle.jpg") +
            "</banner><googleplayurl>market://x</googleplayurl></app>" +
            app("../../documents/users") + app("a\\b") + app("nul&#0;byte") + app("..") +
            app("local", {}, "org.example.other", "file:///etc/passwd") + app("good"));
  // Pictures are served for refused entries too. A wrong request would then succeed and leave a
  // file behind.
  for (const std::string id : {"own", "inactive", "nobundle", "good"}) serveBanner(id);
  launchFor("android");
  settleNetwork();
  EXPECT_THAT(gFiles->list(inTemporary("")), ElementsAre("bannergood.jpg"));
  const auto visits = server.visits();
  // Requests for the list and for the ads are left out of the count, so a refused entry that was
  // fetched would raise it above 1.
  EXPECT_EQ(std::ranges::count_if(visits,
                                  [](const auto& visit) {
                                    return !visit.target.starts_with("/ads/") &&
                                           visit.target != kList;
                                  }),
            1)
      << "only the good banner is fetched";

  // None of them has a page in Apple's store.
  ASSERT_TRUE(gFiles->remove(inTemporary("bannergood.jpg")));
  launchFor("apple");
  settleNetwork();
  // The stored picture was removed before this launch, so a file here could only come from a new
  // download.
  EXPECT_THAT(gFiles->list(inTemporary("")), IsEmpty());
}

TEST_F(Banners, AFailedDownloadEndsTheChainAndCachedBannersNeedNone) {
  // No pictures are served, so the first request fails. The other two must then not be tried,
  // which keeps the sum at 1.
  serveList(app("1") + app("2") + app("3"));
  launchFor("android");
  settleNetwork();
  EXPECT_EQ(visitsTo("/banners/1.jpg") + visitsTo("/banners/2.jpg") + visitsTo("/banners/3.jpg"),
            1);
  EXPECT_THAT(gFiles->list(inTemporary("")), IsEmpty()) << "no error page is kept as a banner";

  // With all three pictures in place, the next launch has nothing to fetch and the earlier failure
  // no longer matters.
  for (const std::string id : {"1", "2", "3"})
    ASSERT_TRUE(gFiles->write(inTemporary("banner" + id + ".jpg"), pictureBytes()));
  launchFor("android");
  settleNetwork();
  EXPECT_EQ(visitsTo("/banners/1.jpg") + visitsTo("/banners/2.jpg") + visitsTo("/banners/3.jpg"), 1)
      << "no more downloads";
  wait(kGap);
  enterTown();
  EXPECT_TRUE(bannerShows());
}

TEST_F(Banners, AListThatCannotBeReadShowsNothing) {
  const std::string huge(4 << 20, 'x');
  // Each answer fails in its own way: an error status, a web page, binary data, a wrong root, a
  // list cut short, one that never ends, and one of more than 4 MiB. The binary text needs its
  // length of 17, because it holds zero bytes.
  const TestServer::Answer answers[] = {
      {"Not found", 404},
      {"<html><body><form>Sign in to the hotel's network<input></body></html>"},
      {std::string("\x89PNG\r\n\x1a\n\0\0garbage", 17)},
      {"<?xml version=\"1.0\"?><other><app id=\"1\"/></other>"},
      {.body = "<moreapps>" + app("1") + app("2") + "</moreapps>", .delivery = Delivery::Cut},
      {.body = "<moreapps>" + app("1"), .delivery = Delivery::Endless},
      {"<moreapps>" + huge + "</moreapps>"},
  };
  // The banners themselves are available. Were a list taken after all, even in part, it would show
  // in the visits.
  serveBanner("1");
  serveBanner("2");
  for (const TestServer::Answer& answer : answers) {
    SCOPED_TRACE(answer.body.substr(0, 40));
    server.serve(kList, answer);
    launchFor("android");
    settleNetwork();
    EXPECT_EQ(visitsTo("/banners/1.jpg") + visitsTo("/banners/2.jpg"), 0);
    // The gap has to be over, or the missing popup would prove nothing.
    wait(kGap);
    enterTown();
    EXPECT_EQ(gScenes->overlay(), nullptr);
  }
}

TEST_F(Banners, LeavingInTheMiddleOfADownloadKeepsNoPartOfIt) {
  serveList(app("1"));
  serveBanner("1", Delivery::Held);
  launchFor("android");
  // The request must have reached the server before the app is left, or there would be no download
  // to break off.
  ASSERT_TRUE(waitForNetwork(*this, [&] { return visitsTo("/banners/1.jpg") == 1; }));
  reboot();
  // The held answer is let go only after the restart, when nobody should be there to store it.
  server.release();
  EXPECT_THAT(gFiles->list(inTemporary("")), IsEmpty());

  serveBanner("1");
  launchFor("android");
  settleNetwork();
  // The broken download does not stand in the way of a whole one at the next launch.
  EXPECT_TRUE(gFiles->exists(inTemporary("banner1.jpg")));
}

TEST_F(Banners, APopupWithoutAPictureClosesItselfAndOneWithoutParametersCallsNothing) {
  launchFor("android");
  std::vector<std::string> heard;
  const auto callback = [&](const std::string& phase) { heard.push_back(phase); };
  enterTown();
  gScenes->showOverlay(
      scenes::kCrossSellingBannerPopup, kAtOnce,
      SingleBannerParams{
          .id = "banner9", .image = inTemporary("banner9.jpg"), .callback = callback});
  settle();
  EXPECT_TRUE(image("background"));
  // The popup opens with its background first and closes by itself within this time.
  wait(600);
  EXPECT_EQ(gScenes->overlay(), nullptr);
  EXPECT_THAT(heard, IsEmpty()) << "a missing file reports nothing";

  // No callback is given here, so the popup has to close without calling one.
  gScenes->showOverlay(scenes::kCrossSellingBannerPopup, kAtOnce, SingleBannerParams{});
  settle();
  EXPECT_TRUE(image("background"));
  wait(600);
  EXPECT_EQ(gScenes->overlay(), nullptr);
}

}  // namespace
