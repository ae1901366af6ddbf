/*
 * Drives gAnalytics inside a launched app and compares the JSON hits that reach the test network
 * with the ones expected. The Analytics fixture launches the app for each test, and its sent()
 * lets the network come to rest before it parses what has arrived. Launching and opening scenes
 * may send hits of their own, so tests that count take a number before the action and another
 * after it. Offline runs the default build through the same kinds of calls and expects that no
 * connection is started.
 */
#include "util/analyticsmanager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/ads/adservice.h"
#include "core/booksystem/bookmanager.h"
#include "core/libs/crossselling/moreappsbutton.h"
#include "platform/system/network.h"
#include "support/testonline.h"

namespace {

using nlohmann::json;

class Analytics : public OnlineTest {
 protected:
  Analytics() { launchFor("android"); }

  /// The hits that arrived, without the fields that every hit has.
  std::vector<json> sent() {
    // A hit is still on its way when logEvent returns; without this wait the list could lack the
    // newest one.
    settleNetwork();
    std::vector<json> found;
    for (const std::string& hit : hits()) {
      json record = json::parse(hit);
      EXPECT_EQ(record["tid"], "pompom-testing");
      // With the common fields gone, a test can compare a whole record, so an unexpected extra
      // field fails it too.
      for (const char* field : {"tid", "client", "debug"}) record.erase(field);
      found.push_back(record);
    }
    return found;
  }
};

// The label comes from a differently named parameter for each event: sceneName, scene, from,
// banner or banner_id. The level arrives as the text "2" and leaves as the number 2. The two
// shares take their label from the event's own name, so the label and value passed with
// share_paint have no effect.
TEST_F(Analytics, OnlyTheMappedNamesBecomeHits) {
  const struct {
    std::string name;
    AnalyticsParams parameters;
    json hit;
  } cases[] = {
      {"start_activity",
       {{"sceneName", "gamescene3"}, {"level", "2"}},
       {{"type", "event"},
        {"category", "Games"},
        {"action", "start_activity"},
        {"label", "gamescene3"},
        {"value", 2}}},
      {"end_activity",
       {{"scene", "gamescene1"}},
       {{"type", "event"},
        {"category", "Games"},
        {"action", "end_activity"},
        {"label", "gamescene1"}}},
      {"click_more_apps_button",
       {{"from", "scenes.mainmenu"}},
       {{"type", "event"},
        {"category", "Marketing"},
        {"action", "click_more_apps_button"},
        {"label", "scenes.mainmenu"}}},
      {"click_moreapps_popup",
       {{"banner", "7"}},
       {{"type", "event"},
        {"category", "Marketing"},
        {"action", "click_moreapps_popup"},
        {"label", "7"}}},
      {"click_single_banner",
       {{"banner_id", "banner7"}},
       {{"type", "event"},
        {"category", "Marketing"},
        {"action", "click_single_banner"},
        {"label", "banner7"}}},
      {"share_paint",
       {{"label", "ignored"}, {"value", "3"}},
       {{"type", "event"}, {"category", "Share"}, {"action", "share"}, {"label", "paint"}}},
      {"share_puzzle",
       {},
       {{"type", "event"}, {"category", "Share"}, {"action", "share"}, {"label", "puzzle"}}},
  };
  for (const auto& [name, parameters, hit] : cases) {
    SCOPED_TRACE(name);
    const auto before = sent().size();
    EXPECT_TRUE(gAnalytics->logEvent(name, parameters));
    const auto after = sent();
    // Fatal on a mismatch, since back() on an empty list is undefined. The last record is the new
    // one because the network settles before the next event is logged.
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(after.back(), hit);
  }
  const auto before = sent().size();
  for (const std::string name :
       {"enter_paint", "start_puzzle", "share_outfit", "open_moreapps_popup", "Cross_Promotion",
        "show_single_banner", "nothing"}) {
    // A name without a mapping still returns true; what shows that it was dropped is the unchanged
    // count below.
    EXPECT_TRUE(gAnalytics->logEvent(name, {{"from", "x"}}));
  }
  EXPECT_EQ(sent().size(), before);
}

TEST_F(Analytics, AStayInABookSceneIsTimedUnderTenMinutes) {
  open("maths/gamescene3");
  // Counted once the scene is open, so that hits sent by the opening itself are left out.
  const auto views = sent().size();
  // The label joins the book and the scene: maths and gamescene3 give maths-gamescene3. The time
  // is in milliseconds, one second short of ten minutes.
  const json timing = {{"type", "timing"},
                       {"category", "Playing Time"},
                       {"label", "maths-gamescene3"},
                       {"time", 599'000}};
  gAnalytics->enterBookScene("gamescene3");
  wait(599'000);
  gAnalytics->exitBookScene("gamescene3");
  ASSERT_EQ(sent().size(), views + 1);
  EXPECT_EQ(sent().back(), timing);

  gAnalytics->enterBookScene("gamescene3");
  // Exactly ten minutes is already too long: this stay must add no hit.
  wait(600'000);
  gAnalytics->exitBookScene("gamescene3");
  gAnalytics->enterBookScene("gamescene3");
  // Leaving under another name clears pCurrentScene without a hit, so the matching exit that
  // follows finds no stay to report.
  gAnalytics->exitBookScene("gamescene2");
  EXPECT_FALSE(gAnalytics->pCurrentScene) << "another scene ends the timing too";
  gAnalytics->exitBookScene("gamescene3");
  EXPECT_EQ(sent().size(), views + 1);
}

TEST_F(Analytics, ScreenViewsAndGameStartsAreReportedFromTheScreens) {
  open(scenes::kSelectUser);
  open(scenes::kMainMenu);
  open(scenes::kActivities);
  const auto views = sent();
  std::vector<std::string> screens;
  for (const json& hit : views) {
    if (hit["type"] == "screenview") screens.push_back(hit["screen"]);
  }
  // Hits travel side by side, and may arrive in any order.
  EXPECT_THAT(screens, testing::UnorderedElementsAre(scenes::kMainMenu, scenes::kActivities));

  open("maths/gamescene1");
  tapPicture("level2");
  settle();
  wait(1000);
  const auto after = sent();
  // Hits without an action, such as screen views, give null here; operator[] on a const object
  // that lacks the key would be undefined.
  const auto start = std::ranges::find(after, json("start_activity"),
                                       [](const json& hit) { return hit.value("action", json()); });
  ASSERT_NE(start, after.end());
  EXPECT_EQ((*start)["label"], "gamescene1");
  EXPECT_EQ((*start)["value"], 2);
}

TEST_F(Analytics, ASharedDrawingIsReportedOnceTheGateIsPassed) {
  open(scenes::kPaint);
  const auto isShare = [](const json& hit) { return hit.value("category", "") == "Share"; };
  tapPicture("sharebutton");
  wait(500);
  // The tap alone must report nothing; the hit may follow only after passGate().
  EXPECT_THAT(sent(), testing::Not(testing::Contains(testing::Truly(isShare))));
  passGate();
  wait(1000);
  const auto hits = sent();
  const auto share = std::ranges::find_if(hits, isShare);
  ASSERT_NE(share, hits.end());
  EXPECT_EQ((*share)["label"], "paint");
}

// The desktop stands in for a phone in every build; only a build made to develop on marks its hits.
TEST_F(Analytics, OnlyADevelopmentBuildOnTheDesktopMarksItsHitsAsDebug) {
  // The mark needs both conditions: a simulator without debug mode, and debug mode without a
  // simulator, send plain hits.
  const struct {
    bool simulator;
    bool debugMode;
    bool debug;
  } cases[] = {{true, false, false}, {true, true, true}, {false, true, false}};
  for (const auto [simulator, debugMode, debug] : cases) {
    SCOPED_TRACE(fmt::format("simulator {}, debug build {}", simulator, debugMode));
    // Set ahead of launchFor(), so that the relaunched app starts with them.
    options.device.simulator = simulator;
    options.settings.debugMode = debugMode;
    // Reads hits() and not sent(), which erases the very field under test.
    const std::size_t before = hits().size();
    launchFor("android");
    gAnalytics->logEvent("share_puzzle");
    settleNetwork();
    const auto all = hits();
    // Without a new hit the loop below would check nothing and pass.
    ASSERT_GT(all.size(), before);
    // Covers the hits of the launch as well as the share. A missing debug field counts as false.
    for (std::size_t i = before; i < all.size(); ++i)
      EXPECT_EQ(json::parse(all[i]).value("debug", false), debug) << all[i];
  }
}

/// The build that ships: no store, no ads, no analytics.
class Offline : public ShellTest {};

TEST_F(Offline, TheDefaultBuildOpensNoConnectionAtAll) {
  start();
  open(scenes::kMainMenu);
  EXPECT_FALSE(image("moreappsframe"));
  // The main menu shows no such frame in this build, so a button is created directly to see that
  // it stands without one.
  auto& layer = gScenes->scene()->pDisplayGroup.add<Group>();
  MoreAppsButton* empty = MoreAppsButton::create(layer, MoreAppsKind::Marketing);
  ASSERT_TRUE(empty) << "the marketing folder's button stands, empty";
  EXPECT_FALSE(image("moreappsframe"));
  empty->destroy();
  bool called = false;
  // The callback must run even though no ad is shown, or a caller that waits for it would be
  // stuck.
  gAdsManager->show("interstitial", "startgame", [&] { called = true; });
  EXPECT_TRUE(called);
  gAdsManager->show({}, {}, {});
  // Unlike the online build, which returns true even for names that it drops.
  EXPECT_FALSE(gAnalytics->logEvent("share_paint"));
  EXPECT_FALSE(gAnalytics->enterBookScene("gamescene1"));
  // Over two minutes of app time, so that work on a timer has its chance to connect too.
  wait(130'000);
  open(scenes::kMainMenu);
  open(scenes::kActivities);
  open("maths/gamescene1");
  wait(5000);
  // Counts the connections of the whole test, so it has to come last.
  EXPECT_EQ(gNetwork->started(), 0);
}

}  // namespace
