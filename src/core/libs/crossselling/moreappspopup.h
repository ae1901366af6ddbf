#pragma once

#include "core/libs/crossselling/moreapps.h"
#include "platform/display/text.h"
#include "platform/scene/scene.h"
#include "platform/system/network.h"

class SceneLayer;

/// A scrolling list of the maker's other apps, two to a row, each with its icon, its name and the
/// word "FREE"; a tap on one opens its page. Opened with `MoreAppsPopupParams`.
class MoreAppsPopup final : public Scene {
 public:
  explicit MoreAppsPopup(MoreAppsKind kind) : pSet(moreAppsSet(kind)) {}

  void create(const SceneParams& params) override;

 private:
  void onGetMoreAppsButton(const HttpReply& reply);
  void parseXML(const std::vector<XmlNode*>& apps);
  Group* createBanner(Group& list, const MoreApp& app, Vec2 position);
  void placeIcon(const Path& image, Group& entry);

  MoreAppsSet pSet;
  SceneLayer* pLayer = nullptr;
  Handle<Text> pLoadingText;
};
