/*
 * Fetches a list of apps, turns the suitable ones into banners and gets their pictures one at a
 * time, then shows them on request. `init` starts the request, `onListLoaded` fills `pBanners`,
 * and `loadImage` calls itself with the next index until the end. The `loaded` and `shown` flags
 * link this chain to `isLoaded` and `show`, and the listener hears of progress through `tell`. The
 * object must outlive its popup, whose callback points back to it.
 */
#include "core/libs/crossselling/crosspromotion.h"

#include "core/libs/crossselling/remotelist.h"
#include "core/libs/crossselling/singlebannerpopup.h"
#include "core/scenenames.h"
#include "platform/system/files.h"
#include "platform/system/trace.h"
#include "util/tablehelper.h"

namespace {

std::optional<std::string> storePage(const XmlNode& app, const std::string& platform) {
  if (platform == "android") return app.childValue("googleplayurl");
  if (platform == "apple") return app.childValue("applestoreurl");
  // Without a store page no app passes the check in `onListLoaded`, so other platforms get no
  // banners.
  return std::nullopt;
}

}  // namespace

void CrossPromotion::init(CrossPromotionSettings settings, Listener listener) {
  pSettings = std::move(settings);
  pListener = std::move(listener);
  tryToLoad();
}

void CrossPromotion::tryToLoad() {
  gNetwork->request(listRequest(pSettings.listUrl), pScope,
                    [this](const HttpReply& reply) { onListLoaded(reply); });
}

void CrossPromotion::onListLoaded(const HttpReply& reply) {
  if (!reply.ok() || reply.body.empty()) return;
  // Told before the list is read, so it also comes when the reply turns out to hold no usable
  // list.
  tell({"init"});
  const auto list = readList(reply, "moreapps");
  if (!list) return;
  pBanners.clear();
  for (const XmlNode* app : appsOf(*list)) {
    const std::string id = app->attribute("id", "");
    const auto link = storePage(*app, pSettings.platform);
    const XmlNode* banner = app->child("banner");
    const auto bundle = app->childValue("appbundleid");
    const auto url = banner ? banner->value() : std::nullopt;
    // The id is checked because it becomes part of a file name. An app without a bundle id is left
    // out, as it can't be told from the running one.
    if (!link || !isOpenable(*link) || !banner || !banner->flag("active") || !url ||
        !isFetchable(*url) || !bundle || *bundle == pSettings.bundleId || !isSafeId(id))
      continue;
    pBanners.push_back({"banner" + id, *url, *link});
  }
  // Shuffled before the first picture is loaded, since the downloads find their banner again by
  // its index.
  pBanners = TableHelper::unsortTable(std::move(pBanners));
  loadImage(0);
}

void CrossPromotion::loadImage(std::size_t index) {
  if (index >= pBanners.size()) return;
  Banner& banner = pBanners[index];
  // A picture kept from an earlier run needs no download and counts as loaded straight away.
  if (gFiles->exists(banner.file())) {
    banner.loaded = true;
    tell({"loaded", banner.id});
    return loadImage(index + 1);
  }
  gNetwork->download(pictureRequest(banner.url), banner.file(), pScope,
                     [this, index](const DownloadReport& report) {
                       if (report.phase != DownloadReport::Phase::Ended) return;
                       // The chain stops here: if the banner at index 2 fails, those at 0 and 1
                       // can still be shown.
                       if (!report.saved() || report.bytesTransferred == 0)
                         return trace("[Cross Promotion] - Failed to Download Banner");
                       pBanners[index].loaded = true;
                       tell({"loaded", pBanners[index].id});
                       loadImage(index + 1);
                     });
}

bool CrossPromotion::isLoaded() const {
  return std::ranges::any_of(pBanners, [](const Banner& b) { return b.loaded && !b.shown; });
}

void CrossPromotion::show() {
  const auto next =
      std::ranges::find_if(pBanners, [](const Banner& b) { return b.loaded && !b.shown; });
  if (next == pBanners.end()) return tell({"displayerror"});
  // Marked before the popup opens, so a further call goes on to the next banner.
  next->shown = true;
  gScenes->showOverlay(
      scenes::kCrossSellingBannerPopup, kSceneFade,
      SingleBannerParams{.id = next->id,
                         .image = next->file(),
                         .link = next->link,
                         .callback = [this](const std::string& phase) { tell({phase}); }});
}

void CrossPromotion::tell(const CrossPromotionEvent& event) const {
  if (pListener) pListener(event);
}
