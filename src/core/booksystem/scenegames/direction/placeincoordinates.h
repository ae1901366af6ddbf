#pragma once

#include <memory>
#include <variant>

#include "core/booksystem/scenegames/framework/places.h"
#include "core/booksystem/scenegames/framework/roundgame.h"

/// The child lays each object on the cell whose column and row are written under it.
class PlaceInCoordinates final : public RoundGame {
 public:
  PlaceInCoordinates();

 private:
  static constexpr float kReach = 150;

  /// What a column or a row is called: a letter or a digit, or a colour.
  using Name = std::variant<std::string, Color>;

  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;
  void chooseNames(const XmlNode& puzzle);
  Group& createBoard();
  void createObject(const XmlNode& kind, Vec2 home, std::size_t cell, float scale);
  /// A name as a text at one point, or as a disc of that radius at another.
  void addName(Group& parent, const Name& name, XmlNode& font, Vec2 textAt, float radius,
               Vec2 discAt) const;
  void checkResult();

  XmlNode* pBoardXML = nullptr;
  /// The style of the names on the board, and of those under the objects.
  std::shared_ptr<XmlNode> pFont;
  std::shared_ptr<XmlNode> pSmallFont;
  std::vector<Color> pColors;
  std::vector<Vec2> pOriginalPositions;
  std::vector<Name> pColumns;
  std::vector<Name> pRows;
  /// Row by row.
  Places pBoxes{kReach};
};
