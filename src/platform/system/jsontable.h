#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "platform/system/files.h"

using Json = nlohmann::json;

/// The object or array that a JSON text holds; none when it is damaged, which includes values
/// nested deeper than `kDeepestNesting`. Every table read from a file comes through here, and
/// `source` names the file in the trace line of one that nests too deep.
std::optional<Json> parseTable(std::string_view text, std::string_view source);
/// The same for a JSON file; none also when it is missing.
std::optional<Json> loadTable(const Path& path);

/// The object that the app saved earlier; an empty one when there is none.
/// A damaged file is set aside, so that the next save does not destroy what is left of it.
Json loadSavedTable(const Path& path);

/// Writes the file whole. A failure is also traced.
Outcome saveTable(const Json& table, const Path& path);
/// The same, on the writer's own thread, for what is saved in the middle of play.
void saveTableLater(const Json& table, const Path& path);

// Members read leniently: one of the wrong type or range counts as absent, as does any member of
// something that is not an object. One that is there but cannot be read is traced as a bad
// resource, with the file it was read from when that is given.

/// The member, or a null value.
const Json& memberOf(const Json& table, const std::string& key);
std::optional<float> numberOf(const Json& table, const std::string& key,
                              std::string_view file = {});
std::optional<int> integerOf(const Json& table, const std::string& key, int lowest, int highest,
                             std::string_view file = {});
std::optional<std::string> textOf(const Json& table, const std::string& key,
                                  std::string_view file = {});

/// Traces that the value at `where` in the file cannot be read as `what`.
void traceUnreadable(std::string_view file, std::string_view where, const Json& value,
                     std::string_view what);
