#pragma once

#include "core/booksystem/scenegames/framework/roundgame.h"

/// A few objects pop up on spots of the board, stay a while and fly into a row. Markers then show
/// where they stood, all alike, and the child drags each object back onto the marker of its spot.
class MemorizePositions final : public RoundGame {
 public:
  MemorizePositions();

 private:
  struct Item {
    Handle<Piece> piece;
    Handle<Group> reference;
    bool solved = false;
  };

  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;
  void startExposition();
  void expositionComplete();
  void onDrop(Item& item);
  void checkResult();

  std::vector<XmlNode*> pXMLItems;
  std::vector<Vec2> pPositions;
  XmlNode* pReferenceXML = nullptr;
  Vec2 pOrigin;
  Vec2 pStep;

  std::vector<Item> pItems;
  Milliseconds pExpositionTime = 0;
  /// From the build of a round until its objects stand in the row.
  bool pShowing = true;
};
