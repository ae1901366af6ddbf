#pragma once

#include <memory>
#include <string>

#include "platform/system/network.h"
#include "util/xmlnode.h"

/// Fetches this platform's list of the maker's other apps, picks one at random and shows its
/// banner, from the temporary directory when it was fetched before.
class SingleAppBannerManager final {
 public:
  SingleAppBannerManager();

  void onXMLLoaded(const HttpReply& reply);
  void onImageLoaded(const DownloadReport& report, const XmlNode& app);
  static void showBannerOverlay(const Path& image, const std::optional<std::string>& link,
                                const std::string& id);
  /// Stops whatever is under way.
  void destroy() { pRequestHandler.cancel(); }

  Ticket pRequestHandler;

 private:
  std::shared_ptr<XmlNode> pList;
  Scope pScope;
};
