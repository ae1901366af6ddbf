/*
 * Turns action strings into TriggerAction records and back. parseActions splits the text into
 * entries, finds the parenthesised body of each and cuts it into callback, ids and parameters;
 * actionsToString writes the same fields in the same order. Parameters stay text until a callback
 * asks for one as a number, so a wrong type shows up only when the action runs.
 */
#include "core/booksystem/triggeraction.h"

#include <fmt/format.h>

#include "platform/system/trace.h"
#include "util/tablehelper.h"

namespace {

/// What lies inside the first pair of parentheses that closes.
std::optional<std::string_view> insideParentheses(std::string_view text) {
  std::vector<std::size_t> open;
  std::optional<std::string_view> first;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '(') open.push_back(at + 1);
    if (text[at] != ')' || open.empty()) continue;
    const std::string_view inside = text.substr(open.back(), at - open.back());
    // Of the pairs that close, the one that opens furthest left wins: "(a(b))" first finds "b",
    // then "a(b)" replaces it. In "((x)" the outer pair never closes, so the result is "x".
    if (!first || inside.data() < first->data()) first = inside;
    open.pop_back();
  }
  return first;
}

/// The first and last characters are dropped whatever they are; they are written as brackets.
std::vector<std::string> parseList(std::string_view field) {
  return th->explode("|", field.size() < 2 ? "" : field.substr(1, field.size() - 2));
}

}  // namespace

std::optional<std::string> TriggerAction::text(std::size_t index) const {
  return index < params.size() ? std::optional(params[index]) : std::nullopt;
}

std::optional<float> TriggerAction::number(std::size_t index) const {
  return toNumber(text(index).value_or(""));
}

std::optional<int> TriggerAction::integer(std::size_t index) const {
  const auto value = number(index);
  // The cast drops the fraction: "2.7" reads as 2.
  return value ? std::optional(static_cast<int>(*value)) : std::nullopt;
}

void TriggerAction::traceBadParameters() const {
  trace("Bad parameters for {}: [{}]", callback, fmt::join(params, "|"));
}

TriggerActions parseActions(SceneItem* source, std::string_view text) {
  TriggerActions actions;
  for (const std::string& entry : th->explode(";", text)) {
    const auto halves = th->explode(":", entry);
    const auto body = halves.size() > 1 ? insideParentheses(halves[1]) : std::nullopt;
    if (!body) {
      trace("Syntax Error in Trigger: {}", text);
      continue;
    }
    const auto fields = th->explode(",", *body);
    auto& action =
        *actions.emplace_back(std::make_shared<TriggerAction>(halves[0], source, fields[0]));
    // With neither an id list nor a source, affected stays empty, and processEvent then runs
    // nothing for the action.
    if (fields.size() > 1) {
      action.affected = parseList(fields[1]);
    } else if (source) {
      action.affected = {source->pId};
    }
    if (fields.size() > 2) action.params = parseList(fields[2]);
  }
  return actions;
}

std::string actionsToString(const TriggerActions& actions) {
  std::vector<std::string> entries;
  for (const auto& action : actions) {
    std::string body = action->callback;
    // Parameters need an id list before them, even an empty one, or they would read back as ids.
    if (!action->affected.empty() || !action->params.empty()) {
      body += fmt::format(",[{}]", fmt::join(action->affected, "|"));
    }
    // Callback "show" with no ids and the parameter "2" gives the body "show,[],[2]".
    if (!action->params.empty()) body += fmt::format(",[{}]", fmt::join(action->params, "|"));
    entries.push_back(fmt::format("{}:({})", action->event, body));
  }
  return fmt::format("{}", fmt::join(entries, ";"));
}
