#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/network.h"
#include "util/xmlnode.h"

// What the maker's remote lists of apps, banners and versions have in common. Whatever such a
// list says comes from outside: its addresses, links and ids are checked before they are used.

/// Where the lists of the maker's shared folder lie; a build setting, ending in "/".
extern std::string gCrossSellingURL;

/// A list: small, and given up when the server stalls or never ends.
HttpRequest listRequest(std::string url);
/// A picture of a list, with room for a large banner.
HttpRequest pictureRequest(std::string url);

/// The root element of a reply that is a whole list of that name, or null. An answer that is no
/// XML at all, such as the login page of a hotel's network, is a failed fetch like any other.
std::shared_ptr<XmlNode> readList(const HttpReply& reply, std::string_view root);
/// The `app` elements of a list, be they one or many.
std::vector<XmlNode*> appsOf(const XmlNode& list);

/// Whether an id may name a file of the temporary directory: not empty, and without a separator,
/// a parent reference or a NUL.
bool isSafeId(std::string_view id);
/// The picture of an app, cached in the temporary directory, or none for an unsafe id.
std::optional<Path> cacheFile(std::string_view prefix, std::string_view id, std::string_view type);

/// Whether an address may be fetched: http and https only.
bool isFetchable(std::string_view url);
/// Whether an address may be opened for the user: a web page or a store's own page.
bool isOpenable(std::string_view url);
/// Opens a link of a list, when it is one that may be opened.
void openRemoteLink(Scope& scope, const std::optional<std::string>& url);
