/*
 * Constructing the object starts a chain: the list is requested, one usable entry is picked, its
 * picture is downloaded if it is not there yet, and the banner opens as an overlay. The download
 * takes over the ticket of the list request, so destroy() has a single ticket to cancel at either
 * stage. The chain ends without a banner when there is no list, no usable entry or no saved
 * picture.
 */
#include "scenes/lib/singleappbannermanager.h"

#include "core/booksystem/config.h"
#include "core/libs/crossselling/remotelist.h"
#include "core/libs/crossselling/singlebannerpopup.h"
#include "core/scenenames.h"
#include "core/storelinks.h"
#include "platform/system/files.h"
#include "platform/system/random.h"
#include "platform/system/trace.h"

namespace {

bool usable(const XmlNode& app) {
  // The id becomes part of a file name and the picture's address is fetched, so an entry must pass
  // both checks before it can be picked.
  return isSafeId(app.attribute("id", "")) && isFetchable(app.attribute("imagesrc", ""));
}

}  // namespace

SingleAppBannerManager::SingleAppBannerManager() {
  const std::string url = gMarketingURL + "singleappbanners_" + gConfig->pPlatform + ".xml";
  pRequestHandler = gNetwork->request(listRequest(url), pScope,
                                      [this](const HttpReply& reply) { onXMLLoaded(reply); });
}

void SingleAppBannerManager::onXMLLoaded(const HttpReply& reply) {
  // Kept in a member because the download's callback refers to an entry inside this tree.
  pList = readList(reply, "moreapps");
  if (!pList) return;
  std::vector<XmlNode*> apps = appsOf(*pList);
  std::erase_if(apps, [](const XmlNode* app) { return !usable(*app); });
  if (apps.empty()) return;
  const XmlNode& app = *gRandom->pick(apps);
  const Path file = *cacheFile("appbanner-", app.attribute("id", ""), ".jpg");
  if (gFiles->exists(file))
    return showBannerOverlay(file, app.attribute("link"), app.attribute("id", ""));
  pRequestHandler = gNetwork->download(
      pictureRequest(app.attribute("imagesrc", "")), file, pScope,
      [this, &app](const DownloadReport& report) { onImageLoaded(report, app); });
}

void SingleAppBannerManager::onImageLoaded(const DownloadReport& report, const XmlNode& app) {
  // Reports of other phases are passed over; the file is used only after the last one.
  if (report.phase != DownloadReport::Phase::Ended) return;
  if (!report.saved()) return trace("Network error - download failed");
  showBannerOverlay(*cacheFile("appbanner-", app.attribute("id", ""), ".jpg"),
                    app.attribute("link"), app.attribute("id", ""));
}

void SingleAppBannerManager::showBannerOverlay(const Path& image,
                                               const std::optional<std::string>& link,
                                               const std::string& id) {
  gScenes->showOverlay(scenes::kMarketingBannerPopup, kSceneFade,
                       SingleBannerParams{.id = id, .image = image, .link = link});
}
