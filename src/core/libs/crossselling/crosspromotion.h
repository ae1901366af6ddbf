#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/system/network.h"
#include "platform/system/path.h"
#include "platform/time/scope.h"

/// What the cross-promotion tells its listener: "init" when the list has come, "loaded" with the
/// `id` of each banner whose picture is ready, "displayerror" when there was nothing to show, and
/// "playbackEnded" when a banner was closed.
struct CrossPromotionEvent {
  std::string phase;
  std::string id;
};

struct CrossPromotionSettings {
  /// The maker's list of apps.
  std::string listUrl;
  /// Decides which store page an app is linked to: "android" or "apple"; others have none.
  std::string platform;
  /// The running app, which is never advertised to itself.
  std::string bundleId;
};

/// Full-screen banners of the maker's other apps. The list is fetched once; the apps with an active
/// banner and a page in this platform's store are shuffled, and their pictures downloaded one
/// after the other into the temporary directory, where they stay for the next run. Each banner is
/// shown at most once in a run.
class CrossPromotion final {
 public:
  using Listener = std::function<void(const CrossPromotionEvent&)>;

  struct Banner {
    /// "banner" followed by the app's id.
    std::string id;
    std::string url;
    std::string link;
    bool loaded = false;
    bool shown = false;

    Path file() const { return inTemporary(id + ".jpg"); }
  };

  void init(CrossPromotionSettings settings, Listener listener);
  void tryToLoad();
  /// Whether a banner is ready that was not shown yet.
  bool isLoaded() const;
  /// Opens the next such banner, or reports "displayerror".
  void show();

  const std::vector<Banner>& banners() const { return pBanners; }

 private:
  void onListLoaded(const HttpReply& reply);
  void loadImage(std::size_t index);
  void tell(const CrossPromotionEvent& event) const;

  CrossPromotionSettings pSettings;
  Listener pListener;
  std::vector<Banner> pBanners;
  Scope pScope;
};
