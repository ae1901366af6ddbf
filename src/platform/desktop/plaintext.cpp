/*
 * Turns simple HTML into plain text in a single pass: each round takes the words up to the next
 * tag, then the tag itself. The address of a link is remembered from its opening tag until the
 * closing one.
 */
#include "platform/desktop/plaintext.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::pair<std::string_view, char> kEntities[] = {{"&amp;", '&'},  {"&lt;", '<'},
                                                           {"&gt;", '>'},   {"&quot;", '"'},
                                                           {"&#39;", '\''}, {"&nbsp;", ' '}};

std::string unescaped(std::string_view text) {
  std::string plain;
  // What has been replaced is not looked at again, so "&amp;lt;" becomes "&lt;" and not "<". An
  // unknown entity stays as it is.
  while (!text.empty()) {
    const auto* entity = std::ranges::find_if(
        kEntities, [text](const auto& known) { return text.starts_with(known.first); });
    const bool found = entity != std::end(kEntities);
    plain += found ? entity->second : text.front();
    text.remove_prefix(found ? entity->first.size() : 1);
  }
  return plain;
}

/// Takes what comes before `end` off the text, and `end` with it.
std::string_view takeUpTo(std::string_view& text, char end) {
  const std::string_view taken = text.substr(0, text.find(end));
  // Without `end` the whole text is taken, and one more character would reach past it.
  text.remove_prefix(std::min(text.size(), taken.size() + 1));
  return taken;
}

std::string addressIn(std::string_view tag) {
  const std::size_t quote = tag.find_first_of("\"'", tag.find("href"));
  if (quote == std::string_view::npos) return {};
  std::string_view rest = tag.substr(quote + 1);
  return unescaped(takeUpTo(rest, tag[quote]));
}

}  // namespace

std::string plainTextOf(std::string_view html) {
  std::string text;
  std::string address;
  while (!html.empty()) {
    text += unescaped(takeUpTo(html, '<'));
    const std::string_view tag = takeUpTo(html, '>');
    if (tag.starts_with("br") || tag == "/p") text += '\n';
    if (tag.starts_with("a ")) address = addressIn(tag);
    // Words that already end with the address do not get it twice. An empty address matches too,
    // so a link without one adds nothing.
    if (tag == "/a" && !text.ends_with(address)) text += " (" + address + ")";
  }
  return text;
}
