#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/sound.h"
#include "platform/display/emitter.h"
#include "platform/display/image.h"
#include "platform/display/shape.h"
#include "platform/scene/scene.h"
#include "platform/widgets/scrollview.h"
#include "scenes/puzzlegame/puzzlelevels.h"

class SceneLayer;
class XmlNode;
class ParentalGate;

/// The jigsaw: the pieces lie in a tray along the left edge, and the child drags them onto the
/// outline of the picture, where each locks in its own place. Opened with `PuzzleBoardParams`.
class Puzzle final : public Scene {
 public:
  void create(const SceneParams& params) override;
  void enter() override;
  void exit() override;

  /// Offers another piece count for the same picture, as the restart button does.
  void startGame() { onRestartButton(); }
  /// Saves the finished board among the user's pictures, and says whether that worked.
  void savePuzzle();
  /// Mails the board, once an adult has passed the gate.
  void sendPuzzle();
  /// Glides a loose piece, by its number from 1, back into the tray. A piece that is in the tray
  /// or in its place already stays.
  void returnToScroll(int number);

 private:
  struct Piece {
    Handle<Image> image;
    /// From 1.
    int pId = 0;
    bool pInScroll = true;
    bool pPlaced = false;
    /// The index of the snap point that it holds.
    std::optional<std::size_t> pSnapPoint;
    /// Its box while it is tested against the tray.
    Vec2 pRealSize;
    /// How far the finger has moved along each axis since it came down.
    Vec2 pDirection;
    Vec2 pLastPosition;
    /// From the finger to the piece's centre.
    Vec2 pGrab;
    int pSlot = 0;
    Ticket pTrayTween;
  };

  struct SnapPoint {
    Vec2 position;
    int pId = 0;
  };

  void onRestartButton();
  void onBackButton();
  void onReferenceButton();
  void toggleReference();
  void preparePuzzle(const XmlNode& layout);
  void nextPuzzle();
  void nextPuzzleStep2();
  void addPiece(int number, const std::shared_ptr<Picture>& picture);
  void dealTray();

  void onPiecePress(Piece& piece, const Touch& touch);
  void onPieceMove(Piece& piece, const Touch& touch);
  void onPieceRelease(Piece& piece, const Touch& touch);
  void liftFromTray(Piece& piece, const Touch& touch);
  bool checkSnapPoints(Piece& piece);
  bool checkComplete();
  void returnToScrollStep2(Piece& piece);

  std::vector<Piece*> getSortedScrollItems();
  void sortScrollView();
  bool overlapScrollView(const Piece& piece) const;
  Vec2 slotCentre(int slot) const;
  /// Where the assembled picture lies, in content coordinates.
  Rect pictureOnScreen() const;
  bool inputOpen() const { return !pLocked && !pCompleted; }

  int pLevel = 1;
  PuzzleId pPuzzleId;
  std::vector<std::shared_ptr<Picture>> pPictures;
  std::string pLayoutName;

  /// From the layout's `puzzle` element.
  Rect pPicture;
  PuzzleGrid pGrid{2, 2};
  std::string pOutlineFile;
  Vec2 pOutlineCentre;
  Vec2 pOutlineSize;
  std::vector<Rect> pPieceAreas;
  float pTrayScale = 1;
  float pSlotSize = 100;
  Rect pTrayArea;

  std::vector<Piece> pPieces;
  std::vector<SnapPoint> pSnapPoints;
  bool pReference = false;
  bool pLocked = true;
  /// Set once, by the win, so that no later glide wins again.
  bool pCompleted = false;

  Handle<Group> pBoard;
  Handle<ScrollView> pTray;
  Handle<Rectangle> pTrayExtent;
  Handle<Image> pOutline;
  Handle<Image> pReferencePicture;
  Handle<Emitter> pStars;
  Handle<Group> pReferenceButton;
  Handle<Group> pReferenceOn;
  Handle<Group> pReferenceOff;
  Handle<ParentalGate> pGate;
  SoundHandle pSparkle;
  SoundHandle pSnap;
  Ticket pSaving;
};
