/*
 * Checks when an interstitial ad may appear and that the caller's callback is not held up by it.
 * Most tests launch the app against a local server that plays the ad service, then look at the
 * requests it received and the card on screen. The last one puts a stub network behind an
 * AdsManager of its own and tells it events by hand. Time moves through wait(), so the gap between
 * ads passes without real waiting.
 */
#include "core/ads/adsmanager.h"

#include "platform/system/files.h"
#include "platform/system/network.h"
#include "support/testonline.h"

namespace {

constexpr Milliseconds kGap = 120'000;

class Ads : public OnlineTest {
 protected:
  void serveAd() {
    // The XML names the picture by the server's own address, so showing the card takes two
    // fetches: the ad, then its picture.
    server.serve("/ads/card.jpg", {pictureBytes(Color::hex(0xff9a3c))});
    server.serve("/ads/interstitial.xml",
                 {fmt::format("<ad><card>{}</card><link>https://shop.example.org/toy</link></ad>",
                              server.url("/ads/card.jpg"))});
  }

  /// Asks for an ad as the dress-up room does, and says whether the callback ran at once.
  bool askForAd() {
    // The callback writes to a local variable, so it has to run before show() returns; a false
    // result means that it did not.
    bool called = false;
    gAdsManager->show("interstitial", "startgame", [&] { called = true; });
    return called;
  }

  bool cardShows() {
    settle();
    return gScenes->overlayName() == scenes::kAdCard && image("ad-interstitial");
  }
};

TEST_F(Ads, AnInterstitialComesAfterEachGapAndNeverHoldsUpTheCallback) {
  serveAd();
  launchFor("android");
  settleNetwork();
  // The ad is fetched at launch, before anything asks to show one, and with the key of this
  // build's Android version.
  EXPECT_EQ(visitsTo("/ads/interstitial.xml?key=" + thisBuild().androidAdKey), 1);
  gScenes->gotoScene(scenes::kMainMenu);
  settle();

  EXPECT_TRUE(askForAd());
  EXPECT_FALSE(cardShows()) << "within two minutes of the start";
  wait(kGap);
  EXPECT_TRUE(askForAd());
  ASSERT_TRUE(cardShows());
  // A tap on the picture opens the link from the XML and leaves the card up, so the close button
  // still has to be tapped.
  tapPicture("ad-interstitial");
  step();
  EXPECT_THAT(desktop.links, ElementsAre("https://shop.example.org/toy"));
  tapPicture("closebutton");
  wait(500);
  settle();
  EXPECT_EQ(gScenes->overlay(), nullptr);

  // Gives the next ad time to arrive, so that the gap and not a missing ad explains why no card
  // shows.
  settleNetwork();
  EXPECT_TRUE(askForAd());
  EXPECT_FALSE(cardShows()) << "the gap starts again when the card closes";
  wait(kGap);
  EXPECT_TRUE(askForAd());
  EXPECT_TRUE(cardShows()) << "the next card has come";
}

TEST_F(Ads, WithoutAReadyAdOrANetworkTheCallbackRunsAndNothingShows) {
  const struct {
    const char* name;
    std::string device;
    TestServer::Answer answer;
  } cases[] = {
      {"no reply", "Android", {"Not found", 404}},
      {"not an ad", "Android", {"<html><p>Login"}},
      {"a card that is no web address", "Android", {"<ad><card>file:///etc/hosts</card></ad>"}},
      {"no key for this device", "Linux", {"<ad><card>x</card></ad>"}},
  };
  for (const auto& [name, device, answer] : cases) {
    SCOPED_TRACE(name);
    server.serve("/ads/interstitial.xml", answer);
    launchFor("android", device);
    settleNetwork();
    // With the gap over, the reply or the device's lack of a key is what keeps the card away.
    wait(kGap);
    EXPECT_TRUE(askForAd());
    EXPECT_FALSE(cardShows());
  }
}

TEST_F(Ads, EachStoreGetsItsOwnServiceAndKey) {
  const BuildSettings settings = thisBuild();
  const struct {
    const char* platform;
    const char* device;
    std::string adRequest;
  } cases[] = {
      {"android", "Android", "/ads/interstitial.xml?key=" + settings.androidAdKey},
      {"apple", "iOS", "/ads/interstitial.xml?key=" + settings.iosAdKey},
      {"amazon", "Android", ""},
      {"amazonunderground", "Android", ""},
  };
  for (const auto& [platform, device, adRequest] : cases) {
    SCOPED_TRACE(platform);
    // The server's list of visits grows over the launches, so the requests of this launch start at
    // the old size.
    const auto before = static_cast<std::ptrdiff_t>(server.visits().size());
    launchFor(platform, device);
    settleNetwork();
    const auto visits = server.visits();
    std::vector<std::string> asked;
    for (auto visit = visits.begin() + before; visit != visits.end(); ++visit)
      asked.push_back(visit->target);
    if (adRequest.empty()) {
      EXPECT_THAT(asked, IsEmpty()) << "the no-op service asks for nothing";
      EXPECT_TRUE(dynamic_cast<OemManager*>(gAdsManager));
    } else {
      // The list of more apps is fetched beside the ad, and the two requests may arrive in either
      // order.
      EXPECT_THAT(
          asked, testing::UnorderedElementsAre(adRequest, "/moonbrook/moreapps/moreappspopup.xml"));
    }
  }
}

/// Stands in for the network, to see the gate's decisions one by one.
class StubNetwork final : public AdNetwork {
 public:
  void start(Listener listener, const std::string&, bool,
             const std::vector<std::string>&) override {
    pListener = std::move(listener);
  }
  bool isLoaded(const std::string&) const override { return loaded; }
  void show(const std::string& kind, const std::string& placement) override {
    shown.push_back(kind + " at " + placement);
  }
  // Plays an event of the network back to the gate. The manager must have called start() before,
  // as that stores the listener.
  void tell(const std::string& phase, const std::string& kind) { pListener({phase, kind}); }

  bool loaded = true;
  std::vector<std::string> shown;

 private:
  Listener pListener;
};

TEST_F(Ads, TheGateKeepsEachGapUntilItsOwnKindOfAdCloses) {
  options.device.platformName = "Android";
  launch();
  auto owned = std::make_unique<StubNetwork>();
  // The manager takes ownership, but the object does not move, so this reference stays good while
  // the manager keeps it.
  StubNetwork& network = *owned;
  AdsManager ads({.adnetwork = AdNetworkKeys{"a", "i"}}, std::move(owned));
  int calls = 0;
  const Callback count = [&] { ++calls; };

  ads.show("interstitial", "startgame", count);
  EXPECT_EQ(calls, 1);
  wait(kGap);
  ads.show("interstitial", "startgame", count);
  EXPECT_EQ(calls, 2);
  EXPECT_THAT(network.shown, IsEmpty()) << "the network has not started";

  network.tell("init", "interstitial");
  // Empty names fall back to an interstitial at unknownplacement. This is the first show after
  // init, and it brings calls to 3.
  ads.show({}, {}, count);
  EXPECT_THAT(network.shown, ElementsAre("interstitial at unknownplacement"));
  ads.show("interstitial", "mainmenu", count);
  EXPECT_EQ(calls, 3) << "the town's placement takes no callback once past its gap";
  EXPECT_EQ(network.shown.size(), 1) << "nor does it show an interstitial";

  network.tell("closed", "rewardedVideo");
  // The ad shown above was never reported closed, so no gap has started and this one shows too,
  // with calls at 4.
  ads.show("interstitial", "startgame", count);
  EXPECT_EQ(network.shown.size(), 2) << "another kind restarts no gap";
  network.tell("closed", "interstitial");
  // Now the gap holds the ad back, but the callback still runs, the fifth time.
  ads.show("interstitial", "startgame", count);
  EXPECT_EQ(network.shown.size(), 2);
  EXPECT_EQ(calls, 5);
  network.loaded = false;
  wait(kGap);
  // The gap has passed again, so the ad that is not loaded is the one reason why the count stays
  // at two.
  ads.show("interstitial", "startgame", count);
  EXPECT_EQ(network.shown.size(), 2);
  EXPECT_EQ(calls, 6);
}

}  // namespace
