/*
 * Gives the code that shows remote lists one common way to fetch, read and check them. The request
 * builders bound silence, total time and size, readList() turns a reply into an element or null,
 * and the predicates decide which ids and addresses may be used. cacheFile() and openRemoteLink()
 * apply their check themselves; a caller that downloads a picture has to ask isFetchable() first.
 */
#include "core/libs/crossselling/remotelist.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/desktop/desktop.h"
#include "platform/system/trace.h"
#include "util/xmlparser.h"

std::string gCrossSellingURL;

namespace {

/// A list of a few dozen apps takes a few kilobytes.
constexpr std::size_t kMostListBytes = 1 << 20;
/// A banner of 952 x 598 units at twice that in pixels.
constexpr std::size_t kMostPictureBytes = 8 << 20;
constexpr Milliseconds kLongestSilence = 15'000;
constexpr Milliseconds kLongestList = 30'000;
constexpr Milliseconds kLongestPicture = 120'000;

constexpr std::array kWebSchemes = {"http://", "https://"};
constexpr std::array kStoreSchemes = {"market://", "itms-apps://", "amzn://"};

bool startsWithAny(std::string_view url, const auto& schemes) {
  std::string lower(url.substr(0, 16));
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::ranges::any_of(schemes,
                             [&](const char* scheme) { return lower.starts_with(scheme); });
}

}  // namespace

HttpRequest listRequest(std::string url) {
  return {.url = std::move(url),
          .timeout = kLongestSilence,
          .deadline = kLongestList,
          .maxBytes = kMostListBytes};
}

HttpRequest pictureRequest(std::string url) {
  return {.url = std::move(url),
          .timeout = kLongestSilence,
          .deadline = kLongestPicture,
          .maxBytes = kMostPictureBytes};
}

std::shared_ptr<XmlNode> readList(const HttpReply& reply, std::string_view root) {
  if (!reply.ok() || reply.body.empty()) return nullptr;
  try {
    const auto document = XmlParser::ParseXmlText(reply.body);
    XmlNode* element = document->child(root);
    // The document is released on return, so the caller gets shared ownership of the element
    // itself.
    return element ? element->shared_from_this() : nullptr;
  } catch (const XmlError& error) {
    trace("Not a list: {}", error.what());
    return nullptr;
  }
}

std::vector<XmlNode*> appsOf(const XmlNode& list) { return list.children("app"); }

bool isSafeId(std::string_view id) {
  // The length of 3 is given explicitly because the NUL is one of the characters sought and would
  // otherwise end the string. An id such as "a.b" passes, "a..b" does not.
  return !id.empty() && id.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
         id.find("..") == std::string_view::npos;
}

std::optional<Path> cacheFile(std::string_view prefix, std::string_view id, std::string_view type) {
  if (!isSafeId(id)) return std::nullopt;
  return inTemporary(std::string(prefix) + std::string(id) + std::string(type));
}

bool isFetchable(std::string_view url) { return startsWithAny(url, kWebSchemes); }

bool isOpenable(std::string_view url) {
  return isFetchable(url) || startsWithAny(url, kStoreSchemes);
}

void openRemoteLink(Scope& scope, const std::optional<std::string>& url) {
  // A missing link and a refused one end the same way, with a trace and nothing opened.
  if (!url || !isOpenable(*url)) return trace("Not a link to open: {}", url.value_or(""));
  gDesktop->openLink(*url, scope, {});
}
