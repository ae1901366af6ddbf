/*
 * Checks the two sources of a single banner, the update check and the list of other apps, against
 * a test server. Constructing a checker or a manager starts its fetches; the test keeps the object
 * alive while it waits for the network and the popup, then reads which picture is on show. What
 * the server saw, which clicks were reported and which files are left in the temporary folder
 * complete the picture.
 */
#include "scenes/lib/versionchecker.h"

#include <nlohmann/json.hpp>

#include "platform/system/files.h"
#include "scenes/lib/singleappbannermanager.h"
#include "support/testonline.h"

namespace {

using testing::AnyOf;

constexpr char kVersionFile[] = "/versions/versionandroid.xml";
constexpr char kBannerList[] = "/marketing/singleappbanners_android.xml";

class SingleBanners : public OnlineTest {
 protected:
  SingleBanners() {
    launchFor("android");
    gScenes->gotoScene(scenes::kMainMenu);
    settle();
  }

  std::string serveBanner(const std::string& name) {
    return server.serve("/banners/" + name + ".jpg", {pictureBytes()});
  }

  /// Waits for the fetches and the popup, and gives the picture on show.
  std::string bannerOnShow() {
    // The network comes first, because the popup can open only once its picture has arrived.
    settleNetwork();
    settle();
    if (gScenes->overlayName() != scenes::kMarketingBannerPopup) return "";
    const Image* shown = image(".jpg");
    return shown ? shown->fileName() : "";
  }

  std::vector<nlohmann::json> clicks() const {
    std::vector<nlohmann::json> found;
    for (const std::string& hit : hits()) {
      // Parsing throws on a hit that is not JSON, which fails the test; a record without an action
      // falls back to "" and is passed over.
      auto record = nlohmann::json::parse(hit);
      if (record.value("action", "") == "click_single_banner") found.push_back(record);
    }
    return found;
  }
};

TEST_F(SingleBanners, OnlyANewerVersionWithABannerShowsTheUpdateBanner) {
  const std::string banner = serveBanner("update");
  // Versions 2 and 1.5 count as not newer and 3 as newer. The one case that shows a banner has to
  // stay last: nothing in the loop hides the popup, so a later case would find it still up, and
  // the tap after the loop needs it.
  const struct {
    std::string file;
    bool shown;
  } cases[] = {
      {"<version currentversion=\"2\"><banner imagesrc=\"" + banner + "\"/></version>", false},
      {"<version currentversion=\"1.5\"><banner imagesrc=\"" + banner + "\"/></version>", false},
      {"<version currentversion=\"two\"><banner imagesrc=\"" + banner + "\"/></version>", false},
      {"<version currentversion=\"3\"/>", false},
      {"<version currentversion=\"3\"><banner imagesrc=\"file:///etc/hosts\"/></version>", false},
      {"<html><body>Please log in", false},
      {"<version currentversion=\"3\"><banner imagesrc=\"" + banner +
           "\" link=\"https://example.org/update\"/></version>",
       true},
  };
  for (const auto& [file, shown] : cases) {
    SCOPED_TRACE(file);
    server.serve(kVersionFile, {file});
    VersionChecker checker;
    EXPECT_EQ(bannerOnShow().ends_with("updatebanner.jpg"), shown);
  }
  expectBadResource(R"(currentversion="two", which is not a number)");
  tapPicture("updatebanner");
  settleNetwork();
  EXPECT_THAT(desktop.links, ElementsAre("https://example.org/update"));
  const auto reported = clicks();
  ASSERT_EQ(reported.size(), 1);
  EXPECT_FALSE(reported[0].contains("label")) << "the update banner has no id";
}

TEST_F(SingleBanners, AFailedDownloadOrALeftCheckShowsNothingAndKeepsNoFile) {
  server.serve(kVersionFile, {"<version currentversion=\"3\"><banner imagesrc=\"" +
                              server.url("/banners/missing.jpg") + "\"/></version>"});
  {
    VersionChecker checker;
    EXPECT_EQ(bannerOnShow(), "");
  }
  server.serve("/banners/slow.jpg",
               {.body = pictureBytes(), .delivery = TestServer::Delivery::Held});
  server.serve(kVersionFile, {"<version currentversion=\"3\"><banner imagesrc=\"" +
                              server.url("/banners/slow.jpg") + "\"/></version>"});
  {
    VersionChecker checker;
    // The request must have reached the server before the checker is destroyed. The held answer is
    // then released to a checker that is gone, which is the moment under test.
    ASSERT_TRUE(waitForNetwork(*this, [&] { return visitsTo("/banners/slow.jpg") == 1; }));
    checker.destroy();
    server.release();
    EXPECT_EQ(bannerOnShow(), "");
  }
  EXPECT_FALSE(gFiles->exists(inTemporary("updatebanner.jpg")));
}

TEST_F(SingleBanners, OneAppOfTheListIsPickedAtRandomAndCachedForTheNextTime) {
  // The third id is a path and not a plain name. Its entry must not be picked, so its picture gets
  // no visit.
  server.serve(
      kBannerList,
      {fmt::format(R"(<moreapps><app id="ant" imagesrc="{}" link="https://example.org/ant"/>)"
                   R"(<app id="bee" imagesrc="{}" link="https://example.org/bee"/>)"
                   R"(<app id="../../documents/users" imagesrc="{}"/></moreapps>)",
                   serveBanner("ant"), serveBanner("bee"), serveBanner("evil"))});
  std::set<std::string> seen;
  // Ends as soon as both banners have been seen. If both are equally likely, twelve runs show the
  // same one throughout with a chance of 2 in 4096.
  for (int run = 0; run < 12 && seen.size() < 2; ++run) {
    SingleAppBannerManager manager;
    const std::string shown = bannerOnShow();
    ASSERT_THAT(shown, AnyOf(HasSubstr("appbanner-ant.jpg"), HasSubstr("appbanner-bee.jpg")));
    seen.insert(shown);
    if (run == 0) {
      tapPicture("appbanner-");
      settleNetwork();
      ASSERT_EQ(clicks().size(), 1);
      EXPECT_THAT(clicks()[0]["label"], AnyOf("ant", "bee"));
    }
    // Without this the next run could read the banner of the run before.
    gScenes->hideOverlay();
    settle();
  }
  EXPECT_EQ(seen.size(), 2);
  // One visit for a banner, however many runs showed it, proves that later runs took the file kept
  // in the temporary folder.
  EXPECT_EQ(visitsTo("/banners/ant.jpg"), 1);
  EXPECT_EQ(visitsTo("/banners/bee.jpg"), 1);
  EXPECT_EQ(visitsTo("/banners/evil.jpg"), 0);
  EXPECT_THAT(gFiles->list(inTemporary("")), ElementsAre("appbanner-ant.jpg", "appbanner-bee.jpg"));
}

TEST_F(SingleBanners, ThePopupWithoutAPictureHidesItselfAndReportsNothing) {
  gScenes->showOverlay(scenes::kMarketingBannerPopup);
  settle();
  EXPECT_TRUE(image("background"));
  wait(600);
  EXPECT_EQ(gScenes->overlay(), nullptr);
  settleNetwork();
  for (const std::string& hit : hits()) EXPECT_THAT(hit, Not(HasSubstr("banner")));
}

}  // namespace
