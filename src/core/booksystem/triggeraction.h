#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/booksystem/sceneitems/sceneitem.h"

/// One entry of an action string, which has the form
///
///     event:(callback,[id|id],[parameter|parameter]);event:(callback)
///
/// Nothing in it is trimmed or escaped.
struct TriggerAction {
  std::string event;
  /// Whose event it is; empty for the actions of a sequence's task.
  Handle<SceneItem> source;
  std::string callback;
  /// The ids of the items acted on; the source's own when the entry lists none.
  std::vector<std::string> affected;
  std::vector<std::string> params;

  // A parameter by its index; none when it is missing or does not read as asked.
  std::optional<std::string> text(std::size_t index) const;
  std::optional<float> number(std::size_t index) const;
  std::optional<int> integer(std::size_t index) const;

  void traceBadParameters() const;
};

/// Shared, because the editor changes a record in place while its listener holds it.
using TriggerActions = std::vector<std::shared_ptr<TriggerAction>>;

/// A malformed entry is skipped, with a trace line.
TriggerActions parseActions(SceneItem* source, std::string_view text);

/// The action string that reads back as those records.
std::string actionsToString(const TriggerActions& actions);
