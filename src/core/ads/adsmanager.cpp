/*
 * Decides whether a request for an ad is met now, and keeps two separate waiting times, one for
 * network interstitials and one for the cross-promotion banners of the main menu. Timers raise the
 * `pTimesUp` flags, `show` only reads them, and the listeners lower them again when something
 * closes. Both sources share `pEnabled`, which stays false until one of them reports "init".
 */
#include "core/ads/adsmanager.h"

#include "platform/system/device.h"
#include "platform/system/trace.h"

AdService* gAdsManager = nullptr;

namespace {

constexpr char kInterstitial[] = "interstitial";
constexpr char kMainMenu[] = "mainmenu";

void run(const Callback& callback) {
  if (callback) callback();
}

}  // namespace

void OemManager::init() const { trace("[OEM ADS MANAGER] - INIT"); }

AdsManager::AdsManager(const AdsSettings& settings, std::unique_ptr<AdNetwork> network)
    : pNetwork(std::move(network)) {
  if (settings.adnetwork && pNetwork) {
    const std::string& platform = gDevice->info.platformName;
    const std::string* key = platform == "Android" ? &settings.adnetwork->androidKey
                             : platform == "iOS"   ? &settings.adnetwork->iosKey
                                                   : nullptr;
    // On a device that is neither Android nor iOS there is no key, so the network is left
    // unstarted and `show` goes straight to the callback.
    if (key) {
      pNetwork->start([this](const AdEvent& event) { adListenerNetwork(event); }, *key, false,
                      {kInterstitial});
      pNetworkStarted = true;
    }
  }
  if (settings.crosspromotion) {
    pCrossPromotion.init(*settings.crosspromotion, [this](const CrossPromotionEvent& event) {
      adListenerCrosspromotion(event);
    });
  }
  pTimer = pScope.after(pFirstAdGap, [this] { pTimesUp = true; });
  pTimerCrossProm = pScope.after(pTimeGapCrossProm, [this] { pTimesUpCrossProm = true; });
}

void AdsManager::show(const std::optional<std::string>& kind,
                      const std::optional<std::string>& placement, const Callback& callback) {
  pCallback = callback;
  const bool interstitial = kind == kInterstitial;
  const bool mainMenu = placement == kMainMenu;
  if (!pTimesUp && interstitial && !mainMenu) {
    trace("[ADS MANAGER] - Too soon for an interstitial");
    return run(callback);
  }
  if (!pTimesUpCrossProm && interstitial && mainMenu) {
    trace("[ADS MANAGER] - Too soon for a banner");
    return run(callback);
  }
  if (!pEnabled) {
    trace("[ADS MANAGER] - Not started");
    return run(callback);
  }
  if (mainMenu) {
    if (pCrossPromotion.isLoaded()) pCrossPromotion.show();
    return;
  }
  const std::string adKind = kind.value_or(kInterstitial);
  const std::string adPlacement = placement.value_or("unknownplacement");
  // `pEnabled` may have been set by the cross-promotion alone, so this test is still needed: it
  // also keeps a null network from being used below.
  if (!pNetworkStarted) return run(callback);
  if (pNetwork->isLoaded(adKind)) {
    trace("[ADS MANAGER] - Showing {} at {}", adKind, adPlacement);
    pNetwork->show(adKind, adPlacement);
  }
  // Runs with the ad already opened, and equally when none was loaded. In the latter case the flag
  // stays up, so the next request may show one without a new wait.
  run(callback);
}

void AdsManager::adListenerNetwork(const AdEvent& event) {
  trace("[ADS MANAGER] - Network: {} {}", event.phase, event.kind);
  if (event.phase == "init") pEnabled = true;
  const bool ended =
      event.phase == "hidden" || event.phase == "closed" || event.phase == "playbackEnded";
  if (ended && event.kind == kInterstitial) restartTimer();
}

void AdsManager::adListenerCrosspromotion(const CrossPromotionEvent& event) {
  trace("[ADS MANAGER] - Cross-promotion: {}", event.phase);
  if (event.phase == "init") pEnabled = true;
  if (event.phase == "hidden" || event.phase == "closed" || event.phase == "playbackEnded")
    restartTimerCrossProm();
}

// Counts the gap from the latest closing: an ad closed at 300 seconds holds interstitials back
// until 420. Without the cancel, a timer from an earlier closing could raise the flag too soon.
void AdsManager::restartTimer() {
  pTimer.cancel();
  pTimesUp = false;
  pTimer = pScope.after(pTimeGap, [this] { pTimesUp = true; });
}

void AdsManager::restartTimerCrossProm() {
  pTimerCrossProm.cancel();
  pTimesUpCrossProm = false;
  pTimerCrossProm = pScope.after(pTimeGapCrossProm, [this] { pTimesUpCrossProm = true; });
}
