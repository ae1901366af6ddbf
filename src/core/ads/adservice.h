#pragma once

#include <optional>
#include <string>

#include "platform/time/clock.h"

/// The gate through which a screen asks for an advertisement at a moment of its choosing. The
/// callback runs at once whether or not one is shown, so the screen goes on through it; only the
/// town's placement "mainmenu" takes none.
class AdService {
 public:
  virtual ~AdService() = default;

  /// The kind defaults to "interstitial" and the placement to "unknownplacement".
  virtual void show(const std::optional<std::string>& kind,
                    const std::optional<std::string>& placement, const Callback& callback) = 0;
};

/// Null on a platform that offers no service at all.
extern AdService* gAdsManager;

/// Shows nothing, and runs the callback at once.
class OemManager final : public AdService {
 public:
  void show(const std::optional<std::string>&, const std::optional<std::string>&,
            const Callback& callback) override {
    if (callback) callback();
  }
  void init() const;
  void hide() const {}
};
