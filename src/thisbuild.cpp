/*
 * Gathers the build's POMPOM_ macros into one BuildSettings value, and works out from the running
 * program's folder where its resources lie. The settings are fixed at compile time, while the
 * folder is looked up on disk at each call.
 */
#include "thisbuild.h"

#include <filesystem>

#include "buildoptions.h"
#include "platform/desktop/machine.h"

namespace {

#ifdef POMPOM_AUTHORING
// Turns on both debug and editing mode in thisBuild, whatever POMPOM_DEBUG and POMPOM_EDITING say.
constexpr bool kAuthoring = true;
#else
constexpr bool kAuthoring = false;
#endif

}  // namespace

BuildSettings thisBuild() {
  return {.platform = POMPOM_PLATFORM,
          .availableLanguages = std::initializer_list<std::string>{POMPOM_LANGUAGES},
          .debugMode = POMPOM_DEBUG || kAuthoring,
          .editingMode = POMPOM_EDITING || kAuthoring,
          .analyticsEnabled = POMPOM_ANALYTICS,
          .cameraEnabled = POMPOM_CAMERA,
          .disableAds = POMPOM_DISABLE_ADS,
          .bundleId = POMPOM_BUNDLE_ID,
          .iosAppId = POMPOM_IOS_APP_ID,
          .iosDeveloperId = POMPOM_IOS_DEVELOPER_ID,
          .developerName = POMPOM_DEVELOPER_NAME,
          .marketingUrl = POMPOM_MARKETING_URL,
          .crossSellingUrl = POMPOM_CROSS_SELLING_URL,
          .versionUrl = POMPOM_VERSION_URL,
          .adServer = POMPOM_AD_SERVER,
          .androidAdKey = POMPOM_AD_ANDROID_KEY,
          .iosAdKey = POMPOM_AD_IOS_KEY,
          .analyticsUrl = POMPOM_ANALYTICS_URL,
          .analyticsTestingId = POMPOM_ANALYTICS_TESTING_ID,
          .analyticsProductionId = POMPOM_ANALYTICS_PRODUCTION_ID,
          .webSite = POMPOM_WEB_SITE,
          .supportAddress = POMPOM_SUPPORT_ADDRESS,
          .debugDevice = POMPOM_DEBUG_DEVICE,
          .playerDevice = POMPOM_PLAYER_DEVICE};
}

std::string resourceFolder() {
  // Beside the build folder while it is built, and in the installed prefix's shared data after.
  const std::filesystem::path prefix = std::filesystem::path(programFolder()).parent_path();
  // If programFolder gives /app/bin, the prefix is /app: /app/content is taken when it exists,
  // otherwise /app/share/pompom. That second path is returned without a check, so a caller may get
  // a folder that is not there.
  if (std::filesystem::exists(prefix / "content")) return prefix / "content";
  return prefix / "share" / "pompom";
}
