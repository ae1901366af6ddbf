#pragma once

#include <string_view>

enum class Blend {
  Normal,
  Add,
  Multiply,
  Screen,
  /// Erases what lies under the object, to transparency.
  Clear,
};

/// The mode that data files call by that name; `Normal` for any other text.
constexpr Blend blendNamed(std::string_view name) {
  if (name == "add") return Blend::Add;
  if (name == "multiply") return Blend::Multiply;
  if (name == "screen") return Blend::Screen;
  if (name == "clear") return Blend::Clear;
  return Blend::Normal;
}
