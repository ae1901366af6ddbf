#pragma once

#include <optional>
#include <string>

#include "core/booksystem/buildsettings.h"

// Where the app and its maker are found. A platform without a store has no links.

extern std::string gAppBundleId;
/// The folder of the marketing lists and banners, ending in "/".
extern std::string gMarketingURL;
/// The app's page in its store.
extern std::optional<std::string> gAppLink;
/// The store's page of the maker's apps.
extern std::optional<std::string> gDeveloperLink;
extern std::optional<std::string> gIOSAppId;

void setStoreLinks(const BuildSettings& settings);
/// The app's page in Google Play, whatever store this build is for.
std::string playStoreLink();
