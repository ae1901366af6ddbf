/*
 * Splits text, draws random orders and numbers, and prints JSON values as one-line tables. The
 * random helpers draw from the shared `gRandom`, which must be set before they are called.
 * Printing recurses into nested values, with `quote` and `keyForm` spelling the texts and keys.
 */
#include "util/tablehelper.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <numeric>

#include "platform/system/random.h"

TableHelper* th = nullptr;

namespace {

// Single quotes are used only for a text with double quotes and no apostrophe, where neither needs
// a backslash.
std::string quote(const std::string& text) {
  const bool single = text.find('"') != std::string::npos && text.find('\'') == std::string::npos;
  std::string out(1, single ? '\'' : '"');
  for (const char c : text) {
    if (c == '\n' || (c == '"' && !single)) out += '\\';
    out += c == '\n' ? 'n' : c;
  }
  return out + out.front();
}

std::string keyForm(const std::string& key) {
  const auto isWordCharacter = [](unsigned char c) { return std::isalnum(c) || c == '_'; };
  const bool bare =
      !key.empty() && std::ranges::all_of(key, isWordCharacter) && !std::isdigit(key[0]);
  return bare ? key : "[" + quote(key) + "]";
}

}  // namespace

std::vector<std::string> TableHelper::explode(std::string_view separator, std::string_view text) {
  std::vector<std::string> pieces;
  // An empty separator would be found at 0 again and again without shortening the text, so the
  // loop would never end.
  if (separator.empty()) return pieces;
  for (auto at = text.find(separator); at != std::string_view::npos; at = text.find(separator)) {
    pieces.emplace_back(text.substr(0, at));
    text.remove_prefix(at + separator.size());
  }
  pieces.emplace_back(text);
  return pieces;
}

std::vector<int> TableHelper::unsortedTable(int n) {
  std::vector<int> order(std::max(n, 0));
  std::iota(order.begin(), order.end(), 0);
  // The order starts sorted, so this shuffles at least once, and again whenever chance restores
  // it. Lists of 0 or 1 have no other order and skip it.
  while (n > 1 && std::ranges::is_sorted(order)) {
    for (int i = 0; i < n - 1; ++i) std::swap(order[i], order[gRandom->between(i, n - 1)]);
  }
  return order;
}

std::optional<int> TableHelper::randomNotRepeated(const std::vector<int>& list, int n) {
  std::vector<int> unused;
  for (int number = 1; number <= n; ++number) {
    if (!indexOf(list, number)) unused.push_back(number);
  }
  return unused.empty() ? std::nullopt : std::optional(gRandom->pick(unused));
}

std::string TableHelper::tostring(const nlohmann::json& table) {
  if (table.is_string()) return quote(table.get<std::string>());
  if (!table.is_structured()) return table.dump();
  std::string out;
  for (const auto& entry : table.items()) {
    if (!out.empty()) out += ',';
    if (table.is_object()) out += keyForm(entry.key()) + '=';
    out += tostring(entry.value());
  }
  return '{' + out + '}';
}
