#pragma once

#include <span>
#include <string_view>
#include <vector>

/// How the actions creator edits one parameter of an action.
enum class ParamKind {
  /// The label alone: the parameter takes no value.
  None,
  Number,
  /// The numbers 0 and 1.
  Boolean,
  /// The sounds loaded now.
  AudioFiles,
  /// The scenes of the book.
  Scenes,
  /// The sequences of the scene.
  Sequences,
  /// The named transitions of the affected item.
  Transitions,
  /// The sprite sequences of the affected animation.
  Animations,
  /// Which way a ticker runs.
  Direction,
};

struct ParamEntry {
  std::string_view name;
  ParamKind kind = ParamKind::None;
  /// Where a number field starts; lists start at their first value.
  float value = 0;
  /// The list offers "nil", for no value, before the others.
  bool canBeNil = false;
};

struct ActionEntry {
  /// The callback that the action names.
  std::string_view id;
  std::vector<ParamEntry> params;
};

/// The actions that the creator offers for an item of that type, or for a pseudo-item, in the order
/// shown. Empty for a type that takes none.
std::span<const ActionEntry> actionsFor(std::string_view type);

/// The parameters of that action for that type; none when the type does not offer it, or when the
/// action takes none.
const std::vector<ParamEntry>* getActionParams(std::string_view type, std::string_view id);

/// The ids that stand for the sound channels, the book's navigation and the scene's sequences, in
/// the order that the creator lists them.
inline constexpr std::string_view kPseudoItems[] = {"soundmanager", "storyboard", "sequencer"};
