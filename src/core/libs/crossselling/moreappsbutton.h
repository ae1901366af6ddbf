#pragma once

#include <memory>
#include <optional>

#include "core/libs/crossselling/moreapps.h"
#include "platform/display/group.h"
#include "platform/display/image.h"
#include "platform/system/network.h"

/// For the more-apps popups.
struct MoreAppsPopupParams {
  /// Runs when the popup's close button is pressed.
  Callback onClose;
};

/// A framed icon in a corner that shows the maker's other apps one after the other, and opens the
/// popup of all of them when tapped. It appears with its first icon, and not before.
class MoreAppsButton final : public Component {
 public:
  /// Null where the set offers no button: the live one on a build without a store or ads.
  static MoreAppsButton* create(Group& parent, MoreAppsKind kind, std::optional<Vec2> position = {},
                                Callback onPopupClosed = {});

  MoreAppsButton(MoreAppsSet set, Callback onPopupClosed);

  void animationEnd();

  /// The list of icons, once it has been read.
  std::shared_ptr<XmlNode> pBannersXML;
  /// The app whose icon comes next, from 1.
  std::size_t pBannerIndex = 1;
  Handle<Image> pIcon;
  Ticket pTimer;
  Ticket pTimer2;
  Ticket pNetworkHandle;

 private:
  void start(std::optional<Vec2> position);
  void onGetMoreAppsButton(const HttpReply& reply);
  void loadNextMoreApp();
  void onMoreAppLoaded(const Path& file);

  MoreAppsSet pSet;
  Callback pOnPopupClosed;
};
