#pragma once

#include <nlohmann/json_fwd.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Searching, splitting and shuffling of lists. Positions count from 0.
class TableHelper {
 public:
  template <class T>
  static std::optional<std::size_t> indexOf(const std::vector<T>& list,
                                            const std::type_identity_t<T>& value) {
    const auto found = std::ranges::find(list, value);
    return found == list.end() ? std::nullopt : std::optional<std::size_t>(found - list.begin());
  }

  /// Removes the first equal element. False when there is none.
  template <class T>
  static bool removeItem(std::vector<T>& list, const std::type_identity_t<T>& value) {
    const auto index = indexOf(list, value);
    if (index) list.erase(list.begin() + *index);
    return index.has_value();
  }

  /// The pieces between the separators, empty ones included. None for an empty separator.
  static std::vector<std::string> explode(std::string_view separator, std::string_view text);

  /// The positions 0 to n - 1 in a random order that is never their own, so two always swap.
  static std::vector<int> unsortedTable(int n);

  /// The list in such an order.
  template <class T>
  static std::vector<T> unsortTable(std::vector<T> list) {
    std::vector<T> shuffled;
    for (const int i : unsortedTable(static_cast<int>(list.size())))
      shuffled.push_back(std::move(list[i]));
    return shuffled;
  }

  /// A random number from 1 to n that is not in the list; none when all are.
  static std::optional<int> randomNotRepeated(const std::vector<int>& list, int n);

  /// A list or a map on one line, as in {"a","b"} or {size=2,["left edge"]=1}.
  static std::string tostring(const nlohmann::json& table);

  template <class Table>
  static std::size_t getLength(const Table& table) {
    return table.size();
  }
};

extern TableHelper* th;
