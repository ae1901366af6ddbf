/*
 * Cycles through the icons of a fetched app list inside a framed button, and opens an overlay when
 * that button is tapped. The frame is built hidden while the list is requested; the reply then
 * starts a loop in which loadNextMoreApp() picks an app and gets its icon from the cache or the
 * network, and onMoreAppLoaded() shows it and sets the timer for the next round. The loop reads
 * the list from pBannersXML each time, so that must be set, with at least one usable app in it,
 * before the first round.
 */
#include "core/libs/crossselling/moreappsbutton.h"

#include "core/booksystem/config.h"
#include "core/buttons.h"
#include "core/designarea.h"
#include "core/libs/crossselling/remotelist.h"
#include "platform/scene/scenemanager.h"
#include "platform/system/files.h"
#include "platform/system/trace.h"

namespace {

constexpr Vec2 kFrameSize{169, 175};
constexpr Vec2 kIconSize{119, 119};
constexpr Milliseconds kIconTime = 2000;
constexpr Milliseconds kActionDelay = 200;
constexpr Milliseconds kPopInTime = 1000;

/// The apps of the list whose icons can be fetched and cached.
std::vector<XmlNode*> usableApps(const XmlNode& list) {
  std::vector<XmlNode*> apps = appsOf(list);
  std::erase_if(apps, [](const XmlNode* app) {
    // An app that fails either check is dropped here, which is why loadNextMoreApp() can
    // dereference the result of cacheFile() without testing it.
    return !isSafeId(app->attribute("id", "")) || !isFetchable(app->attribute("imagesrc", ""));
  });
  return apps;
}

/// Measured from the inner edges of the side bars, which would otherwise cover a button on the
/// right of a wide screen.
Vec2 defaultCorner(const MoreAppsSet& set) {
  const Rect screen = visibleDesignArea();
  return {set.fromRight ? screen.right - set.inset : screen.left + set.inset,
          screen.bottom - set.inset};
}

}  // namespace

MoreAppsButton* MoreAppsButton::create(Group& parent, MoreAppsKind kind,
                                       std::optional<Vec2> position, Callback onPopupClosed) {
  const bool oem = gConfig->pPlatform == "OEM";
  if (kind == MoreAppsKind::Live && (oem || gConfig->pDisableAds)) return nullptr;
  auto& button = parent.attach<MoreAppsButton>(moreAppsSet(kind), std::move(onPopupClosed));
  // The marketing folder's button stays empty on a build without a store, and fetches nothing.
  if (!oem) button.start(position);
  return &button;
}

MoreAppsButton::MoreAppsButton(MoreAppsSet set, Callback onPopupClosed)
    : pSet(std::move(set)), pOnPopupClosed(std::move(onPopupClosed)) {}

void MoreAppsButton::start(std::optional<Vec2> position) {
  pDisplayGroup.add<Image>("resource/common/moreappsframe.png", kFrameSize);
  pDisplayGroup.setPosition(position.value_or(defaultCorner(pSet)));
  pDisplayGroup.visible = false;
  pDisplayGroup.setScale(0.0001f);
  // A new press within 200 ms of a release cancels the pending opening, so two quick taps open the
  // popup once, after the second release.
  const auto press = [this] { pTimer2.cancel(); };
  const auto release = [this] { pTimer2 = pScope.after(kActionDelay, [this] { animationEnd(); }); };
  addPressFeedback(pScope, pDisplayGroup, release, press);
  pDisplayGroup.swallowInput();
  pNetworkHandle =
      gNetwork->request(listRequest(pSet.buttonList), pScope,
                        [this](const HttpReply& reply) { onGetMoreAppsButton(reply); });
}

void MoreAppsButton::animationEnd() {
  pSet.report(pSet.buttonTap, "from", gScenes->sceneName());
  gScenes->showOverlay(pSet.popup, kAtOnce, MoreAppsPopupParams{pOnPopupClosed});
}

void MoreAppsButton::onGetMoreAppsButton(const HttpReply& reply) {
  const auto list = readList(reply, "moreapps");
  // This applies the same filter as the loop, so an empty selection never gets there, where the
  // modulo would divide by zero.
  if (!list || usableApps(*list).empty()) return trace("No internet connexion");
  pBannersXML = list;
  pBannerIndex = 1;
  loadNextMoreApp();
}

void MoreAppsButton::loadNextMoreApp() {
  const std::vector<XmlNode*> apps = usableApps(*pBannersXML);
  if (pBannerIndex > apps.size()) pBannerIndex = 1;
  const XmlNode& app = *apps[pBannerIndex - 1];
  // The index counts from 1 and wraps: with three apps it runs 1, 2, 3 and then 3 % 3 + 1 = 1.
  pBannerIndex = pBannerIndex % apps.size() + 1;
  const Path file = *cacheFile("", app.attribute("id", ""), ".png");
  if (gFiles->exists(file)) return onMoreAppLoaded(file);
  pNetworkHandle = gNetwork->download(pictureRequest(app.attribute("imagesrc", "")), file, pScope,
                                      [this, file](const DownloadReport& report) {
                                        if (report.phase != DownloadReport::Phase::Ended) return;
                                        if (report.saved()) onMoreAppLoaded(file);
                                      });
}

void MoreAppsButton::onMoreAppLoaded(const Path& file) {
  // The old icon goes only when its successor is ready, so the frame does not stand empty during a
  // download.
  if (pIcon) pIcon->remove();
  // True for the first icon only; later rounds find the button visible and just swap the picture.
  if (!pDisplayGroup.visible) {
    pDisplayGroup.visible = true;
    popIn(pScope, pDisplayGroup, kPopInTime);
  }
  auto& icon = pDisplayGroup.add<Image>(file, kIconSize);
  icon.setMask("resource/common/moreappsmask.png");
  // The frame was added first, so without this the icon would cover it.
  icon.toBack();
  pIcon = icon;
  // The two seconds count from the moment the icon is placed, so the time of a download comes on
  // top.
  pTimer = pScope.after(kIconTime, [this] { loadNextMoreApp(); });
}
