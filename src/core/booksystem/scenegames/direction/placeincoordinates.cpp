/*
 * Deals a board whose columns and rows are named by letters and digits or by colours, and objects
 * that carry the names of the cell they belong to. The names are chosen first, the board is built
 * and scaled from them, and its cells become the places in pBoxes where objects can be laid. Cells
 * are numbered row by row throughout, which links an object's label to its place. The check button
 * compares the placing with the answer and passes on the occupied cells.
 */
#include "core/booksystem/scenegames/direction/placeincoordinates.h"

#include "platform/display/image.h"
#include "platform/display/shape.h"

namespace {

constexpr int kMostColumns = 13;
// Row names are single characters counted up from '1', so 9 is the last that still gives a digit.
constexpr int kMostRows = 9;
constexpr float kFontSize = 40;

/// The style of a text in the board's font and colour, in a box as wide as what it says.
std::shared_ptr<XmlNode> textStyle(const XmlNode& board, float size) {
  auto style = XmlNode::newNode("text");
  style->addProperty("font", board.attribute("font", ""));
  style->addProperty("fontsize", size);
  style->addProperty("color", board.attribute("fontcolor", "#000000"));
  style->addProperty("width", 0);
  return style;
}

}  // namespace

PlaceInCoordinates::PlaceInCoordinates()
    : RoundGame({.start = Start::Chooser,
                 .area = kSmallArea,
                 .needs = {"initialpositions/position", "objects/item", "board", "checkbutton"},
                 .puzzles = PuzzleOrder::AsItemSays,
                 .report = RoundReport::BareExceptLast}) {}

void PlaceInCoordinates::buildGame(const XmlNode& item) {
  pOriginalPositions = readPositions(item, "initialpositions");
  pBoardXML = item.child("board");
  pFont = textStyle(*pBoardXML, pBoardXML->number("fontsize", kFontSize));
  pColors = pBoardXML->colorList("colors");
  addCheckButton(CheckButton::Push, [this] { checkResult(); });
}

void PlaceInCoordinates::dealRound(const XmlNode& puzzle) {
  // The order matters: createBoard() takes its size from the names, and the cells drawn below come
  // from the places it fills.
  chooseNames(puzzle);
  const float scale = createBoard().xScale;
  pSmallFont = textStyle(*pBoardXML, pFont->number("fontsize", kFontSize) * scale * 0.7f);
  auto kinds = pItemXML->listed("objects", "item");
  const auto cells = th->unsortedTable(static_cast<int>(pBoxes.positions().size()));
  // The upper bound keeps the loop below within all three lists: 6 kinds, 9 cells and 5 start
  // positions allow 5 objects at most.
  kinds.resize(readClamped(
      puzzle, "numobjects", 5, 1,
      static_cast<int>(std::min({kinds.size(), cells.size(), pOriginalPositions.size()}))));
  // Shuffling follows the cut, so the kinds listed first are the ones in play and just their start
  // positions and cells vary.
  kinds = th->unsortTable(kinds);
  for (std::size_t i = 0; i < kinds.size(); ++i)
    createObject(*kinds[i], pOriginalPositions[i], cells[i], scale);
}

/// With too few colours for its board, a puzzle gets letters and digits.
void PlaceInCoordinates::chooseNames(const XmlNode& puzzle) {
  const int columns = readClamped(puzzle, "columns", 3, 1, kMostColumns);
  const int rows = readClamped(puzzle, "rows", 3, 1, kMostRows);
  // Columns and rows draw from one deck, so a board of 3 by 3 needs 6 colours to name them all
  // without using one twice.
  const bool inColor =
      puzzle.attribute("type") == "colors" && std::ssize(pColors) >= columns + rows;
  Deck colors(th->unsortTable(pColors));
  const auto names = [&](int count, char first) {
    std::vector<Name> made;
    for (int i = 0; i < count; ++i)
      made.push_back(inColor ? Name(colors.next()) : std::string(1, first + i));
    return made;
  };
  pColumns = names(columns, 'A');
  pRows = names(rows, '1');
}

Group& PlaceInCoordinates::createBoard() {
  Group& board = addCentredGroup(round(), pBoardXML->position());
  const Vec2 cell = readPoint(*pBoardXML, "width", "height", 100);
  const Vec2 radius = cell / 2 * 0.65f;
  const float fontSize = pFont->number("fontsize", kFontSize);
  const int columns = static_cast<int>(pColumns.size());
  for (int i = 0; i < columns; ++i) {
    // Cells are placed by their middles, so half a cell up from the first row is the board's top
    // edge. The names stand just outside it, and those of the rows likewise on the left.
    const Vec2 edge{cell.x * static_cast<float>(i), -cell.y / 2};
    addName(board, pColumns[i], *pFont, edge - Vec2{0, fontSize / 2}, radius.x,
            edge + Vec2{0, 0.3f * radius.x});
  }
  for (int i = 0; i < std::ssize(pRows); ++i) {
    const Vec2 edge{-cell.x / 2, cell.y * static_cast<float>(i)};
    addName(board, pRows[i], *pFont, edge - Vec2{fontSize / 3, 0}, radius.y,
            edge + Vec2{0.3f * radius.y, 0});
  }
  const int cells = columns * static_cast<int>(pRows.size());
  for (int i = 0; i < cells; ++i)
    board.add<Image>(fileOf(*pBoardXML), cell, gridPlace(i, columns, cell));
  scaleToFit(board, readPoint(*pBoardXML, "maxwidth", "maxheight", 100));

  // Taken after scaling, so that the places match the cells as they are seen. They are turned into
  // the round's coordinates, in which the objects' home positions are given too.
  const Transform toRound = board.toParent();
  pBoxes.clear();
  for (int i = 0; i < cells; ++i) pBoxes.add(toRound(gridPlace(i, columns, cell)));
  return board;
}

void PlaceInCoordinates::createObject(const XmlNode& kind, Vec2 home, std::size_t cell,
                                      float scale) {
  Piece& object = addPiece(home);
  const Image& picture = object.pDisplayGroup.add<Image>(fileOf(kind), kind.size() * scale);
  auto& coordinates = object.pDisplayGroup.add<Group>();
  coordinates.y = picture.height / 2 + 12;
  // The remainder gives the column and the quotient the row: with 4 columns, cell 6 is column
  // index 2 and row index 1, written as C and 2.
  addName(coordinates, pColumns[cell % pColumns.size()], *pSmallFont, {-15, 0}, 18, {-20, 0});
  addName(coordinates, pRows[cell / pColumns.size()], *pSmallFont, {15, 0}, 18, {20, 0});
  // The label hides while the object lies on a place and returns when it leaves. The callbacks
  // refer to a group inside the object's own, so they rely on that group staying there.
  const auto onPlaced = [this, &coordinates] {
    playSound("snap");
    coordinates.visible = false;
  };
  pBoxes.enlist(object, {.ownPlace = cell, .onPlaced = onPlaced, .onLeft = [&coordinates] {
                           coordinates.visible = true;
                         }});
}

void PlaceInCoordinates::addName(Group& parent, const Name& name, XmlNode& font, Vec2 textAt,
                                 float radius, Vec2 discAt) const {
  if (const auto* color = std::get_if<Color>(&name)) {
    parent.add<Circle>(discAt, radius, *color);
  } else {
    addLabel(parent, font, std::get<std::string>(name), textAt);
  }
}

void PlaceInCoordinates::checkResult() {
  const bool solved = pBoxes.check();
  // Collects the occupied cells whether or not the right object lies there; solved alone tells if
  // the answer is right.
  std::vector<Vec2> taken;
  for (std::size_t i = 0; i < pBoxes.positions().size(); ++i) {
    if (pBoxes.holder(i)) taken.push_back(pBoxes.positions()[i]);
  }
  judge(solved, taken);
}
