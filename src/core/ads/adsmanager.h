#pragma once

#include <memory>
#include <optional>

#include "core/ads/adnetwork.h"
#include "core/ads/adservice.h"
#include "core/libs/crossselling/crosspromotion.h"

struct AdNetworkKeys {
  /// The network's application keys, one for each kind of device.
  std::string androidKey;
  std::string iosKey;
};

struct AdsSettings {
  /// When set, the cross-promotion of the maker's other apps is started.
  std::optional<CrossPromotionSettings> crosspromotion;
  /// When set, the advertising network is started with the key for this device.
  std::optional<AdNetworkKeys> adnetwork;
};

/// The full ad service. Interstitials come at most every two minutes, the first two minutes after
/// the start, and the town's cross-promotion banners keep a gap of their own. Neither gap runs
/// again until an ad or a banner has actually closed.
class AdsManager final : public AdService {
 public:
  /// The network may be null: then only the cross-promotion can be shown.
  AdsManager(const AdsSettings& settings, std::unique_ptr<AdNetwork> network);

  void show(const std::optional<std::string>& kind, const std::optional<std::string>& placement,
            const Callback& callback) override;

  void adListenerNetwork(const AdEvent& event);
  void adListenerCrosspromotion(const CrossPromotionEvent& event);
  void restartTimer();
  void restartTimerCrossProm();

  bool pEnabled = false;
  Callback pCallback;
  Ticket pTimer;
  bool pTimesUp = false;
  Milliseconds pFirstAdGap = 120'000;
  Milliseconds pTimeGap = 120'000;
  Ticket pTimerCrossProm;
  bool pTimesUpCrossProm = false;
  Milliseconds pTimeGapCrossProm = 120'000;

 private:
  std::unique_ptr<AdNetwork> pNetwork;
  bool pNetworkStarted = false;
  CrossPromotion pCrossPromotion;
  Scope pScope;
};
