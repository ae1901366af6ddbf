#include "core/booksystem/scenegames/framework/dealing.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/system/random.h"
#include "util/tablehelper.h"

namespace {

/// Far beyond any span that a book gives, and safe to draw from.
constexpr double kWidestDraw = 1e6;

}  // namespace

int readClamped(const XmlNode& xml, std::string_view name, int fallback, int least, int most) {
  const auto read = xml.integer(name);
  // When the limits cross, `least` is all there is to be had, and no value is to blame.
  if (read && least <= most && (*read < least || *read > most)) {
    xml.traceOutOfRange(name, static_cast<float>(least), static_cast<float>(most));
  }
  return std::max(std::min(read.value_or(fallback), most), least);
}

Milliseconds readTime(const XmlNode& xml, std::string_view name) {
  return readClamped(xml, name, 0, 0, kLongestShowing);
}

Vec2 readPoint(const XmlNode& xml, std::string_view x, std::string_view y, float fallback) {
  return {xml.number(x, fallback), xml.number(y, fallback)};
}

std::vector<Vec2> readPositions(const XmlNode& xml, std::string_view list, std::string_view x,
                                std::string_view y) {
  std::vector<Vec2> positions;
  for (const XmlNode* position : xml.listed(list, "position"))
    positions.push_back(readPoint(*position, x, y));
  return positions;
}

void checkNumbers(const XmlNode& xml) {
  struct Kinds {
    int numbers = 0;
    int texts = 0;
    bool lists = false;
  };
  // Views into the tree, which stays as it is meanwhile.
  std::map<std::pair<std::string_view, std::string_view>, Kinds> kinds;
  std::vector<const XmlNode*> elements;
  for (std::vector<const XmlNode*> open{&xml}; !open.empty();) {
    const XmlNode* element = open.back();
    open.pop_back();
    elements.push_back(element);
    for (const auto& child : element->children()) open.push_back(child.get());
    for (const auto& [name, value] : element->properties()) {
      // An id is a name, even one made of digits.
      if (name == "id" || value == XmlNode::kNoValue) continue;
      const bool list =
          value.find(',') != std::string::npos &&
          std::ranges::all_of(TableHelper::explode(",", value),
                              [](const std::string& piece) { return toNumber(piece).has_value(); });
      Kinds& kind = kinds[{element->name(), name}];
      if (list || toNumber(value)) {
        ++kind.numbers;
        kind.lists = kind.lists || list;
      } else {
        ++kind.texts;
      }
    }
  }
  for (const XmlNode* element : elements) {
    for (const auto& property : element->properties()) {
      const auto found = kinds.find({element->name(), property.name});
      // A text beside as many numbers is the more likely to be a number spoilt.
      if (found == kinds.end() || found->second.numbers < found->second.texts) continue;
      found->second.lists ? void(element->numberList(property.name))
                          : void(element->number(property.name));
    }
  }
}

std::vector<int> shuffledNumbers(int least, int most, std::optional<int> except) {
  std::vector<int> numbers;
  for (int number = least; number <= most; ++number) {
    if (number != except) numbers.push_back(number);
  }
  return th->unsortTable(std::move(numbers));
}

int drawUpTo(double span) {
  // Also a span that is not a number draws from 1.
  if (!(span > 1)) return gRandom->upTo(1);
  return gRandom->upTo(static_cast<int>(std::min(span, kWidestDraw)));
}

double drawAbove(double least, double most) { return least + drawUpTo(most - least); }

Vec2 gridPlace(int index, int perRow, Vec2 step) {
  return {static_cast<float>(index % perRow) * step.x, static_cast<float>(index / perRow) * step.y};
}

Vec2 rowPlace(int index, int count, Vec2 step) {
  return step * (static_cast<float>(2 * index - count + 1) / 2);
}

Group& addCentredGroup(Group& parent, Vec2 position) {
  auto& group = parent.add<Group>();
  group.contentAnchored = true;
  group.setPosition(position);
  return group;
}

void scaleToFit(DisplayObject& object, Vec2 size) {
  const Vec2 own = object.size();
  if (own.x > 0 && own.y > 0) object.setScale(std::min(size.x / own.x, size.y / own.y));
}
