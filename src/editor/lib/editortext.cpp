#include "editor/lib/editortext.h"

#include <algorithm>
#include <cctype>

#include "platform/system/utf8.h"
#include "util/xmlnode.h"

namespace {

constexpr std::string_view kSeparators = ";:,|()";

bool isBlank(char byte) { return std::isspace(static_cast<unsigned char>(byte)) != 0; }

}  // namespace

std::string_view firstBytes(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = maxBytes;
  while (end > 0 && continuesCharacter(text[end])) --end;
  return text.substr(0, end);
}

std::string safeName(std::string_view typed, std::size_t maxBytes) {
  std::string name;
  for (const char byte : typed) {
    if (!isBlank(byte) && kSeparators.find(byte) == std::string_view::npos) name += byte;
  }
  return std::string(firstBytes(name, maxBytes));
}

std::optional<float> fieldNumber(std::string_view text) { return toNumber(text); }

std::string numericFieldText(std::string_view text, std::size_t maxChars) {
  std::string kept(firstCharacters(text, maxChars));
  if (!fieldNumber(kept)) {
    std::erase_if(kept, [](char byte) {
      return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
    });
  }
  return kept;
}
