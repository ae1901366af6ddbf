/*
 * Launches a store build whose outside addresses lead to the fixture's own server, and tells what
 * the app sent from the visits recorded there.
 */
#include "support/testonline.h"

#include "platform/display/bitmap.h"
#include "platform/system/network.h"

void OnlineTest::launchFor(const std::string& platform, const std::string& device) {
  BuildSettings& settings = options.settings;
  settings.platform = platform;
  settings.disableAds = false;
  settings.analyticsEnabled = true;
  settings.bundleId = kBundleId;
  settings.crossSellingUrl = server.url("/");
  settings.marketingUrl = server.url("/marketing/");
  settings.versionUrl = server.url("/versions/");
  settings.adServer = server.url("/ads/");
  settings.analyticsUrl = server.url("/collect");
  options.device.platformName = device;
  launch();
}

void OnlineTest::settleNetwork() {
  // Gives the app a chance to start its transfers, since a network still idle would end the wait
  // at once. The last step lets it take up what arrived.
  step();
  EXPECT_TRUE(waitForNetwork(*this, [] { return gNetwork->idle(); }));
  step();
}

std::vector<std::string> OnlineTest::hits() const {
  std::vector<std::string> bodies;
  for (const TestServer::Visit& visit : server.visits()) {
    if (visit.target == "/collect") bodies.push_back(visit.body);
  }
  return bodies;
}

int OnlineTest::visitsTo(const std::string& path) const {
  const auto visits = server.visits();
  // The whole target must match: a request for "/a?b=1" does not count for "/a".
  return static_cast<int>(std::ranges::count(visits, path, &TestServer::Visit::target));
}

std::string OnlineTest::pictureBytes(Color color) {
  return Bitmap::filled(32, 20, color).encodePng();
}
