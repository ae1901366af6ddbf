/*
 * Fills a sideways strip with a thumbnail for each picture of the collection and opens the level
 * popup for the one that is tapped. Where the camera is enabled its tile takes the first cell, and
 * leads through the camera popup to the same level popup. The stars under a thumbnail come from
 * gPuzzlesData and are read while the scene is created.
 */
#include "scenes/puzzlegame/choosepuzzle.h"

#include "core/booksystem/config.h"
#include "core/booksystem/scenelayer.h"
#include "core/booksystem/soundhandlers.h"
#include "core/booksystem/soundmanager.h"
#include "core/navigation.h"
#include "platform/audio/audio.h"
#include "platform/display/image.h"
#include "scenes/lib/camerapopup.h"
#include "util/analyticsmanager.h"

namespace {

const Path kFolder = "resource/puzzlegame/choosepuzzle/";
constexpr Rect kStripArea = Rect::at({0, 260}, {1333, 500});
constexpr float kStripBefore = 70;
constexpr float kStripAfter = 30;
constexpr int kRowsInStrip = 2;
constexpr Vec2 kThumbnailSize{280, 198};
constexpr Vec2 kFrameSize{282, 200};
/// The best level shows as stars under the picture.
constexpr Vec2 kStarSize{44, 43};
constexpr float kStarPitch = 40;
constexpr float kStarsBelow = 84;

}  // namespace

void ChoosePuzzle::create(const SceneParams&) {
  useConfiguredLanguage();
  SceneLayer* layer = loadLayout(pDisplayGroup, kFolder + "choosepuzzle.xml");
  if (!layer) return trace("Error: Login XML file doesn't exist");
  layer->onButton("homebutton", [] { gotoBookMenu(gBackTo.bookId); });

  ScrollView& strip = layer->pDisplayGroup.attach<ScrollView>(
      ScrollViewOptions{.area = kStripArea,
                        .orientation = Orientation::Horizontal,
                        .paddingBefore = kStripBefore,
                        .paddingAfter = kStripAfter});
  // Has to be set before the loop below, since createPuzzleThumbnail adds to the strip through it.
  pStrip = strip;
  Group& camera = layer->group("custompuzzlebutton");
  // Moved out of the layout so that the tile scrolls with the thumbnails.
  strip.content().insert(camera);
  camera.setPosition(cellCentre(0, 0));
  layer->onButton("custompuzzlebutton", [this] { onCustomPuzzle(); });
  const bool cameraShown = gConfig->pCameraEnabled;
  camera.visible = cameraShown;

  // Without the camera the first picture takes cell 0, in place of the hidden tile.
  int cell = cameraShown ? 1 : 0;
  for (int picture = 1; picture <= kPuzzlesInCollection; ++picture, ++cell) {
    Group& thumbnail = createPuzzleThumbnail(picture, 1, "resource/puzzlegame/");
    // Cells fill one column before the next: cell 3 is column 1, row 1, with its middle at 480,
    // 370.
    thumbnail.setPosition(cellCentre(cell / kRowsInStrip, cell % kRowsInStrip));
  }
  strip.scrollTo(kStripBefore);
  playMainMusic("maintheme");
  if (gAnalytics) gAnalytics->logEvent("enter_choose_puzzle");
}

void ChoosePuzzle::enter() { gSoundManager->directPlayVoiceOff("jigsawpuzzles.mp3"); }

Group& ChoosePuzzle::createPuzzleThumbnail(int picture, int collection, const Path& folder) {
  const PuzzleId puzzleId{fmt::format("puzzlepackage{}", collection), picture};
  Group& thumbnail = pStrip->content().add<Group>();
  thumbnail.add<Image>(folder + fmt::format("{}/thumbs/scene{}.jpg", puzzleId.collection, picture),
                       kThumbnailSize, Vec2{0, -1});
  thumbnail.add<Image>(kFolder + "puzzlelayout.png", kThumbnailSize).alpha = 0.4f;
  thumbnail.add<Image>(kFolder + "puzzleframe.png", kFrameSize);
  // A picture without a recorded level gets no stars.
  const int best = gPuzzlesData->getPuzzleLevel(puzzleId).value_or(0);
  for (int star = 0; star < best; ++star) {
    // Centres the row under the picture: three stars stand at -40, 0 and 40, two at -20 and 20.
    const float x = (static_cast<float>(star) - static_cast<float>(best - 1) / 2) * kStarPitch;
    thumbnail.add<Image>("resource/puzzlegame/victorystar.png", kStarSize, Vec2{x, kStarsBelow});
  }
  // The handler keeps its own copy of the id, which it needs after this method has returned.
  thumbnail.onTap(pScope, [this, puzzleId] {
    gAudio->play(gSoundHandlers->tap);
    choosePuzzle(puzzleId);
  });
  return thumbnail;
}

void ChoosePuzzle::choosePuzzle(const PuzzleId& puzzleId) {
  gScenes->showOverlay(scenes::kChooseLevelPopup, kAtOnce, PuzzleChoiceParams{puzzleId});
}

// Two overlays in turn: the level popup opens from the camera popup's callback, with the id from
// customPuzzle.
void ChoosePuzzle::onCustomPuzzle() {
  gScenes->showOverlay(scenes::kCameraPopup, kAtOnce,
                       CameraPopupParams{.callback =
                                             [] {
                                               gScenes->showOverlay(
                                                   scenes::kChooseLevelPopup, kAtOnce,
                                                   PuzzleChoiceParams{customPuzzle()});
                                             },
                                         .imagename = kCustomPicture});
}

Vec2 ChoosePuzzle::cellCentre(int column, int row) {
  constexpr Vec2 kFirst{140, 130};
  constexpr Vec2 kPitch{340, 240};
  return kFirst + Vec2{kPitch.x * static_cast<float>(column), kPitch.y * static_cast<float>(row)};
}
