/*
 * Fills a set of globals with the app's store addresses, in one call to setStoreLinks that picks
 * their form by platform name. Until that call the strings are empty and the optional links unset.
 */
#include "core/storelinks.h"

#include "core/libs/crossselling/remotelist.h"

std::string gAppBundleId;
std::string gMarketingURL;
std::optional<std::string> gAppLink;
std::optional<std::string> gDeveloperLink;
std::optional<std::string> gIOSAppId;

std::string playStoreLink() {
  return "https://play.google.com/store/apps/details?id=" + gAppBundleId;
}

void setStoreLinks(const BuildSettings& settings) {
  gAppBundleId = settings.bundleId;
  gMarketingURL = settings.marketingUrl;
  gCrossSellingURL = settings.crossSellingUrl;
  // Cleared first, so a platform that no branch names keeps no link from an earlier call.
  gAppLink = gDeveloperLink = gIOSAppId = std::nullopt;

  const std::string& platform = settings.platform;
  if (platform == "apple") {
    gAppLink = "https://apps.apple.com/app/id" + settings.iosAppId;
    gDeveloperLink = "https://apps.apple.com/developer/id" + settings.iosDeveloperId;
    gIOSAppId = settings.iosAppId;
  } else if (platform == "android") {
    // Reads gAppBundleId, which therefore has to be assigned above.
    gAppLink = playStoreLink();
    gDeveloperLink = "https://play.google.com/store/apps/developer?id=" + settings.developerName;
  } else if (platform == "amazon" || platform == "amazonunderground") {
    const std::string package =
        settings.bundleId + (platform == "amazon" ? "_amazon" : "_amazon.underground");
    gAppLink = "amzn://apps/android?p=" + package;
    gDeveloperLink = "https://www.amazon.com/gp/mas/dl/android?p=" + package + "&showAll=1";
  }
}
