#include "core/booksystem/scenegames/framework/dealing.h"

#include "util/tablehelper.h"

int readClamped(const XmlNode& xml, std::string_view name, int fallback, int least, int most) {
  return std::max(std::min(xml.integer(name, fallback), most), least);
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

std::vector<int> shuffledNumbers(int least, int most, std::optional<int> except) {
  std::vector<int> numbers;
  for (int number = least; number <= most; ++number) {
    if (number != except) numbers.push_back(number);
  }
  return th->unsortTable(std::move(numbers));
}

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
