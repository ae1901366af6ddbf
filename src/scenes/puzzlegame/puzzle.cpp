/*
 * Runs the jigsaw board: pieces are dealt into a scrolling tray, dragged onto the board and caught
 * by snap points until each lies on its own. create reads the layout, and enter deals through
 * nextPuzzle, nextPuzzleStep2, addPiece and dealTray. After that the touch handlers move a piece
 * between tray and board, with pInScroll, pPlaced and pSnapPoint telling where it is. Snap points,
 * the tray's area and loose pieces share the board's coordinates, while pieces in the tray use
 * those of its content. The handlers hold references into pPieces, so that vector must not grow
 * once they are wired.
 */
#include "scenes/puzzlegame/puzzle.h"

#include <algorithm>
#include <cmath>

#include "core/booksystem/config.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/scenelayer.h"
#include "core/booksystem/soundhandlers.h"
#include "core/booksystem/soundmanager.h"
#include "core/buttons.h"
#include "core/designarea.h"
#include "core/navigation.h"
#include "platform/audio/audio.h"
#include "platform/display/stage.h"
#include "platform/input/touchtracker.h"
#include "platform/render/screen.h"
#include "scenes/genericpopup.h"
#include "scenes/lib/outside.h"
#include "scenes/lib/parentalgate.h"
#include "scenes/slots.h"
#include "util/analyticsmanager.h"
#include "util/localize.h"
#include "util/tablehelper.h"
#include "util/xmlparser.h"

namespace {

const Path kFolder = "resource/puzzlegame/";
constexpr char kTune[] = "maintheme";
constexpr char kFadeTag[] = "jigsawpuzzle";
constexpr char kGlideTag[] = "jigsawpuzzletranslation";
constexpr Milliseconds kFadeTime = 300;
constexpr Milliseconds kGlideTime = 300;
constexpr Milliseconds kTrayTime = 400;
constexpr Milliseconds kReferenceTime = 300;
constexpr Milliseconds kReferenceBuildTime = 400;
constexpr float kReferenceAlpha = 0.4f;
constexpr float kOutlineAlpha = 0.5f;
/// How far a finger moves on a piece in the tray before it either scrolls or lifts the piece.
constexpr float kDragThreshold = 7;
/// Sideways movement beyond this share of the upright one lifts a piece out of the tray.
constexpr float kSidewaysShare = 0.5f;
constexpr float kTrayPadding = 20;
constexpr char kShareFile[] = "tosend.png";

// At 1 the formula alone would give 1 - 1/1024, so the end is returned outright and the piece
// lands exactly.
float easeOutExpo(float p) { return p >= 1 ? 1 : 1 - std::exp2(-10 * p); }

std::string trayTag(int slot) { return "transitionpiece" + std::to_string(slot); }

// Keeps what lies between the scheme and the first slash after it. A site without a scheme is read
// from its start, and one without a slash is kept to its end.
std::string domainOf(const std::string& site) {
  const std::size_t scheme = site.find("://");
  std::string domain = scheme == std::string::npos ? site : site.substr(scheme + 3);
  return domain.substr(0, domain.find('/'));
}

}  // namespace

void Puzzle::create(const SceneParams& params) {
  useConfiguredLanguage();
  pSparkle = loadSound(kFolder + "sound/sparkle.mp3");
  pSnap = loadSound(kFolder + "sound/snap.mp3");
  // A copy of the parameters, so the pictures can be moved out of it.
  auto board = params.as<PuzzleBoardParams>();
  pPictures = std::move(board.pieces);
  pLayoutName = board.layout;
  pPuzzleId = board.puzzleId;
  // A layout name that belongs to no level counts as level 1.
  pLevel = levelOfLayout(pLayoutName).value_or(1);

  SceneLayer* layer = loadLayout(pDisplayGroup, kFolder + "puzzle/puzzlescreen.xml");
  if (!layer) return trace("Error: Scene XML file doesn't exist");
  Group& boardGroup = pDisplayGroup.add<Group>();
  boardGroup.setPosition(designOrigin());
  pBoard = boardGroup;
  // Without a readable layout pPieceAreas stays empty, and nextPuzzleStep2 then deals no pieces.
  if (const auto root = XmlParser::loadElement(kFolder + "layouts/" + pLayoutName, "layout"))
    preparePuzzle(*root);

  layer->onButton("puzzlebutton", [this] { onBackButton(); });
  layer->onButton("restartbutton", [this] { onRestartButton(); });
  Group& reference = layer->pDisplayGroup.add<Group>();
  // Read before the loop moves this face into the group and sets its position to zero.
  reference.setPosition(layer->group("referencebutton").position());
  // Both faces share one group and one spot, so a press acts on either, while toggleReference
  // shows one of them at a time.
  for (const char* face : {"referencebutton", "referencebutton_sel"}) {
    Group& button = layer->group(face);
    reference.insert(button);
    button.setPosition({});
  }
  pReferenceButton = reference;
  pReferenceOff = layer->group("referencebutton");
  pReferenceOn = layer->group("referencebutton_sel");
  addPressFeedback(pScope, reference, [this] { onReferenceButton(); });
  // Only sets the faces here, as the reference picture is not built before nextPuzzleStep2.
  toggleReference();

  pStars = pBoard->add<Emitter>(kFolder + "puzzle/stars.json");
  // One emitter serves every piece that is placed, so it has to outlive each burst.
  pStars->removeWhenFinished = false;
  pStars->stop();
  playMainMusic(kTune);
  if (gAnalytics) {
    const std::string id =
        pPuzzleId.isCustom() ? std::string("custom") : std::to_string(pPuzzleId.index);
    gAnalytics->logEvent("start_puzzle", {{"puzzleId", id}, {"level", std::to_string(pLevel)}});
  }
}

void Puzzle::enter() { nextPuzzle(); }

void Puzzle::exit() {
  gTweens->cancelTagged(kFadeTag);
  gTweens->cancelTagged(kGlideTag);
  // Tray tweens are tagged by slot and not with the two tags above, so each is cancelled through
  // its piece.
  for (Piece& piece : pPieces) piece.pTrayTween.cancel();
}

void Puzzle::preparePuzzle(const XmlNode& layout) {
  const XmlNode* puzzle = layout.child("puzzle");
  if (!puzzle) return;
  pPicture = Rect::around(puzzle->position(), puzzle->size());
  pGrid = {puzzle->integer("columns", 2), puzzle->integer("rows", 2)};
  pTrayScale = puzzle->number("initscale", 1);
  // At least 1, so that the slots of the tray cannot fall together or run backwards.
  pSlotSize = std::max(puzzle->number("piecewidth", 100), 1.f);
  if (const XmlNode* outline = puzzle->child("outlines")) {
    pOutlineFile = outline->value().value_or(outline->childValue("file").value_or(""));
    pOutlineCentre = outline->position();
    pOutlineSize = outline->size();
  }
  for (const XmlNode* item : puzzle->listed("pieces", "item"))
    pPieceAreas.push_back(Rect::around(item->position(), item->size()));
  // Piece 1 belongs to the last item of the layout: with six items, item 6 ends up at index 0,
  // where addPiece looks for number 1.
  std::ranges::reverse(pPieceAreas);

  const XmlNode* box = layout.child("piecesbox");
  const Rect visible = visibleArea();
  const Vec2 origin = designOrigin();
  // Taken relative to the design origin, where the board stands: with the origin at 100 and the
  // visible left edge at 0, the tray starts at -100. It is as high as the whole content area.
  pTrayArea = Rect::at({visible.left - origin.x, gStage->contentArea().top - origin.y},
                       {(box ? box->number("width", 1) : 1) - 1, gStage->contentArea().height()});
}

// The fades take the same time, so the first piece with an image alone carries the callback and
// the board is rebuilt once. If no piece has an image, the rebuilding starts at once.
void Puzzle::nextPuzzle() {
  if (pPieces.empty()) return nextPuzzleStep2();
  // A board that is dealt again fades its pieces first.
  bool first = true;
  for (Piece& piece : pPieces) {
    if (!piece.image) continue;
    pScope.tween(*piece.image,
                 {.alpha = 0,
                  .time = kFadeTime,
                  .tag = kFadeTag,
                  .onComplete = first ? Callback([this] { nextPuzzleStep2(); }) : Callback()});
    first = false;
  }
  if (first) nextPuzzleStep2();
}

void Puzzle::nextPuzzleStep2() {
  if (!pBoard) return;
  // Tweens and images are reached through the pieces, so they have to go before the vector is
  // emptied.
  for (Piece& piece : pPieces) {
    piece.pTrayTween.cancel();
    if (piece.image) piece.image->remove();
  }
  pPieces.clear();
  pSnapPoints.clear();
  for (Handle<Image>* old : {&pReferencePicture, &pOutline})
    if (*old) (*old)->remove();
  if (pTray) pTray->destroy();

  Image& outline =
      pBoard->add<Image>(kFolder + "layouts/" + pOutlineFile, pOutlineSize, pOutlineCentre);
  outline.alpha = kOutlineAlpha;
  pOutline = outline;
  const Path picture = pictureOf(pPuzzleId);
  // A bundled picture is stretched to the size of the outline. A custom one keeps its proportions
  // and is scaled by its width: 2000 wide on an outline of 1000 gives 0.5. A width of 0 is left
  // unscaled, as it cannot be divided by.
  Image& reference = pPuzzleId.isCustom() ? pBoard->add<Image>(picture)
                                          : pBoard->add<Image>(picture, pOutlineSize);
  if (pPuzzleId.isCustom() && reference.width > 0)
    reference.setScale(pOutlineSize.x / reference.width);
  reference.setPosition(pOutlineCentre);
  reference.alpha = 0;
  // A board dealt again while the reference is switched on fades it in; otherwise it stays
  // invisible until toggleReference.
  if (pReference) pScope.tween(reference, {.alpha = kReferenceAlpha, .time = kReferenceBuildTime});
  pReferencePicture = reference;
  outline.toFront();

  ScrollView& tray = pBoard->attach<ScrollView>(ScrollViewOptions{
      .area = pTrayArea, .paddingBefore = kTrayPadding, .paddingAfter = kTrayPadding});
  pTray = tray;
  // Never seen: sortScrollView stretches it to the length that the pieces in the tray take up.
  pTrayExtent = tray.content().add<Rectangle>(Rect::at({}, {pTrayArea.width(), 1}));
  pTrayExtent->visible = false;

  // Pictures or areas beyond the shorter list are left out, which keeps both lookups by number in
  // range.
  const int count = static_cast<int>(std::min(pPictures.size(), pPieceAreas.size()));
  for (int number = 1; number <= count; ++number) addPiece(number, pPictures[number - 1]);
  dealTray();
  // checkComplete locks a finished board; a new deal opens it again.
  pLocked = false;
}

// Numbers count from 1. The mask gives the piece its outline and is found by grid and number:
// piece 4 of three columns and two rows uses masks/3x2/mask4.png.
void Puzzle::addPiece(int number, const std::shared_ptr<Picture>& picture) {
  const Rect area = pPieceAreas[number - 1];
  Image& image = pTray->content().add<Image>(picture, area.size());
  image.setMask(
      fmt::format("{}masks/{}x{}/mask{}.png", kFolder.name, pGrid.columns, pGrid.rows, number));
  image.setScale(pTrayScale);
  Piece& piece = pPieces.emplace_back();
  piece.image = image;
  piece.pId = number;
  piece.pRealSize = {area.width() / static_cast<float>(pGrid.columns),
                     area.height() / static_cast<float>(pGrid.rows)};
  // The layout gives areas relative to the picture's corner, so the corner is added to get the
  // board's coordinates.
  pSnapPoints.push_back({area.center() + pPicture.topLeft(), number});
}

void Puzzle::dealTray() {
  if (pPieces.empty()) return;
  // Never in number order.
  const std::vector<int> order = TableHelper::unsortedTable(static_cast<int>(pPieces.size()));
  // The order holds indices into pPieces, while slots count from 1, as slotCentre expects.
  for (std::size_t slot = 0; slot < order.size(); ++slot) {
    Piece& piece = pPieces[order[slot]];
    piece.pSlot = static_cast<int>(slot) + 1;
    piece.image->setPosition(slotCentre(piece.pSlot));
  }
  // Touches are wired once the vector of pieces no longer moves.
  for (Piece& piece : pPieces) {
    Image& image = *piece.image;
    trackTouches(
        pScope, image,
        {.accepts = [this, &piece](const Touch&) { return inputOpen() && !piece.pPlaced; },
         .onPress = [this, &piece](const Touch& touch) { onPiecePress(piece, touch); },
         .onMove = [this, &piece](const Touch& touch) { onPieceMove(piece, touch); },
         .onRelease = [this, &piece](const Touch& touch) { onPieceRelease(piece, touch); }});
    // Pieces never turn.
    pScope.listen(image.taps(), [](const Tap&) { return true; });
  }
  sortScrollView();
}

void Puzzle::onPiecePress(Piece& piece, const Touch& touch) {
  // A piece caught in mid-glide must stop, or the tween would pull it from under the finger.
  piece.image->cancelTweens();
  piece.pTrayTween.cancel();
  // From the finger to the piece, so that the piece keeps its place under the finger while it is
  // dragged.
  piece.pGrab = piece.image->contentPosition() - touch.position;
  piece.pDirection = {};
  piece.pLastPosition = touch.position;
  // Lifting the piece frees its snap point for the others.
  piece.pSnapPoint.reset();
  piece.image->toFront();
}

void Puzzle::onPieceMove(Piece& piece, const Touch& touch) {
  if (!inputOpen() || piece.pPlaced) return;
  if (piece.pInScroll) {
    // Adds up the way travelled on each axis, whatever its direction, so moving to and fro counts
    // too.
    piece.pDirection += {std::abs(touch.position.x - piece.pLastPosition.x),
                         std::abs(touch.position.y - piece.pLastPosition.y)};
    piece.pLastPosition = touch.position;
    const Vec2 moved = piece.pDirection;
    if (std::hypot(moved.x, moved.y) < kDragThreshold) return;
    // A way of 6 across and 4 down is 7.2 long with a share of 1.5, and lifts the piece; 2 across
    // and 8 down gives 0.25, and the tray scrolls instead. The test for 0 comes first to keep the
    // division possible.
    const bool sideways = moved.y == 0 || moved.x / moved.y > kSidewaysShare;
    return sideways ? liftFromTray(piece, touch) : pTray->takeFocus(touch);
  }
  piece.image->setPosition(pBoard->contentToLocal(touch.position + piece.pGrab));
  // Once the piece has left the tray's area, the others close the gap. Until then the gap stays
  // open for it.
  if (!overlapScrollView(piece)) sortScrollView();
}

void Puzzle::liftFromTray(Piece& piece, const Touch& touch) {
  Image& image = *piece.image;
  // Read before the piece changes its parent, so that it can be put back at the same place on the
  // screen.
  const Vec2 onScreen = image.contentPosition();
  piece.pInScroll = false;
  piece.pTrayTween.cancel();
  pBoard->insert(image);
  image.setPosition(pBoard->contentToLocal(onScreen));
  // Pieces are shown at pTrayScale in the tray and at full size on the board.
  image.setScale(1);
  piece.pGrab = image.contentPosition() - touch.position;
}

void Puzzle::onPieceRelease(Piece& piece, const Touch& touch) {
  if (piece.pInScroll || piece.pPlaced) return;
  // A touch that the system takes away is no drop: the piece does not snap, but it does not stay
  // hanging over the tray either.
  const bool dropped = touch.phase == TouchPhase::Ended;
  // A piece that finds no free snap point goes on to the next test: over the tray it returns
  // there, elsewhere on the board it lies where it was dropped.
  if (dropped && inputOpen() && checkSnapPoints(piece)) return;
  if (overlapScrollView(piece)) returnToScrollStep2(piece);
}

// Catches the piece at the first snap point, in list order, that is nearer than half the height of
// the piece's own area: with a height of 200, a distance of 99 is caught and 100 is not. A wrong
// point holds the piece as well, but leaves it movable. Returns true when the piece was caught.
bool Puzzle::checkSnapPoints(Piece& piece) {
  const float reach = pPieceAreas[piece.pId - 1].height() / 2;
  const Vec2 centre = piece.image->position();
  const auto candidate = std::ranges::find_if(pSnapPoints, [&](const SnapPoint& point) {
    return distance(point.position, centre) < reach;
  });
  if (candidate == pSnapPoints.end()) return false;
  const auto index = static_cast<std::size_t>(candidate - pSnapPoints.begin());
  // One point holds one piece, so a second piece dropped there is refused.
  const bool held = std::ranges::any_of(
      pPieces, [&](const Piece& other) { return &other != &piece && other.pSnapPoint == index; });
  if (held) return false;

  // Set before the glide begins, so the point counts as taken while the piece is still on its way.
  piece.pSnapPoint = index;
  pScope.tween(*piece.image, {.position = candidate->position,
                              .time = kGlideTime,
                              .easing = easeOutExpo,
                              .tag = kGlideTag,
                              .onComplete = [this] { checkComplete(); }});
  if (candidate->pId != piece.pId) {
    gAudio->play(pSnap);
    return true;
  }
  // From here on the piece accepts no touch.
  piece.pPlaced = true;
  // Loose pieces are raised so that one already placed cannot cover them.
  for (Piece& other : pPieces)
    if (!other.pPlaced) other.image->toFront();
  pStars->setPosition(candidate->position);
  pStars->toFront();
  pStars->start();
  gAudio->play(pSparkle);
  return true;
}

bool Puzzle::checkComplete() {
  // pPlaced is set when a glide starts, so two glides may both end with all pieces placed. The
  // first one finishes the game and the second stops here.
  if (pCompleted) return true;
  if (!std::ranges::all_of(pPieces, &Piece::pPlaced)) return false;
  pCompleted = true;
  pLocked = true;
  // A lower level does not replace a better one: with 2 recorded, finishing level 1 changes
  // nothing.
  if (gPuzzlesData->getPuzzleLevel(pPuzzleId).value_or(0) < pLevel)
    gPuzzlesData->completePuzzle(pPuzzleId, pLevel);
  // Recorded first, so that the celebration finds the game won and offers only to play again.
  gProgressManager->completeGame(gProgressManager->pCurrentUser.id, kJigsawBook,
                                 sceneOfSlot(kJigsawSlot), 1);
  gScenes->showOverlay(scenes::kGameCompleted, fade(200),
                       CelebrationParams{.startGame = [this](std::optional<int>) { startGame(); },
                                         .data = {.hasLevels = false},
                                         .music = kTune});
  return true;
}

// Glides a loose piece to the middle of the tray before it joins the others. A number that is
// unknown, already in the tray or placed does nothing.
void Puzzle::returnToScroll(int number) {
  const auto found = std::ranges::find(pPieces, number, &Piece::pId);
  if (found == pPieces.end() || found->pInScroll || found->pPlaced || !pTray) return;
  Piece& piece = *found;
  piece.pSnapPoint.reset();
  const Vec2 tray = pTrayArea.center();
  pScope.tween(*piece.image, {.position = tray,
                              .time = kGlideTime,
                              .tag = kGlideTag,
                              .onComplete = [this, &piece] { returnToScrollStep2(piece); }});
}

void Puzzle::returnToScrollStep2(Piece& piece) {
  Image& image = *piece.image;
  // As in liftFromTray, the place on the screen is read first and converted into the new parent's
  // coordinates.
  const Vec2 onScreen = image.contentPosition();
  pTray->content().insert(image);
  image.setPosition(pTray->content().contentToLocal(onScreen));
  // sortScrollView passes over pieces whose tween is running, so these are stopped to let each one
  // head for its new slot.
  for (Piece& each : pPieces) each.pTrayTween.cancel();
  piece.pInScroll = true;
  sortScrollView();
}

// The order follows the pieces' present heights, so a piece dropped between two others gets the
// slot between them. The pointers lead into pPieces and hold until that vector changes.
std::vector<Puzzle::Piece*> Puzzle::getSortedScrollItems() {
  std::vector<Piece*> inTray;
  for (Piece& piece : pPieces)
    if (piece.pInScroll) inTray.push_back(&piece);
  std::ranges::stable_sort(inTray, {}, [](const Piece* piece) { return piece->image->y; });
  return inTray;
}

void Puzzle::sortScrollView() {
  if (!pTray) return;
  const std::vector<Piece*> inTray = getSortedScrollItems();
  for (std::size_t index = 0; index < inTray.size(); ++index) {
    Piece& piece = *inTray[index];
    piece.pSlot = static_cast<int>(index) + 1;
    // Moves of a dragged piece call this again and again; a tween under way is not started afresh
    // each time.
    if (piece.pTrayTween.active()) continue;
    piece.pTrayTween = pScope.tween(*piece.image, {.position = slotCentre(piece.pSlot),
                                                   .scale = pTrayScale,
                                                   .time = kTrayTime,
                                                   .easing = easeOutQuad,
                                                   .tag = trayTag(piece.pSlot)});
  }
  const auto count = static_cast<float>(inTray.size());
  // Half a slot is left after the last piece: three pieces with slots of 100 give a height of 350.
  // The middle at 175 then puts the upper edge at 0.
  pTrayExtent->height = count * pSlotSize + pSlotSize / 2;
  pTrayExtent->y = pTrayExtent->height / 2;
  pTrayExtent->x = pTrayArea.width() / 2;
  const float lastSlot = (count - 1) * pSlotSize + pSlotSize / 2;
  float offset = pTray->position();
  // Brings the tray back when it was scrolled past its last piece: with three slots of 100 that
  // piece is at 250, so an offset of -300 becomes -50.
  if (offset < -lastSlot) offset = -lastSlot + 2 * pSlotSize;
  pTray->scrollTo(offset);
}

// Needs a piece that is a child of the board, since its position is compared with the tray's area.
// Two spans overlap when either starts inside the other, and touching edges count: 90 to 110
// overlaps 0 to 100. Both axes have to overlap.
bool Puzzle::overlapScrollView(const Piece& piece) const {
  const Rect box = Rect::around(piece.image->position(), piece.pRealSize);
  const auto overlaps = [](float low, float high, float otherLow, float otherHigh) {
    return (otherLow >= low && otherLow <= high) || (low >= otherLow && low <= otherHigh);
  };
  return overlaps(box.left, box.right, pTrayArea.left, pTrayArea.right) &&
         overlaps(box.top, box.bottom, pTrayArea.top, pTrayArea.bottom);
}

// Slots count from 1: with a slot size of 100, slot 1 is centred at 50 and slot 2 at 150.
Vec2 Puzzle::slotCentre(int slot) const {
  return {pTrayArea.width() / 2, (static_cast<float>(slot) - 1) * pSlotSize + pSlotSize / 2};
}

Rect Puzzle::pictureOnScreen() const {
  // Only the corner is converted; the size is taken as it is, which holds while the board is not
  // scaled.
  return Rect::at(pBoard->localToContent(pPicture.topLeft()), pPicture.size());
}

void Puzzle::onRestartButton() {
  gScenes->showOverlay(scenes::kChooseLevelPopup, kAtOnce, PuzzleChoiceParams{pPuzzleId});
}

void Puzzle::onBackButton() {
  askYesOrNo("Are you sure you want to quit?", "wanttoquit.mp3", [](bool yes) {
    if (yes) gScenes->gotoScene(scenes::kChoosePuzzle, kSceneFade);
  });
}

void Puzzle::onReferenceButton() {
  pReference = !pReference;
  toggleReference();
}

void Puzzle::toggleReference() {
  if (pReferenceOn) pReferenceOn->visible = pReference;
  if (pReferenceOff) pReferenceOff->visible = !pReference;
  // The faces change even when there is no picture yet; nextPuzzleStep2 reads pReference when it
  // builds one.
  if (pReferencePicture) {
    pScope.tween(*pReferencePicture,
                 {.alpha = pReference ? kReferenceAlpha : 0.f, .time = kReferenceTime});
  }
}

void Puzzle::savePuzzle() {
  // A second call while a save is still running is ignored.
  if (!pBoard || pSaving.active()) return;
  Bitmap pixels = gScreen->capture(*pBoard, pictureOnScreen());
  pSaving = gDesktop->saveToPhotoLibrary(std::move(pixels), pScope, [](const DesktopReply& reply) {
    // A reply that is neither done nor wrong passes without a notice.
    if (reply.done()) {
      showNotice("Your jigsaw puzzle has been saved in the photo roll.", "savepuzzle.mp3");
    } else if (reply.wentWrong()) {
      showNotice("Your jigsaw puzzle could not be saved.", "savepuzzlefailed.mp3");
    }
  });
}

void Puzzle::sendPuzzle() {
  if (!pBoard) return;
  // The gate is built on first use and shown again after that.
  if (!pGate) {
    ParentalGate& gate = pDisplayGroup.attach<ParentalGate>();
    gate.pDisplayGroup.setPosition(designOrigin());
    pGate = gate;
  }
  pGate->pDisplayGroup.toFront();
  // The board is captured when the gate calls back, not when it is shown. If the file cannot be
  // written, no mail is opened.
  pGate->show([this] {
    const Path file = inTemporary(kShareFile);
    if (!gScreen->capture(*pBoard, pictureOnScreen()).save(file))
      return showWarning("The photo could not be saved.");
    if (gAnalytics) gAnalytics->logEvent("share_puzzle");
    const std::string body =
        shareMailBody(_->t("Do you like my jigsaw puzzle? I have done it with the Application"),
                      _->t("Pompom"), domainOf(gConfig->settings().webSite));
    composeMail(pScope, {.subject = _->t("My jigsaw puzzle"),
                         .body = body,
                         .bodyIsHtml = true,
                         .attachment = file});
  });
}
