/*
 * Turns text into a tree of `XmlNode` and back, and loads and saves such trees as files.
 * `ParseXmlText` repeatedly asks `nextTag` for the next tag, decodes the text before it, and keeps
 * the open elements on a stack. `toString` walks the tree with a similar stack and writes one
 * element at a time. Both directions share `kEntities`, so what is escaped on writing is decoded
 * on reading. Malformed nesting throws `XmlError`, which the two element loaders catch and turn
 * into null.
 */
#include "util/xmlparser.h"

#include <charconv>

#include "platform/system/nesting.h"
#include "platform/system/trace.h"

namespace {

constexpr auto npos = std::string_view::npos;

constexpr std::pair<std::string_view, char> kEntities[] = {
    {"&quot;", '"'}, {"&apos;", '\''}, {"&gt;", '>'}, {"&lt;", '<'}, {"&amp;", '&'}};

bool isLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isNameCharacter(char c) { return isLetterOrDigit(c) || c == '_' || c == ':'; }

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t\n\r\v\f") == npos; }

void appendUtf8(std::string& text, std::uint32_t code) {
  // The number of bytes after the lead byte, each carrying six bits. For 0xe9 it is 1: the lead is
  // 0xc0 | 3 = 0xc3, and the next byte 0x80 | 0x29 = 0xa9.
  const int following = code < 0x80 ? 0 : code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
  constexpr std::uint32_t kLeads[] = {0, 0xc0, 0xe0, 0xf0};
  text += static_cast<char>(kLeads[following] | code >> 6 * following);
  for (int i = following - 1; i >= 0; --i) text += static_cast<char>(0x80 | (code >> 6 * i & 0x3f));
}

/// Decodes the entity or reference that `text` starts with, and gives its length; 0 for none.
std::size_t decodeReference(std::string_view text, std::string& decoded) {
  for (const auto& [entity, character] : kEntities) {
    if (!text.starts_with(entity)) continue;
    decoded += character;
    return entity.size();
  }
  if (!text.starts_with("&#")) return 0;
  const bool hex = text.starts_with("&#x");
  std::uint32_t code = 0;
  const auto [end, error] =
      std::from_chars(text.begin() + (hex ? 3 : 2), text.end(), code, hex ? 16 : 10);
  // Surrogates and codes beyond Unicode's last have no UTF-8 form. They give 0, as a missing
  // semicolon does, before anything is appended.
  const bool isCharacter = code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
  if (error != std::errc() || end == text.end() || *end != ';' || !isCharacter) return 0;
  appendUtf8(decoded, code);
  return end + 1 - text.begin();
}

// The views point into the parsed text, so a tag must not outlive it.
struct Tag {
  enum class Kind { Start, End, Empty };

  Kind kind;
  std::string_view name;
  std::string_view attributes;
  /// Where the tag starts in the document, and where what follows it does.
  std::size_t begin;
  std::size_t end;
};

std::optional<Tag> nextTag(std::string_view text, std::size_t from) {
  for (std::size_t at = text.find('<', from); at != npos; at = text.find('<', at + 1)) {
    const bool closes = text.substr(at).starts_with("</");
    const std::size_t nameStart = at + (closes ? 2 : 1);
    std::size_t nameEnd = nameStart;
    while (nameEnd < text.size() && isNameCharacter(text[nameEnd])) ++nameEnd;
    // A `<` with no name right behind it, as in `<?xml` or `<!--`, starts no tag and stays part of
    // the text.
    if (nameEnd == nameStart) continue;
    const std::size_t last = text.find('>', nameEnd);
    // With no `>` from here on, no later tag could end either, so the search stops.
    if (last == npos) break;
    const auto kind = text[last - 1] == '/' ? Tag::Kind::Empty
                      : closes              ? Tag::Kind::End
                                            : Tag::Kind::Start;
    return Tag{kind, text.substr(nameStart, nameEnd - nameStart),
               text.substr(nameEnd, last - nameEnd), at, last + 1};
  }
  return std::nullopt;
}

std::shared_ptr<XmlNode> nodeOf(const Tag& tag) {
  auto node = XmlNode::newNode(std::string(tag.name));
  const std::string_view text = tag.attributes;
  // Looks for each `=` and reads the name backwards from it, through letters and digits only, so
  // `xml:lang="en"` gives `lang`. An `=` without a name before it or a quoted value after it is
  // passed over.
  for (std::size_t at = text.find('='); at < text.size(); at = text.find('=', at + 1)) {
    std::size_t nameStart = at;
    while (nameStart > 0 && isLetterOrDigit(text[nameStart - 1])) --nameStart;
    const char quote = at + 1 < text.size() ? text[at + 1] : ' ';
    const std::size_t end = quote == '"' || quote == '\'' ? text.find(quote, at + 2) : npos;
    if (nameStart == at || end == npos) continue;
    node->addProperty(text.substr(nameStart, at - nameStart),
                      XmlParser::FromXmlString(text.substr(at + 2, end - at - 2)));
    // Goes on from the closing quote, so that an `=` inside the value is not taken for another
    // attribute.
    at = end;
  }
  return node;
}

void appendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    const auto* entity =
        std::ranges::find(kEntities, c, [](const auto& pair) { return pair.second; });
    // Values are written in double quotes, so an apostrophe can stand as it is. A `>` must be
    // escaped, because `nextTag` ends a tag at the first one.
    if (entity == std::end(kEntities) || c == '\'') {
      out += c;
    } else {
      out += entity->first;
    }
  }
}

void indent(std::string& out, std::size_t depth) {
  // Without a limit, the tabs of an absurdly deep tree would fill the memory.
  constexpr std::size_t kDeepestIndent = 256;
  out.append(std::min(depth, kDeepestIndent), '\t');
}

/// Writes the node's start, or all of it if it has no children. True when it has.
bool writeOpening(std::string& out, const XmlNode& node) {
  out += '<' + node.name();
  for (const auto& [name, value] : node.properties()) {
    out += ' ' + name + "=\"";
    appendEscaped(out, value);
    out += '"';
  }
  const bool hasChildren = node.numChildren() > 0;
  out += hasChildren || node.value() ? ">" : " />\n";
  if (node.value()) appendEscaped(out, *node.value());
  if (node.value() && !hasChildren) out += "</" + node.name() + ">\n";
  // Blanks after a value would become part of it, so its first child follows at once.
  if (!node.value() && hasChildren) out += '\n';
  return hasChildren;
}

}  // namespace

std::string XmlParser::FromXmlString(std::string_view text) {
  std::string decoded;
  for (std::size_t at = text.find('&'); at != npos; at = text.find('&')) {
    decoded += text.substr(0, at);
    const std::size_t length = decodeReference(text.substr(at), decoded);
    if (length == 0) decoded += '&';
    // Skips what was just decoded, so nothing is decoded twice: "&amp;lt;" gives "&lt;". An
    // ampersand that starts no reference is kept, and one character is skipped.
    text.remove_prefix(at + std::max<std::size_t>(length, 1));
  }
  return decoded += text;
}

std::shared_ptr<XmlNode> XmlParser::ParseXmlText(std::string_view text) {
  struct Open {
    XmlNode* node;
    std::string value;
  };
  auto document = XmlNode::newNode("");
  std::vector<Open> open{{document.get()}};
  const auto close = [&] {
    if (!open.back().value.empty()) open.back().node->setValue(std::move(open.back().value));
    open.pop_back();
  };

  std::size_t at = 0;
  while (const auto tag = nextTag(text, at)) {
    const std::string_view between = text.substr(at, tag->begin - at);
    // Blank stretches, such as indentation, are dropped; others are kept whole and joined, so
    // `<a>x<b/>y</a>` gives `a` the value "xy". A declaration before the first element ends up in
    // the document node's value.
    if (!isBlank(between)) open.back().value += FromXmlString(between);
    at = tag->end;
    if (tag->kind != Tag::Kind::End) {
      // What reads a tree may walk it by recursion.
      if (std::ssize(open) > kDeepestNesting) {
        // The stack also holds the document node, so its size equals the depth that the new
        // element would have.
        throw XmlError(
            fmt::format("XmlParser: {} lies deeper than {} elements", tag->name, kDeepestNesting));
      }
      // The child is owned through a `shared_ptr`, so its address stays good on the stack while
      // its parent's list grows.
      XmlNode& node = open.back().node->addChild(nodeOf(*tag));
      if (tag->kind == Tag::Kind::Start) open.push_back({&node});
      continue;
    }
    // Only the document node is left, and closing it here would empty the stack that the code
    // below relies on.
    if (open.size() == 1)
      throw XmlError("XmlParser: nothing to close with " + std::string(tag->name));
    const std::string& name = open.back().node->name();
    // A wrong name is only traced; the end tag still closes the innermost open element.
    if (name != tag->name) trace("XMLError: {} is closed with {}", name, tag->name);
    close();
  }
  if (open.size() > 1) throw XmlError("XmlParser: unclosed " + open.back().node->name());
  close();
  return document;
}

std::shared_ptr<XmlNode> XmlParser::loadFile(const Path& file) {
  if (const auto text = gFiles->read(file)) {
    auto document = ParseXmlText(*text);
    document->setSource(file.name);
    return document;
  }
  trace("Cannot read {}", file.name);
  return nullptr;
}

std::shared_ptr<XmlNode> XmlParser::loadElement(const Path& file, std::string_view name) {
  try {
    const auto document = loadFile(file);
    // Takes the first element, whatever its name. A document without elements counts as broken, as
    // does one whose first element has another name than the one asked for.
    auto root = document && document->numChildren() > 0 ? document->children().front() : nullptr;
    if (root && (name.empty() || root->name() == name)) return root;
    traceBadResource("{} XML file: {}", document ? "Broken" : "Missing", file.name);
  } catch (const XmlError& error) {
    traceBadResource("Broken XML file: {} ({})", file.name, error.what());
  }
  return nullptr;
}

std::shared_ptr<XmlNode> XmlParser::loadSavedElement(const Path& file, std::string_view name,
                                                     std::optional<Path>* setAsideAs) {
  // A file that was never saved is no damage, so it gives null without a trace.
  if (!gFiles->exists(file)) return nullptr;
  try {
    const auto document = loadFile(file);
    // The document dies on return, but the new pointer keeps the element, and the destructor
    // leaves a child that is held elsewhere its subtree.
    if (XmlNode* root = document ? document->child(name) : nullptr) return root->shared_from_this();
  } catch (const XmlError& error) {
    trace("{}", error.what());
  }
  // Reached when the file cannot be read, does not parse, or lacks the expected element.
  const auto aside = gFiles->setAside(file);
  if (setAsideAs) *setAsideAs = aside;
  return nullptr;
}

Outcome XmlParser::saveFile(std::string_view text, const Path& file) {
  Outcome written = gFiles->write(file, text);
  if (!written) trace("Cannot save {}", *written.error);
  return written;
}

Outcome XmlParser::saveXMLToFile(const XmlNode& node, const Path& file) {
  return saveFile(toString(node), file);
}

std::string XmlParser::toString(const XmlNode& node) {
  struct Open {
    const XmlNode* node;
    std::size_t written = 0;
  };
  std::string out = "<?xml version=\"1.0\"?>\n";
  std::vector<Open> open;
  if (writeOpening(out, node)) open.push_back({&node});
  while (!open.empty()) {
    // These refer into the stack, and the push below may move it. The count is therefore raised
    // before the push, and neither is used after it.
    auto& [parent, written] = open.back();
    if (written == parent->numChildren()) {
      indent(out, open.size() - 1);
      out += "</" + parent->name() + ">\n";
      open.pop_back();
      continue;
    }
    // Only the first child after a value goes without tabs, which would join that value. Later
    // tabs stand alone between tags and are dropped on reading.
    if (written > 0 || !parent->value()) indent(out, open.size());
    const XmlNode& child = *parent->children()[written++];
    if (writeOpening(out, child)) open.push_back({&child});
  }
  return out;
}
