#pragma once

#include "core/booksystem/scenegames/framework/roundgame.h"

/// Objects stand on their places. A few of them wait at the start, travel one by one to their
/// places and all come back; the child then drags them to their places in the order they went.
class MemorizeSequence final : public RoundGame {
 public:
  MemorizeSequence();

 private:
  struct Traveller {
    Handle<Piece> piece;
    /// From 1, in the order of the sequence.
    int number = 0;
    Vec2 place;
    Vec2 start;
    bool solved = false;
  };

  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;
  void clearRound(Callback done) override;
  void startExposition();
  void expositionComplete();
  void onDrop(Traveller& traveller);
  void onTouchClueButton();
  void checkResult();
  void frontLayerToTop();

  std::vector<XmlNode*> pXMLObjects;
  std::vector<Vec2> pFinalPositions;
  std::vector<Vec2> pInitialPositions;
  Handle<Group> pFrontLayer;

  std::vector<Handle<Group>> pObjects;
  /// In the order of the sequence.
  std::vector<Traveller> pSolutionObjects;
  /// The number of the traveller expected next.
  int pIndex = 1;
  Milliseconds pExpositionTime = 0;
  /// While the drags are closed for the showing.
  bool pPlayingSequence = true;
};
