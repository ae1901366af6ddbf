/*
 * Plays the jigsaw through touches alone and reads the board back from the screen. `pictureMap`
 * colours encode positions, so the colour at a piece's middle tells `placesOf` where it belongs,
 * and `solve` relies on that. `solveByTrying` needs no such pictures: it listens for the sound of
 * a lock instead. Both take the topmost piece that `trayPieces` finds and move it by `dropOn`.
 */
#include "support/testjigsaw.h"

#include "core/designarea.h"
#include "core/scenenames.h"
#include "platform/scene/scenemanager.h"
#include "scenes/puzzlegame/puzzlecreator.h"

Bitmap pictureMap(int width, int height) {
  Bitmap bitmap = Bitmap::filled(width, height, kWhite);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Samples the middle of the pixel, so red and green stay between 0 and 1: at width 480, x =
      // 0 gives about 0.001.
      bitmap.set(
          x, y,
          {(x + 0.5f) / static_cast<float>(width), (y + 0.5f) / static_cast<float>(height), 0.5f});
    }
  }
  return bitmap;
}

void JigsawHand::addPictures() const {
  for (const int picture : {1, 2, 3})
    pDriver.addPicture(fmt::format("resource/puzzlegame/puzzlepackage1/scene{}.jpg", picture),
                       pictureMap(480, 340));
}

void JigsawHand::slideTo(int level) {
  const Vec2 knob = pBoard.picture("puzzleknob").at();
  // Four steps of 76.25 span the track from 705 to 1010. Level 2 aims at 705 + 76.25 + 20 =
  // 801.25, and level 5 at 1070, past the track's end.
  const float x = level == 5 ? kTrackEnd + 60 : kTrackStart + (level - 1) * 76.25f + 20;
  pDriver.press(knob);
  pDriver.moveTo(designOrigin() + Vec2{x, kTrackY}, 0, 6);
  pDriver.release();
  pDriver.step();
}

void JigsawHand::startPuzzle(int picture, int level) {
  pDriver.tap(pBoard.pictures("thumbs/scene").at(picture - 1).at());
  pDriver.settle();
  slideTo(level);
  press("playbutton");
  pDriver.wait(kJigsawSettling);
}

void JigsawHand::press(std::string_view button) {
  const Image* picture = pDriver.image(button);
  ASSERT_TRUE(picture) << "nothing shows " << button;
  pDriver.tap(*picture);
  pDriver.wait(kJigsawSettling);
  pDriver.settle();
}

Rect JigsawHand::pictureArea() const { return pBoard.picture("layouts/outline").box; }

std::vector<Seen> JigsawHand::trayPieces() const {
  const Rect screen = gStage->contentArea();
  std::vector<Seen> pieces;
  for (const Seen& piece : pBoard.pictures(kPieceName)) {
    // A piece dropped on the picture no longer counts as loose, whether it locked there or not.
    if (piece.at().x < pictureArea().left && screen.contains(piece.at())) pieces.push_back(piece);
  }
  std::ranges::sort(pieces, {}, [](const Seen& piece) { return piece.at().y; });
  return pieces;
}

std::vector<Vec2> JigsawHand::placesOf(const std::vector<Seen>& pieces) const {
  const Rect screen = gStage->contentArea();
  const Bitmap shot = pBoard.pixels(screen);
  // Bitmap pixels per unit of the stage: a shot 2048 wide of a screen 1024 wide gives 2, so x =
  // 100 reads column 200.
  const float fineness = static_cast<float>(shot.width) / screen.width();
  const Rect area = pictureArea();
  std::vector<Vec2> places;
  for (const Seen& piece : pieces) {
    const Color seen = shot.at(static_cast<int>(piece.at().x * fineness),
                               static_cast<int>(piece.at().y * fineness));
    places.push_back(area.topLeft() + Vec2{seen.r * area.width(), seen.g * area.height()});
  }
  return places;
}

int JigsawHand::numberOf(Vec2 place, PuzzleGrid grid) const {
  const Rect area = pictureArea();
  const auto column = static_cast<int>((place.x - area.left) / area.width() * grid.columns);
  const auto row = static_cast<int>((place.y - area.top) / area.height() * grid.rows);
  // With 4 columns and 3 rows, a point at 0.6 of the width and 0.4 of the height has column 2 and
  // row 1, which makes 1 * 4 + 2 + 1 = 7.
  return row * grid.columns + column + 1;
}

void JigsawHand::lift(Vec2 piece, int finger) {
  pDriver.press(piece, finger);
  pDriver.moveTo(piece + kLift, finger);
}

void JigsawHand::carry(Vec2 to, int finger) { pDriver.moveTo(to + kLift, finger, 6); }

void JigsawHand::dropOn(Vec2 piece, Vec2 to) {
  lift(piece);
  carry(to);
  pDriver.release();
  pDriver.wait(kJigsawSettling);
}

void JigsawHand::slide(Vec2 from, Vec2 to) {
  pDriver.press(from);
  pDriver.moveTo(to, 0, 6);
  pDriver.release();
  pDriver.wait(kJigsawSettling);
}

bool JigsawHand::solve(int pieces) {
  // One turn more than there are pieces is needed to see the tray empty; the other two allow for
  // drops that leave a piece there.
  for (int turn = 0; turn < pieces + 3; ++turn) {
    const auto loose = trayPieces();
    if (loose.empty()) return gScenes->overlayName() == scenes::kGameCompleted;
    dropOn(loose.front().at(), placesOf({loose.front()}).front());
  }
  return false;
}

bool JigsawHand::solveByTrying(PuzzleGrid grid) {
  const Rect area = pictureArea();
  std::vector<Vec2> free;
  for (int row = 0; row < grid.rows; ++row) {
    for (int column = 0; column < grid.columns; ++column) {
      free.push_back(area.topLeft() + Vec2{(column + 0.5f) * area.width() / grid.columns,
                                           (row + 0.5f) * area.height() / grid.rows});
    }
  }
  const auto locks = [&] { return pDriver.played("puzzlegame/sound/sparkle"); };
  while (!free.empty()) {
    const auto loose = trayPieces();
    if (loose.empty()) return false;
    const int locked = locks();
    dropOn(loose.front().at(), free.front());
    auto place = free.begin();
    // A piece let go on another's place sits there until it is moved on.
    while (locks() == locked && std::next(place) != free.end()) {
      slide(*place, *std::next(place));
      ++place;
    }
    if (locks() == locked) return false;
    // Only the place that locked goes. A piece that belongs on the third free place is dropped on
    // the first, slid twice, and takes the third out.
    free.erase(place);
  }
  pDriver.settle();
  return gScenes->overlayName() == scenes::kGameCompleted;
}
