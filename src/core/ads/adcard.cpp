/*
 * Shows a card picture from a file over a dark backdrop; the button only asks the scene manager to
 * hide the overlay, and "closed" is reported from `exit`.
 */
#include "core/ads/adcard.h"

#include "core/buttons.h"
#include "core/designarea.h"
#include "core/libs/crossselling/remotelist.h"
#include "platform/display/pictures.h"
#include "platform/display/stage.h"
#include "platform/scene/scenemanager.h"

namespace {

constexpr float kMargin = 40;
constexpr float kCloseInset = 75;

}  // namespace

void AdCard::create(const SceneParams& params) {
  pParams = params.as<AdCardParams>();
  addBackdrop(pDisplayGroup, 0.9f);
  const Rect screen = visibleArea();
  if (const auto picture = gPictures->load(pParams.card)) {
    const Vec2 room = screen.size() - Vec2{2 * kMargin, 2 * kMargin};
    const Vec2 pixels = picture->size();
    // The smaller ratio lets the whole card fit undistorted: 800 x 600 pixels in a room of 1200 x
    // 600 give 1.5 and 1, so the scale is 1.
    const float scale = std::min(room.x / pixels.x, room.y / pixels.y);
    auto& card = pDisplayGroup.add<Image>(picture, pixels * scale, screen.center());
    card.onTap(pScope, [this] {
      if (pParams.onEvent) pParams.onEvent("clicked");
      openRemoteLink(pScope, pParams.link);
    });
  }
  addButton(pScope, pDisplayGroup, "resource/common/closebutton.png",
            {screen.right - kCloseInset, screen.top + kCloseInset}, [this] { close(); });
}

void AdCard::close() {
  if (gScenes->overlay() == this) gScenes->hideOverlay(kSceneFade);
}

void AdCard::exit() {
  // The flag lets "closed" out once at most, since the network fetches another card on hearing it.
  if (!std::exchange(pClosed, true) && pParams.onEvent) pParams.onEvent("closed");
}
