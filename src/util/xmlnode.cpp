/*
 * Holds an element tree and reads its attributes as numbers, colours or lists. Typed readers fetch
 * the text with `attribute`, convert it with `toNumber` or `toColor`, and report a value that does
 * not convert through `traceUnreadable`. `firstTrace` keeps those reports from repeating by a bit
 * for each attribute's place, so whatever changes a value or moves the places must also update
 * `pTraced`. Whole trees are copied, marked and freed with explicit stacks, so depth does not use
 * up the call stack.
 */
#include "util/xmlnode.h"

#include <fmt/core.h>

#include <charconv>

#include "platform/system/trace.h"
#include "util/tablehelper.h"

std::shared_ptr<XmlNode> XmlNode::newNode(std::string name) {
  auto node = std::make_shared<XmlNode>();
  node->pName = std::move(name);
  return node;
}

XmlNode::~XmlNode() {
  while (!pChildren.empty()) {
    const auto child = std::move(pChildren.back());
    pChildren.pop_back();
    // The local pointer counts as one, so more means that someone else still holds the child,
    // which then keeps its subtree. Otherwise its children move up into this list, and the child
    // dies with none left to recurse into.
    if (child.use_count() > 1) continue;
    std::ranges::move(child->pChildren, std::back_inserter(pChildren));
    child->pChildren.clear();
  }
}

std::shared_ptr<XmlNode> XmlNode::clone() const {
  // Copying a node copies its pointers to the children, so at first the copy shares them with the
  // original. The loop swaps each for a copy of its own and then visits that one in turn.
  auto root = std::make_shared<XmlNode>(*this);
  for (std::vector<XmlNode*> shallow{root.get()}; !shallow.empty();) {
    XmlNode* node = shallow.back();
    shallow.pop_back();
    for (auto& child : node->pChildren) {
      child = std::make_shared<XmlNode>(*child);
      shallow.push_back(child.get());
    }
  }
  return root;
}

XmlNode* XmlNode::child(std::string_view name) const {
  const auto found = std::ranges::find(pChildren, name, &XmlNode::pName);
  return found == pChildren.end() ? nullptr : found->get();
}

std::vector<XmlNode*> XmlNode::children(std::string_view name) const {
  std::vector<XmlNode*> named;
  for (const auto& node : pChildren) {
    if (node->pName == name) named.push_back(node.get());
  }
  return named;
}

std::vector<XmlNode*> XmlNode::listed(std::string_view list, std::string_view name) const {
  const XmlNode* holder = child(list);
  return holder ? holder->children(name) : std::vector<XmlNode*>{};
}

std::optional<std::string> XmlNode::childValue(std::string_view name) const {
  const XmlNode* node = child(name);
  return node ? node->pValue : std::nullopt;
}

XmlNode& XmlNode::addChild(std::shared_ptr<XmlNode> child) {
  return *pChildren.emplace_back(std::move(child));
}

void XmlNode::removeChild(const XmlNode& child) {
  // Compares addresses, not contents, so an equal twin stays. If the list held the last owner, the
  // caller's reference dangles afterwards.
  std::erase_if(pChildren, [&](const auto& node) { return node.get() == &child; });
}

std::optional<std::string> XmlNode::attribute(std::string_view name) const {
  const auto found = std::ranges::find(pProperties, name, &Property::name);
  return found == pProperties.end() ? std::nullopt : std::optional(found->value);
}

std::string XmlNode::attribute(std::string_view name, std::string_view fallback) const {
  return attribute(name).value_or(std::string(fallback));
}

const std::string& XmlNode::source() const {
  static const std::string kNone;
  return pSource ? *pSource : kNone;
}

void XmlNode::setSource(const std::string& file) {
  // All nodes of the tree share one string rather than each storing the file name.
  const auto shared = std::make_shared<const std::string>(file);
  for (std::vector<XmlNode*> open{this}; !open.empty();) {
    XmlNode* node = open.back();
    open.pop_back();
    node->pSource = shared;
    for (const auto& child : node->pChildren) open.push_back(child.get());
  }
}

std::optional<float> XmlNode::number(std::string_view name) const {
  const auto text = attribute(name);
  if (!text || *text == kNoValue) return std::nullopt;
  const auto value = toNumber(*text);
  if (!value) traceUnreadable(name, "a number");
  return value;
}

float XmlNode::number(std::string_view name, float fallback) const {
  return number(name).value_or(fallback);
}

std::optional<int> XmlNode::integer(std::string_view name) const {
  const auto value = number(name);
  // The cast cuts towards zero: "2.9" gives 2 and "-2.9" gives -2. The value passes through a
  // float, so whole numbers above 16777216 may be rounded.
  return value ? std::optional(static_cast<int>(*value)) : std::nullopt;
}

int XmlNode::integer(std::string_view name, int fallback) const {
  return integer(name).value_or(fallback);
}

// An absent or unreadable attribute compares unequal to 1, so it is false. "1.0" and "+1" are true
// as well; "true" is not, and is traced.
bool XmlNode::flag(std::string_view name) const { return number(name) == 1; }

std::optional<Color> XmlNode::color(std::string_view name) const {
  const auto text = attribute(name);
  if (!text || *text == kNoValue) return std::nullopt;
  const auto value = toColor(*text);
  if (!value) traceUnreadable(name, "a colour");
  return value;
}

std::vector<Color> XmlNode::colorList(std::string_view name) const {
  std::vector<Color> colors;
  // A piece that is no colour is left out.
  if (!readPieces(name, [&](const std::string& piece) {
        const auto color = toColor(piece);
        if (color) colors.push_back(*color);
        return color.has_value();
      }))
    traceUnreadable(name, "a list of colours");
  return colors;
}

std::vector<float> XmlNode::numberList(std::string_view name, float fallback) const {
  std::vector<float> numbers;
  // A piece that is no number keeps its place, so that those after it keep theirs.
  if (!readPieces(name, [&](const std::string& piece) {
        const auto number = toNumber(piece);
        numbers.push_back(number.value_or(fallback));
        return number.has_value();
      }))
    traceUnreadable(name, "a list of numbers");
  return numbers;
}

bool XmlNode::readPieces(std::string_view name,
                         const std::function<bool(const std::string&)>& read) const {
  const auto text = attribute(name);
  if (!text || *text == kNoValue) return true;
  bool readable = true;
  // `read` stands first so that it still runs after an earlier piece has failed. Empty pieces
  // count: "1,,2" gives `numberList` 1, the fallback and 2, and an empty attribute is one empty
  // piece.
  for (const std::string& piece : TableHelper::explode(",", *text))
    readable = read(piece) && readable;
  return readable;
}

Vec2 XmlNode::position() const { return {number("left", 0), number("top", 0)}; }

Vec2 XmlNode::size() const { return {number("width", 0), number("height", 0)}; }

void XmlNode::addProperty(std::string_view name, std::string value) {
  const auto found = std::ranges::find(pProperties, name, &Property::name);
  if (found == pProperties.end()) {
    pProperties.push_back({std::string(name), std::move(value)});
  } else {
    found->value = std::move(value);
    // A changed value may be bad in a new way, so its bit is cleared and it can be traced again.
    const auto place = found - pProperties.begin();
    if (place < kTracedAttributes) pTraced &= ~(std::uint64_t{1} << place);
  }
}

void XmlNode::addProperty(std::string_view name, double value) {
  // Most numbers come from floats, where 0.1 would otherwise be written as 0.10000000149012.
  const bool isFloat = std::abs(value) < 1e7 && static_cast<float>(value) == value;
  // A float 0.1 passed as a double equals its float again and is written as "0.1". The double 0.1
  // does not, and takes the form with 14 digits.
  addProperty(
      name, isFloat ? fmt::format("{}", static_cast<float>(value)) : fmt::format("{:.14g}", value));
}

void XmlNode::removeProperty(std::string_view name) {
  // Removal shifts the later attributes down a place, where the old bits would stand for the wrong
  // ones. All are forgotten, so a bad value may be traced once more.
  if (std::erase_if(pProperties, [&](const Property& property) { return property.name == name; }))
    pTraced = 0;
}

// The third attribute, at place 2, owns the bit with value 4. An absent attribute, or one past the
// last bit, has nowhere to be remembered and gives true each time.
bool XmlNode::firstTrace(std::string_view name) const {
  const auto found = std::ranges::find(pProperties, name, &Property::name);
  const auto place = found - pProperties.begin();
  if (found == pProperties.end() || place >= kTracedAttributes) return true;
  const std::uint64_t bit = std::uint64_t{1} << place;
  if (pTraced & bit) return false;
  pTraced |= bit;
  return true;
}

std::string XmlNode::whereabouts() const {
  const auto id = attribute("id");
  return fmt::format("{}<{}{}>", pSource ? *pSource + ": " : "", pName,
                     id ? " id=\"" + *id + "\"" : "");
}

void XmlNode::traceUnreadable(std::string_view name, std::string_view what) const {
  if (!firstTrace(name)) return;
  traceBadResource("{} has {}=\"{}\", which is not {}", whereabouts(), name, attribute(name, ""),
                   what);
}

void XmlNode::traceOutOfRange(std::string_view name, float least, float most) const {
  if (!firstTrace(name)) return;
  traceBadResource("{} has {}=\"{}\", outside {} to {}", whereabouts(), name, attribute(name, ""),
                   least, most);
}

std::optional<float> toNumber(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  // For a text of blanks alone the search gives npos, and adding 1 wraps to 0. The text becomes
  // empty, and `from_chars` then fails.
  text = text.substr(0, text.find_last_not_of(kBlanks) + 1);
  text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
  // `from_chars` takes a minus but no plus. In "+-5" the plus stays, so that it fails instead of
  // reading as -5.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  float number = 0;
  const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
  // Leftover characters, as in "12px", make the text no number. `from_chars` also accepts "nan",
  // and the negated comparison turns that away, since NaN compares false with everything.
  if (error != std::errc() || end != text.end() || !(std::abs(number) <= 1e9f)) return std::nullopt;
  return number;
}

std::optional<Color> toColor(std::string_view text) {
  std::string digits(text);
  std::erase(digits, '#');
  std::uint32_t rgb = 0;
  const char* end = digits.data() + digits.size();
  // When nothing can be read, `ptr` stays at the start, so comparing it with the end also covers
  // errors. "#ff8000" leaves six digits and gives 0xff8000; the short form "#f80" gives none.
  if (digits.size() != 6 || std::from_chars(digits.data(), end, rgb, 16).ptr != end)
    return std::nullopt;
  return Color::hex(rgb);
}
