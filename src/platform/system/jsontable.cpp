#include "platform/system/jsontable.h"

#include <cmath>
#include <limits>

#include "platform/system/trace.h"

std::optional<Json> loadTable(const Path& path) {
  const auto text = gFiles->read(path);
  if (!text) return std::nullopt;
  Json table = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!table.is_structured()) return std::nullopt;
  return table;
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

std::optional<float> numberOf(const Json& table, const std::string& key) {
  const Json& member = memberOf(table, key);
  if (!member.is_number()) return std::nullopt;
  const auto number = member.get<double>();
  if (std::abs(number) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(number);
}

std::optional<int> integerOf(const Json& table, const std::string& key, int lowest, int highest) {
  const Json& member = memberOf(table, key);
  if (!member.is_number()) return std::nullopt;
  const auto number = member.get<double>();
  if (number != std::floor(number) || number < lowest || number > highest) return std::nullopt;
  return static_cast<int>(number);
}

std::optional<std::string> textOf(const Json& table, const std::string& key) {
  const Json& member = memberOf(table, key);
  if (!member.is_string()) return std::nullopt;
  return member.get<std::string>();
}
