/*
 * Asks for the version file on construction, compares its number with the built-in one and, if it
 * is higher, downloads the banner and opens it as an overlay. The constructor reads gVersionURL,
 * so that must be set before an object is made. Both requests share one ticket, which destroy()
 * cancels.
 */
#include "scenes/lib/versionchecker.h"

#include "core/booksystem/config.h"
#include "core/libs/crossselling/remotelist.h"
#include "core/libs/crossselling/singlebannerpopup.h"
#include "core/scenenames.h"
#include "platform/system/trace.h"

std::string gVersionURL;

namespace {

/// Fetched anew at every check.
const Path kUpdateBanner = inTemporary("updatebanner.jpg");

}  // namespace

VersionChecker::VersionChecker()
    : pLastVersionURL(gVersionURL + "version" + gConfig->pPlatform + ".xml") {
  pRequestHandler = gNetwork->request(listRequest(pLastVersionURL), pScope,
                                      [this](const HttpReply& reply) { onXMLLoaded(reply); });
}

void VersionChecker::onXMLLoaded(const HttpReply& reply) {
  // The member keeps the tree alive while the download's callback refers to its banner node.
  pVersion = readList(reply, "version");
  if (!pVersion) return;
  const auto newest = pVersion->number("currentversion");
  // With the built-in version 2, a file that names 2 or less, or gives no number, stops here; 3
  // goes on to the banner.
  if (!newest || *newest <= pCurrentSoftwareVersion) return trace("User version is last version");
  const XmlNode* banner = pVersion->child("banner");
  if (!banner || !isFetchable(banner->attribute("imagesrc", ""))) return;
  pRequestHandler = gNetwork->download(
      pictureRequest(banner->attribute("imagesrc", "")), kUpdateBanner, pScope,
      [this, banner](const DownloadReport& report) { onImageLoaded(report, *banner); });
}

void VersionChecker::onImageLoaded(const DownloadReport& report, const XmlNode& banner) {
  // Nothing is shown until the download has ended, whether it was saved or not.
  if (report.phase != DownloadReport::Phase::Ended) return;
  if (!report.saved()) return trace("Network error - download failed");
  showBannerOverlay(kUpdateBanner, banner.attribute("link"));
}

void VersionChecker::showBannerOverlay(const Path& image, const std::optional<std::string>& link) {
  gScenes->showOverlay(scenes::kMarketingBannerPopup, kSceneFade,
                       SingleBannerParams{.image = image, .link = link});
}
