#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/scene/scene.h"

class SceneLayer;
#include "platform/system/path.h"

/// For the banner popups: `scenes::kCrossSellingBannerPopup`, which the cross-promotion opens,
/// and `scenes::kMarketingBannerPopup`, which the single-app banner and the version check open.
/// Each field may be missing.
struct SingleBannerParams {
  /// Reported with the banner's taps and views.
  std::optional<std::string> id;
  /// In the temporary directory.
  std::optional<Path> image;
  std::optional<std::string> link;
  /// Told "playbackEnded" when the close button is pressed, or when there is no picture to show.
  std::function<void(const std::string&)> callback;
};

/// One banner over the whole screen: a tap on it opens its link, and a button closes it. Without a
/// picture it closes by itself after a moment.
class SingleBannerPopup final : public Scene {
 public:
  void create(const SceneParams& params) override;
  void enter() override;

 private:
  void addBanner(SceneLayer& layer, const Path& image);
  void report(const std::string& phase) const;

  SingleBannerParams pParams;
  bool pClosesItself = false;
};
