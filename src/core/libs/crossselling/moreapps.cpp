/*
 * Describes the two variants of the more-apps button and popup as data. `moreAppsSet` fills a
 * `MoreAppsSet` with addresses, layout values and two function pointers, one that reads an app
 * from the list and one that sends reports, so the widgets can work without asking which variant
 * they are. The configuration and the base addresses are read on every call and must be set before
 * it.
 */
#include "core/libs/crossselling/moreapps.h"

#include "core/booksystem/config.h"
#include "core/libs/crossselling/remotelist.h"
#include "core/scenenames.h"
#include "core/storelinks.h"

std::shared_ptr<XmlNode> gMoreAppsXML;

namespace {

/// Where both the live lists lie on the maker's file host.
constexpr char kSharedFolder[] = "moonbrook/moreapps/";

std::string platform() { return gConfig->pPlatform; }

std::shared_ptr<XmlNode> titleOf(const XmlNode& app) {
  const XmlNode* title = app.child("title");
  // A clone, so that the entry does not hold on to a node of the list; null when the app has no
  // title.
  return title ? title->clone() : nullptr;
}

/// Leaves out the running app, and apps without an active icon or, for Apple, without a page there.
std::optional<MoreApp> readLiveApp(const XmlNode& app) {
  const std::string id = app.attribute("id", "");
  const auto bundle = app.childValue("appbundleid");
  const XmlNode* icon = app.child("icon");
  // An app without a bundle id stays in, as it is compared only when it has one.
  if ((bundle && *bundle == gAppBundleId) || !icon || !icon->flag("active") || !icon->value())
    return std::nullopt;
  if (platform() == "apple" && !app.child("applestoreurl")) return std::nullopt;
  std::optional<std::string> link;
  if (platform() == "android") link = app.childValue("googleplayurl");
  if (platform() == "apple") link = app.childValue("applestoreurl");
  // The link may be missing: an Android app without a store page is still listed.
  return MoreApp{id, titleOf(app), *icon->value(), link};
}

std::optional<MoreApp> readMarketingApp(const XmlNode& app) {
  // Leaves nothing out. A missing picture becomes an empty string, while a missing link stays
  // none.
  return MoreApp{app.attribute("id", ""), titleOf(app), app.attribute("imagesrc", ""),
                 app.attribute("link")};
}

void reportAsCrossPromotion(const std::string& event, const std::string&,
                            const std::string& value) {
  // The field name is dropped: a tap on the button goes out as "Cross_Promotion", with
  // "click_moreapps_button" as its action and the value as its label.
  if (gAnalytics) gAnalytics->logEvent("Cross_Promotion", {{"action", event}, {"label", value}});
}

void reportByName(const std::string& event, const std::string& field, const std::string& value) {
  if (gAnalytics) gAnalytics->logEvent(event, {{field, value}});
}

}  // namespace

MoreAppsSet moreAppsSet(MoreAppsKind kind) {
  if (kind == MoreAppsKind::Live) {
    return {.kind = kind,
            .buttonList = gCrossSellingURL + kSharedFolder + "moreappsbutton.xml",
            .popupList = gCrossSellingURL + kSharedFolder + "moreappspopup.xml",
            .popup = scenes::kCrossSellingMoreApps,
            .fromRight = false,
            .inset = 80,
            .keepsList = true,
            .placesByCount = true,
            .readApp = readLiveApp,
            .buttonTap = "click_moreapps_button",
            .report = reportAsCrossPromotion};
  }
  return {.kind = kind,
          .buttonList = gMarketingURL + "moreappsbutton_" + platform() + ".xml",
          .popupList = gMarketingURL + "moreappspopup_" + platform() + ".xml",
          .popup = scenes::kMarketingMoreApps,
          .fromRight = true,
          .inset = 90,
          .keepsList = false,
          .placesByCount = false,
          .readApp = readMarketingApp,
          .buttonTap = "click_more_apps_button",
          .report = reportByName};
}
