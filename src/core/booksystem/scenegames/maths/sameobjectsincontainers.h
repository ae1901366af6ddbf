#pragma once

#include "core/booksystem/scenegames/framework/roundgame.h"

/// The child fills a container with as many things of each kind as another one shows.
class SameObjectsInContainers final : public RoundGame {
 public:
  SameObjectsInContainers();

 private:
  struct Slot {
    Vec2 position;
    Handle<Piece> copy;
    const XmlNode* kind = nullptr;
  };

  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;
  void addCreator(XmlNode& kind);
  void onDrop(Piece& copy, const XmlNode& kind);
  /// The first free slot, in slot order, or none.
  Slot* findEmptyPos();
  void restack();
  void checkResult();

  std::vector<Vec2> pOriginalPositions;
  std::vector<Slot> pEndPositions;
  /// The slots, with a margin round them.
  Rect pSlotsArea;
  /// Where a drop goes into the container: its slots, and the front wall drawn over them.
  Rect pDestinationArea;
  /// What is drawn in front of the slots.
  Handle<Group> pFrontGroup;
  bool pMustCheck = false;
  /// The kind of each thing shown.
  std::vector<const XmlNode*> pSolution;
};
