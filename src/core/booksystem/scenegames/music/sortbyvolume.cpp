#include "core/booksystem/scenegames/music/sortbyvolume.h"

#include "core/booksystem/soundmanager.h"

namespace {

constexpr float kReach = 100;
/// The one channel that the pieces share, so that a new grab cuts the sound of the last.
constexpr int kChannel = 10;

}  // namespace

SortByVolume::SortByVolume()
    : PiecePlacement({.area = kFullArea,
                      .needs = {"sortdirection", "endpositionimage", "originalpositions/position",
                                "puzzles/puzzle/soundfile"}},
                     CheckButton::ElasticAtTap, kReach) {}

void SortByVolume::buildGame(const XmlNode& item) {
  PiecePlacement::buildGame(item);
  XmlNode& direction = *item.child("sortdirection");
  addImage(pGameGroup, direction, direction.position());
  pEndPosition = item.child("endpositionimage");
  if (!pMustCheck) pOptions.completion.hasLevels = false;
}

void SortByVolume::dealRound(const XmlNode& puzzle) {
  pSoundHandler = loadSound(pResourcesPath + puzzle.attribute("soundfile", ""));
  // Each piece keeps the same share of the one before's volume, so that every step sounds as
  // large as the others: falling by equal amounts, the loudest pieces would lie a few decibels
  // apart and the quietest far apart.
  const float kept = 1 - std::clamp(puzzle.number("volumestep", 0), 0.f, 1.f);
  pVolumes.clear();
  const auto onTouch = [this](const Touch&) {
    if (playing()) gSoundManager->stopVoiceOff();
    return false;
  };
  addPieces(puzzle, th->unsortTable(pPositions), puzzle.number("initscale", 1),
            [&](Piece& piece, XmlNode& xml) {
              pVolumes.push_back(pVolumes.empty() ? 1 : pVolumes.back() * kept);
              addImage(round(), *pEndPosition, xml.position());
              piece.pDisplayGroup.scope().listen(piece.pDisplayGroup.touches(), onTouch);
            });
}

void SortByVolume::onPicked(Piece& piece) {
  const auto index = std::ranges::find(pPuzzlePieces, &piece) - pPuzzlePieces.begin();
  gAudio->stop(kChannel);
  gAudio->setVolume(kChannel, pVolumes[index]);
  if (pSoundHandler) gAudio->play(pSoundHandler, {.channel = kChannel});
}

void SortByVolume::onRightDrop(Piece& piece) {
  PiecePlacement::onRightDrop(piece);
  piece.pDisplayGroup.toFront();
}

void SortByVolume::checkResult() { judge(pPlaces.check(), pPlaces.positions(), TryAgain::Soon); }

void SortByVolume::onDestroy() {
  gAudio->stop(kChannel);
  gAudio->setVolume(kChannel, 1);
  PiecePlacement::onDestroy();
}
