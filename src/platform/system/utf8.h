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

/// The text cut to at most `maxBytes`, between whole characters.
constexpr std::string_view firstBytes(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = maxBytes;
  while (end > 0 && continuesCharacter(text[end])) --end;
  return text.substr(0, end);
}

/// Where the character that starts at `at` ends; `at` itself when the bytes there are not a
/// whole, well-formed character (a stray continuation, a cut sequence, an overlong form, a
/// surrogate or a code point beyond U+10FFFF).
constexpr std::size_t wholeCharacterEnd(std::string_view text, std::size_t at) {
  if (at >= text.size()) return at;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return at + 1;
  const std::size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                             : lead >= 0xe0 && lead <= 0xef ? 3
                             : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                            : 0;
  if (length == 0 || at + length > text.size()) return at;
  // The second byte's range narrows where the lead alone would allow forbidden code points.
  const unsigned char low = lead == 0xe0 ? 0xa0 : lead == 0xf0 ? 0x90 : 0x80;
  const unsigned char high = lead == 0xed ? 0x9f : lead == 0xf4 ? 0x8f : 0xbf;
  if (byte(at + 1) < low || byte(at + 1) > high) return at;
  for (std::size_t i = at + 2; i < at + length; ++i) {
    if (!continuesCharacter(text[i])) return at;
  }
  return at + length;
}
