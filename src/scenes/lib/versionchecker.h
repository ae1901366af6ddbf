#pragma once

#include <memory>
#include <string>

#include "platform/system/network.h"
#include "util/xmlnode.h"

/// Fetches this platform's version file and, when it names a newer version than this one, shows
/// its update banner.
class VersionChecker final {
 public:
  VersionChecker();

  void onXMLLoaded(const HttpReply& reply);
  void onImageLoaded(const DownloadReport& report, const XmlNode& banner);
  static void showBannerOverlay(const Path& image, const std::optional<std::string>& link);
  void destroy() { pRequestHandler.cancel(); }

  static constexpr int pCurrentSoftwareVersion = 2;
  const std::string pLastVersionURL;
  Ticket pRequestHandler;

 private:
  std::shared_ptr<XmlNode> pVersion;
  Scope pScope;
};

/// Where the version files lie, ending in "/"; a build setting.
extern std::string gVersionURL;
