#include "platform/system/jsontable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/system/nesting.h"
#include "platform/system/trace.h"

std::optional<Json> parseTable(std::string_view text, std::string_view source) {
  // The parser itself keeps its own stack; it is copying, comparing and writing a value that
  // recurse.
  int deepest = 0;
  const Json::parser_callback_t measure = [&deepest](int depth, Json::parse_event_t, Json&) {
    deepest = std::max(deepest, depth);
    return true;
  };
  Json table = Json::parse(text, measure, /*allow_exceptions=*/false);
  if (!table.is_structured()) return std::nullopt;
  if (deepest > kDeepestNesting) {
    trace("{} nests its values deeper than {} levels", source, kDeepestNesting);
    return std::nullopt;
  }
  return table;
}

std::optional<Json> loadTable(const Path& path) {
  const auto text = gFiles->read(path);
  if (!text) return std::nullopt;
  return parseTable(*text, path.name);
}

Json loadSavedTable(const Path& path) {
  if (auto table = loadTable(path); table && table->is_object()) return std::move(*table);
  if (gFiles->exists(path)) gFiles->setAside(path);
  return Json::object();
}

namespace {

std::string dumped(const Json& table) {
  return table.dump(1, '\t', false, Json::error_handler_t::replace);
}

}  // namespace

Outcome saveTable(const Json& table, const Path& path) {
  Outcome written = gFiles->write(path, dumped(table));
  if (!written) trace("Cannot save {}", *written.error);
  return written;
}

void saveTableLater(const Json& table, const Path& path) {
  gFiles->writeLater(path, dumped(table));
}

const Json& memberOf(const Json& table, const std::string& key) {
  static const Json kAbsent;
  const auto member = table.find(key);
  return member == table.end() ? kAbsent : *member;
}

void traceUnreadable(std::string_view file, std::string_view where, const Json& value,
                     std::string_view what) {
  // A line, not a dump: the value may be a whole table.
  constexpr std::size_t kLongestShown = 40;
  std::string shown = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (shown.size() > kLongestShown) shown = shown.substr(0, kLongestShown) + "...";
  traceBadResource("{}{} is {}, which is not {}", file.empty() ? "" : fmt::format("{}: ", file),
                   where, shown, what);
}

std::optional<float> numberOf(const Json& table, const std::string& key, std::string_view file) {
  const Json& member = memberOf(table, key);
  if (member.is_null() && !table.contains(key)) return std::nullopt;
  const bool usable =
      member.is_number() && std::abs(member.get<double>()) <= std::numeric_limits<float>::max();
  if (!usable) {
    traceUnreadable(file, key, member, "a number");
    return std::nullopt;
  }
  return static_cast<float>(member.get<double>());
}

std::optional<int> integerOf(const Json& table, const std::string& key, int lowest, int highest,
                             std::string_view file) {
  const Json& member = memberOf(table, key);
  if (member.is_null() && !table.contains(key)) return std::nullopt;
  if (!member.is_number()) {
    traceUnreadable(file, key, member, "a number");
    return std::nullopt;
  }
  const auto number = member.get<double>();
  if (number != std::floor(number) || number < lowest || number > highest) {
    traceUnreadable(file, key, member,
                    fmt::format("a whole number from {} to {}", lowest, highest));
    return std::nullopt;
  }
  return static_cast<int>(number);
}

std::optional<std::string> textOf(const Json& table, const std::string& key,
                                  std::string_view file) {
  const Json& member = memberOf(table, key);
  if (member.is_null() && !table.contains(key)) return std::nullopt;
  if (!member.is_string()) {
    traceUnreadable(file, key, member, "a text");
    return std::nullopt;
  }
  return member.get<std::string>();
}
