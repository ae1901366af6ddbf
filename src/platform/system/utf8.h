#pragma once

#include <string_view>

// Stepping through UTF-8 text by whole characters. Positions are byte offsets.

constexpr bool continuesCharacter(char byte) { return (byte & 0xc0) == 0x80; }

/// Where the character after the one at `at` starts; the text's size at its end.
constexpr std::size_t nextCharacter(std::string_view text, std::size_t at) {
  if (at >= text.size()) return text.size();
  do ++at;
  while (at < text.size() && continuesCharacter(text[at]));
  return at;
}

/// Where the character before `at` starts; 0 at the text's start.
constexpr std::size_t previousCharacter(std::string_view text, std::size_t at) {
  while (at > 0 && continuesCharacter(text[--at])) {
  }
  return at;
}

constexpr std::string_view firstCharacters(std::string_view text, std::size_t count) {
  std::size_t end = 0;
  for (; count > 0 && end < text.size(); --count) end = nextCharacter(text, end);
  return text.substr(0, end);
}
