#pragma once

#include "core/booksystem/scenegames/framework/roundgame.h"

class SimpleTextItem;

/// A shopping list is shown for a while; then the child fills the basket from the shelf by
/// memory, and the notebook counts what went in.
class ShopList final : public RoundGame {
 public:
  ShopList();

 private:
  struct Entry {
    Group* group = nullptr;
    SimpleTextItem* number = nullptr;
    int count = 0;
  };

  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;

  /// A block of pictures with their numbers, laid out as the notebook lays them.
  std::vector<Entry> addEntries(Group& parent, const std::vector<std::size_t>& objects,
                                const std::vector<int>& numbers) const;
  Group& addMark(Group& parent, const char* name) const;
  void buy(Piece& copy, std::size_t object);
  void checkResult();

  std::vector<XmlNode*> pXMLObjects;
  std::vector<Vec2> pPositions;
  XmlNode* pNotebook = nullptr;
  Group* pBasket = nullptr;
  std::vector<Entry> pTotalList;
  Group* pOK = nullptr;
  Group* pKO = nullptr;
  /// The list as it is shown at the start of a round.
  Handle<Group> pUserList;
  /// The round's list: which object, and how many.
  std::vector<std::pair<std::size_t, int>> pSolution;
};
