#pragma once

#include "platform/display/color.h"

/// The look that the editor's windows and overlays share, so that a list, a field and its caption
/// read alike in each. `EditorWindow::addCaption` writes a caption in it.
namespace EditorStyle {

/// Values, names and the rows of lists.
inline constexpr Color kInk = Color::hex(0x2b2f3a);
/// The names of fields and columns.
inline constexpr Color kCaption = Color::hex(0x5d6475);
inline constexpr float kCaptionSize = 11;
/// The row that the author chose, and the one marked beside it: the task being played, or the
/// action picked in a list.
inline constexpr Color kChosen{0.8f, 0.9f, 1};
inline constexpr Color kMarked{1, 1, 0.7f};
/// The line between two rows of a list.
inline constexpr Color kRowLine{0.6f, 0.6f, 0.6f};
/// The edge of a field, of a list's frame or of a box to choose.
inline constexpr Color kEdge = Color::hex(0xc9cdd6);

}  // namespace EditorStyle
