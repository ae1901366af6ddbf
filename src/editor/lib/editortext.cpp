/*
 * Cleans text that was typed into fields and converts between text and numbers. The name functions
 * drop unwanted bytes, while the numeric ones rest on fieldNumber, which tries the decimal reading
 * first and the hexadecimal one second.
 */
#include "editor/lib/editortext.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

#include "platform/system/utf8.h"
#include "util/xmlnode.h"

namespace {

constexpr std::string_view kSeparators = ";:,|()";

// The cast matters where char is signed: bytes of non-ASCII letters would be negative there, which
// isspace must not be given.
bool isBlank(char byte) { return std::isspace(static_cast<unsigned char>(byte)) != 0; }

bool isSeparator(char byte) { return kSeparators.find(byte) != std::string_view::npos; }

/// Past this, a number is a slip of the finger rather than a value.
constexpr std::int64_t kLargestHex = 1'000'000'000;

std::optional<float> hexNumber(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  if (!text.starts_with("0x") && !text.starts_with("0X")) return std::nullopt;
  text.remove_prefix(2);
  // from_chars takes a minus itself, so without this check "0x-5" would pass with its sign in the
  // wrong place.
  if (text.empty() || text.front() == '-') return std::nullopt;
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, 16);
  // The digits must reach the end of the text: "0x1G" stops at the G and gives none, while " -0x1F
  // " gives -31.
  if (error != std::errc() || end != text.data() + text.size() || number > kLargestHex) {
    return std::nullopt;
  }
  return static_cast<float>(negative ? -number : number);
}

}  // namespace

std::string safeName(std::string_view typed, std::size_t maxBytes) {
  std::string name;
  for (const char byte : typed) {
    if (!isBlank(byte) && !isSeparator(byte)) name += byte;
  }
  // The cut comes after the cleaning, so dropped bytes do not count towards maxBytes.
  return std::string(firstBytes(name, maxBytes));
}

std::string withoutSeparators(std::string_view text) {
  std::string kept(text);
  std::erase_if(kept, isSeparator);
  return kept;
}

std::optional<float> fieldNumber(std::string_view text) {
  if (const auto number = toNumber(text)) return number;
  return hexNumber(text);
}

std::string numberText(double value) {
  auto node = XmlNode::newNode("n");
  // Adding 0 turns a negative zero into a plain one.
  node->addProperty("v", value + 0.0);
  return *node->attribute("v");
}

std::string numericFieldText(std::string_view text, std::size_t maxChars) {
  std::string kept(firstCharacters(text, maxChars));
  if (!fieldNumber(kept)) {
    // Just the ASCII letters go: "12ab" becomes "12", and signs and points stay.
    std::erase_if(kept, [](char byte) {
      return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
    });
  }
  return kept;
}
