/*
 * Shows one picture over a backdrop, with a tap that opens its link and a button that closes it.
 * create() either places the picture or sets pClosesItself, and enter() acts on that flag, so
 * create() has to come first.
 */
#include "core/libs/crossselling/singlebannerpopup.h"

#include "core/booksystem/scenelayer.h"
#include "core/buttons.h"
#include "core/libs/crossselling/remotelist.h"
#include "platform/display/image.h"
#include "platform/scene/scenemanager.h"
#include "platform/system/files.h"
#include "platform/system/trace.h"
#include "util/analyticsmanager.h"

namespace {

const Path kFolder = "resource/marketingpopups/";
/// In the layer's coordinates, a little left of the design area's middle as the frame is drawn.
constexpr Vec2 kBannerCenter{660, 480};
constexpr Vec2 kBannerSize{952, 598};
constexpr Milliseconds kCloseDelay = 500;

}  // namespace

void SingleBannerPopup::create(const SceneParams& params) {
  // Kept as a member because the tap and the close button read it long after create() has
  // returned.
  pParams = params.as<SingleBannerParams>();
  addBackdrop(pDisplayGroup, 0.8f);
  SceneLayer* layer = loadLayout(pDisplayGroup, kFolder + "marketingpopup.xml", kFolder);
  if (!layer) return trace("[Login Scene] - Error: Login XML file doesn't exist");
  layer->onButton("closebutton", [this] {
    // The callback may open another overlay, so the check below comes after it and leaves a
    // newcomer alone.
    report("playbackEnded");
    if (gScenes->overlay() == this) gScenes->hideOverlay();
  });
  if (!pParams.image) {
    // Without an image the callback is told at once, before the popup closes, and no view is
    // logged.
    report("playbackEnded");
    pClosesItself = true;
    return;
  }
  if (gFiles->exists(*pParams.image)) {
    addBanner(*layer, *pParams.image);
  } else {
    pClosesItself = true;
  }
  AnalyticsParams parameters;
  if (pParams.id) parameters["banner_id"] = *pParams.id;
  if (gAnalytics) gAnalytics->logEvent("show_single_banner", parameters);
}

void SingleBannerPopup::addBanner(SceneLayer& layer, const Path& image) {
  auto& banner = layer.pDisplayGroup.add<Image>(image, kBannerSize, kBannerCenter);
  banner.setMask(kFolder + "mask.png");
  // Above the frame, and below the button.
  banner.toBack();
  layer.group("background").toBack();
  banner.onTap(pScope, [this] {
    AnalyticsParams parameters;
    // The event is logged without an id too; the parameter is then simply left out.
    if (pParams.id) parameters["banner_id"] = *pParams.id;
    if (gAnalytics) gAnalytics->logEvent("click_single_banner", parameters);
    openRemoteLink(pScope, pParams.link);
  });
}

void SingleBannerPopup::enter() {
  if (pClosesItself)
    pScope.after(kCloseDelay, [this] {
      // Another overlay may have taken this one's place during the 500 ms, and must not be hidden
      // in its stead.
      if (gScenes->overlay() == this) gScenes->hideOverlay();
    });
}

void SingleBannerPopup::report(const std::string& phase) const {
  if (pParams.callback) pParams.callback(phase);
}
