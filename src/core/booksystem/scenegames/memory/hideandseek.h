#pragma once

#include "core/booksystem/scenegames/framework/roundgame.h"

/// Something slips into one of several hiding places, which gather in the middle and spread out
/// to new spots; the child taps the one that holds it. A wrong tap shows where it was, and the
/// round is played again with the next puzzle.
class HideAndSeek final : public RoundGame {
 public:
  HideAndSeek();

 private:
  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;
  void startExposition(Milliseconds exposition, Vec2 hidingSpot);
  void expositionComplete();
  void onTapItem(std::size_t place);
  /// Fades the round out at the end of the pause that follows an answer.
  void fadeOutBeforeTheNext();

  std::vector<XmlNode*> pXMLItems;
  std::vector<XmlNode*> pXMLHidingPlaces;
  std::vector<Vec2> pPositions;
  Vec2 pOrigin;
  /// The first holds the thing.
  std::vector<Group*> pHidingPlaces;
  Group* pItem = nullptr;
  /// Taps are closed.
  bool pShowing = true;
};
