/*
 * Follows the promotion of other apps from the button to the popup and on to the store page,
 * against a local test server. There are two kinds: the shared one, whose button stands in the
 * town, and the marketing one, which has its own lists and reports taps to the analytics. A button
 * shows once its list and first icon have come, and a popup fills its entries from a second list.
 * The tests check what is on show, what was fetched and which links were opened. They settle the
 * network before looking, because lists and icons arrive later than the call that asks for them.
 */
#include <nlohmann/json.hpp>

#include "core/designarea.h"
#include "core/libs/crossselling/moreappsbutton.h"
#include "platform/display/text.h"
#include "platform/system/files.h"
#include "platform/system/network.h"
#include "scenes/lib/devicenavigationbuttonsmanager.h"
#include "support/testonline.h"

namespace {

using testing::AllOf;
using Delivery = TestServer::Delivery;

constexpr char kButtonList[] = "/moonbrook/moreapps/moreappsbutton.xml";
constexpr char kPopupList[] = "/moonbrook/moreapps/moreappspopup.xml";
constexpr char kMarketingList[] = "/marketing/moreappspopup_android.xml";

class MoreApps : public OnlineTest {
 protected:
  void serveButtonList(const std::vector<std::string>& ids) {
    std::string list = "<moreapps>";
    for (const std::string& id : ids) {
      list += fmt::format(R"(<app id="{}" imagesrc="{}"/>)", id, serveIcon(id));
      serveIcon(id);
    }
    server.serve(kButtonList, {list + "</moreapps>"});
  }

  std::string serveIcon(const std::string& id, Delivery delivery = Delivery::Whole) {
    // The server gives back the full address, which the lists use as the source of the icon.
    return server.serve("/icons/" + id + ".png", {.body = pictureBytes(), .delivery = delivery});
  }

  /// An app of the shared list, named after its id.
  std::string app(const std::string& id, const std::string& bundle = "org.example.other",
                  const std::string& active = "1") {
    return fmt::format(
        R"(<app id="{0}"><appbundleid>{1}</appbundleid><title><translation lang="en">{0} app)"
        R"(</translation><translation lang="de">{0} Spiel</translation></title>)"
        R"(<icon active="{2}">{3}</icon><googleplayurl>market://details?id={0}</googleplayurl>)"
        R"(</app>)",
        id, bundle, active, server.url("/icons/" + id + ".png"));
  }

  void enterTown() {
    gScenes->gotoScene(scenes::kMainMenu);
    settle();
    settleNetwork();
  }

  void openPopup(const char* name = scenes::kCrossSellingMoreApps) {
    gScenes->showOverlay(name);
    settle();
    settleNetwork();
  }

  /// Its button acts a moment after the finger leaves it.
  void closePopup() {
    tapPicture("closebutton");
    wait(400);
    settle();
  }

  /// Where each entry of the popup lies, from the first one.
  std::vector<Vec2> entryOffsets() const {
    // Offsets from the first entry do not depend on where the popup lies on the screen. The first
    // entry is looked up inside the loop, so an empty popup gives an empty list.
    std::vector<Vec2> offsets;
    const auto entries = images("moreappbg");
    for (const Image* entry : entries)
      offsets.push_back(entry->contentPosition() - entries.front()->contentPosition());
    return offsets;
  }

  std::vector<nlohmann::json> marketingHits() const {
    std::vector<nlohmann::json> found;
    for (const std::string& hit : hits()) {
      const auto record = nlohmann::json::parse(hit);
      // The analytics get other records as well. One without a category counts as empty and is
      // passed over.
      if (record.value("category", "") == "Marketing") found.push_back(record);
    }
    return found;
  }
};

TEST_F(MoreApps, TheTownsButtonAppearsWithItsFirstIconAndShowsEachInTurn) {
  serveButtonList({"ant", "bee", "cat"});
  launchFor("android");
  enterTown();
  const Image* frame = image("moreappsframe");
  ASSERT_TRUE(frame);
  EXPECT_TRUE(visibleArea().contains(frame->contentBounds().center()));
  EXPECT_LT(frame->contentBounds().center().x, gStage->center().x) << "in the bottom left corner";
  // Every icon on show is noted in each turn of two seconds, so two at once or a skipped one would
  // change the list. The fourth turn comes round to the first icon.
  std::vector<std::string> shown;
  for (int turn = 0; turn < 4; ++turn) {
    for (const std::string icon : {"ant.png", "bee.png", "cat.png"}) {
      if (image(icon)) shown.push_back(icon);
    }
    wait(2000);
    settleNetwork();
  }
  EXPECT_THAT(shown, ElementsAre("ant.png", "bee.png", "cat.png", "ant.png"));
  EXPECT_EQ(visitsTo("/icons/ant.png"), 1) << "the second time it comes from the cache";
}

TEST_F(MoreApps, WithoutAListOrAFirstIconTheButtonNeverShows) {
  // The button depends on the list and on its first icon, and each case takes one of them away. In
  // the last one the id could lead out of the folder if it were used as a file name.
  const struct {
    const char* name;
    TestServer::Answer list;
  } cases[] = {
      {"no list", {"Not found", 404}},
      {"not a list", {"<html><title>Hotel Wi-Fi</title>"}},
      {"no apps", {"<moreapps/>"}},
      {"no icon", {R"(<moreapps><app id="ant" imagesrc="/nothing.png"/></moreapps>)"}},
      {"an unsafe id",
       {R"(<moreapps><app id="../ant" imagesrc="http://127.0.0.1:1/a.png"/></moreapps>)"}},
  };
  for (const auto& [name, list] : cases) {
    SCOPED_TRACE(name);
    server.serve(kButtonList, list);
    launchFor("android");
    enterTown();
    // This is longer than a turn between two icons, so a button that is merely late would be seen.
    wait(3000);
    EXPECT_FALSE(image("moreappsframe"));
  }
}

TEST_F(MoreApps, TheButtonOpensTheListWhoseAppsOpenTheirStorePages) {
  serveButtonList({"ant"});
  server.serve(kPopupList, {"<moreapps>" + app("own", kBundleId) + app("bee") + app("cat") +
                            app("dog", "org.example.dog", "0") + app("elk") + "</moreapps>"});
  for (const std::string id : {"own", "bee", "cat", "dog", "elk"}) serveIcon(id);
  launchFor("android");
  enterTown();
  // Any number but zero will do. Closing the popup has to set it back to zero.
  gDeviceNavigationButtonsManager->pTouches = 3;
  tapPicture("moreappsframe");
  wait(300);
  settle();
  ASSERT_EQ(gScenes->overlayName(), scenes::kCrossSellingMoreApps);
  settleNetwork();
  EXPECT_THAT(texts(), AllOf(Contains("bee app"), Contains("cat app"), Contains("elk app"),
                             Not(Contains("own app")), Not(Contains("dog app"))));
  // Entries stand in two columns, 460 apart, in rows of 160. Apps that are left out take no place,
  // so "elk" follows "cat" directly and opens the second row.
  EXPECT_THAT(entryOffsets(),
              ElementsAre(isNear(Vec2{0, 0}), isNear(Vec2{460, 0}), isNear(Vec2{0, 160})));
  EXPECT_TRUE(image("moreapp-elk.png"));
  tapText("cat app");
  step();
  EXPECT_THAT(desktop.links, ElementsAre("market://details?id=cat"));

  closePopup();
  EXPECT_EQ(gScenes->overlay(), nullptr);
  EXPECT_EQ(gDeviceNavigationButtonsManager->pTouches, 0);
  // The count is taken before the popup opens again, and a second request would raise it.
  const int fetched = visitsTo(kPopupList);
  openPopup();
  EXPECT_THAT(texts(), Contains("bee app"));
  EXPECT_EQ(visitsTo(kPopupList), fetched) << "the list is read once in a run";
}

TEST_F(MoreApps, AListThatDoesNotComeSaysSoAndIsAskedForAgain) {
  launchFor("android");
  enterTown();
  // The list breaks off after a complete entry. That entry is not shown, and the message appears
  // instead.
  server.serve(kPopupList, {.body = "<moreapps>" + app("bee"), .delivery = Delivery::Cut});
  openPopup();
  EXPECT_THAT(texts(), Contains("Connection failed. Check your internet connection."));
  closePopup();

  server.serve(kPopupList, {"<moreapps>" + app("bee") + "</moreapps>"});
  // A failed list is not kept, so the next opening asks the server again.
  openPopup();
  EXPECT_THAT(texts(), AllOf(Contains("bee app"), Not(Contains("Loading..."))));
}

TEST_F(MoreApps, ClosingThePopupStopsItsDownloads) {
  launchFor("android");
  enterTown();
  server.serve(kPopupList, {"<moreapps>" + app("bee") + "</moreapps>"});
  // The icon is held back, which leaves its download under way when the popup is closed.
  serveIcon("bee", Delivery::Held);
  gScenes->showOverlay(scenes::kCrossSellingMoreApps);
  ASSERT_TRUE(waitForNetwork(*this, [&] { return visitsTo("/icons/bee.png") == 1; }));
  closePopup();
  server.release();
  // The answer may arrive only now. Waiting for the network makes sure that a late file would be
  // seen.
  settleNetwork();
  EXPECT_FALSE(gFiles->exists(inTemporary("moreapp-bee.png")));
}

TEST_F(MoreApps, TheMarketingListPlacesAppsByTheirPlaceAndReportsTheirTaps) {
  const auto marketingApp = [&](const std::string& id, const std::string& link) {
    return fmt::format(R"(<app id="{0}" imagesrc="{1}" link="{2}"><title>)"
                       R"(<translation lang="en">{0} app</translation></title></app>)",
                       id, serveIcon(id), link);
  };
  // The second id does not fit into a file name, and the third app has a link that is not a web
  // address.
  server.serve(kMarketingList, {"<moreapps>" + marketingApp("fox", "https://example.org/fox") +
                                marketingApp("../gnu", "https://example.org/gnu") +
                                marketingApp("hen", "javascript:alert(1)") + "</moreapps>"});
  launchFor("android");
  enterTown();
  openPopup(scenes::kMarketingMoreApps);
  EXPECT_THAT(texts(),
              AllOf(Contains("fox app"), Contains("hen app"), Not(Contains("../gnu app"))));
  // Here a refused app leaves its place empty. "hen" is the third in the list, so it stands in the
  // second row, and the place at 460 beside "fox" stays free.
  EXPECT_THAT(entryOffsets(), ElementsAre(isNear(Vec2{0, 0}), isNear(Vec2{0, 160})));
  tapText("fox app");
  tapText("hen app");
  settleNetwork();
  // The tap on "hen" opens nothing, but it is still reported below.
  EXPECT_THAT(desktop.links, ElementsAre("https://example.org/fox"));
  const auto reported = marketingHits();
  // The two hits travel side by side, and may arrive in either order.
  std::vector<std::string> labels;
  for (const auto& hit : reported) {
    EXPECT_EQ(hit["action"], "click_moreapps_popup");
    labels.push_back(hit["label"]);
  }
  EXPECT_THAT(labels, testing::UnorderedElementsAre("fox", "hen"));

  closePopup();
  openPopup(scenes::kMarketingMoreApps);
  EXPECT_EQ(visitsTo(kMarketingList), 2) << "fetched at every opening";
}

TEST_F(MoreApps, TheMarketingButtonStandsBottomRightAndReportsItsTap) {
  server.serve(
      "/marketing/moreappsbutton_android.xml",
      {fmt::format(R"(<moreapps><app id="ant" imagesrc="{}"/></moreapps>)", serveIcon("ant"))});
  // The size is set before the launch. A screen this wide has bars at its sides, and the button
  // must not reach into them.
  options.device.pixelWidth = 2400;
  options.device.pixelHeight = 1000;
  launchFor("android");
  enterTown();
  // Where a screen's layer would hold it.
  auto& layer = gScenes->scene()->pDisplayGroup.add<Group>();
  layer.setPosition(designOrigin());
  MoreAppsButton::create(layer, MoreAppsKind::Marketing);
  settleNetwork();
  const auto frames = images("moreappsframe");
  // No list is served for the town's own button, so the only frame is the one made here.
  ASSERT_EQ(frames.size(), 1);
  EXPECT_GT(frames.back()->contentBounds().center().x, gStage->center().x);
  EXPECT_LE(frames.back()->contentBounds().right, visibleArea().right) << "clear of the side bars";
  wait(1000);
  tap(*frames.back());
  wait(300);
  settle();
  EXPECT_EQ(gScenes->overlayName(), scenes::kMarketingMoreApps);
  settleNetwork();
  const auto reported = marketingHits();
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported[0]["action"], "click_more_apps_button");
  // The button reports the scene in which it was tapped, whereas an entry of the popup reports its
  // app.
  EXPECT_EQ(reported[0]["label"], scenes::kMainMenu);
}

}  // namespace
