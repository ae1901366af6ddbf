/*
 * Makes a maze for the puzzle, draws its walls and passes releases on the arrow buttons to
 * `tryToMoveCharacter`. `paintWalls` dereferences `pMaze`, so `generate` has to run before it.
 * `place` and `paintWalls` both turn cells into coordinates with `pPitch`, so that must be set
 * before anything is laid out. `fitPicture` comes last, since it freezes the picture's box around
 * what is in it by then.
 */
#include "core/booksystem/scenegames/framework/mazegame.h"

#include "core/booksystem/scenelayer.h"
#include "core/booksystem/soundmanager.h"
#include "platform/display/image.h"
#include "platform/input/touchtracker.h"

namespace {

constexpr float kPressedScale = 0.6f;
/// More than a child can take in, and as much as a round can build in good time.
constexpr int kMostRows = 8;
constexpr int kMostColumns = 12;
constexpr float kTurned = 90;

}  // namespace

void MazeGame::addArrows(const XmlNode& item) {
  const XmlNode* buttons = item.child("buttons");
  if (!buttons) return;
  SceneLayer& layer = pGameGroup.attach<SceneLayer>();
  layer.build(*buttons, pResourcesPath).setPosition(buttons->position());
  for (const auto& [id, direction] : {std::pair("rightbutton", Direction::East),
                                      {"leftbutton", Direction::West},
                                      {"upbutton", Direction::North},
                                      {"downbutton", Direction::South}}) {
    Group& arrow = layer.group(id);
    // Read once, before any press. Read at the press, it could catch a button that is still small
    // and shrink it again, from 0.6 to 0.36.
    const float scale = arrow.xScale;
    trackTouches(pScope, arrow,
                 {.accepts = [this](const Touch&) { return playing() && pMaze && walkable(); },
                  .onPress =
                      [&arrow, scale](const Touch&) {
                        gSoundManager->stopVoiceOff();
                        arrow.setScale(scale * kPressedScale);
                      },
                  .onMove = [](const Touch&) { gSoundManager->stopVoiceOff(); },
                  .onRelease =
                      [this, &arrow, scale, direction](const Touch&) {
                        gSoundManager->stopVoiceOff();
                        arrow.setScale(scale);
                        // Asked again, because either answer may have changed while the finger was
                        // down.
                        if (playing() && walkable()) tryToMoveCharacter(direction);
                      }});
  }
}

void MazeGame::onStart() {
  auto pairs = pItemXML->listed("objects", "pair");
  pPairs = pairs.size() < 2 ? pairs : th->unsortTable(pairs);
}

// The lower bound of 1 meets what `generateMaze` needs of the size. `rules.startRow` is not
// clamped, so it must fit the rows left here: a puzzle that asks for 10 gets 8.
void MazeGame::generate(const XmlNode& puzzle, const MazeRules& rules) {
  const int rows = readClamped(puzzle, "rows", 5, 1, kMostRows);
  const int columns = readClamped(puzzle, "columns", 5, 1, kMostColumns);
  pMaze = generateMaze(rows, columns, rules);
}

// With a pitch of 80, row 2 and column 3 give (160, 80), and column 0 gives x = -80.
Vec2 MazeGame::place(Spot spot) const {
  return {static_cast<float>(spot.column - 1) * pPitch, static_cast<float>(spot.row - 1) * pPitch};
}

Image* MazeGame::addPicture(Group& parent, const XmlNode& picture, Vec2 position) const {
  if (!picture.value()) return nullptr;
  return &parent.add<Image>(pResourcesPath + *picture.value(), picture.size(), position);
}

// A cell paints its own east and south walls, and the first column and row add the outer borders,
// so a wall between two cells is painted once. A closed 2 by 2 maze with `westFrom` 1 takes 4 + 4
// + 2 + 2 = 12 pictures.
std::vector<Image*> MazeGame::paintWalls(Group& picture, int westFrom) {
  const XmlNode& wall = *pItemXML->child("wall");
  const float half = pPitch / 2;
  std::vector<Image*> walls;
  const auto add = [&](Vec2 at, bool turned) {
    Image* image = addPicture(picture, wall, at);
    if (!image) return;
    image->rotation = turned ? kTurned : 0;
    walls.push_back(image);
  };
  for (int row = 1; row <= pMaze->rows(); ++row) {
    for (int column = 1; column <= pMaze->columns(); ++column) {
      const Spot spot{row, column};
      const Vec2 at = place(spot);
      if (pMaze->wall(spot, Direction::East)) add(at + Vec2{half, 0}, true);
      if (pMaze->wall(spot, Direction::South)) add(at + Vec2{0, half}, false);
      // Not looked up in the maze: with `westFrom` 2 the west side of row 1 stays open.
      if (column == 1 && row >= westFrom) add(at - Vec2{half, 0}, true);
      if (row == 1) add(at - Vec2{0, half}, false);
    }
  }
  return walls;
}

void MazeGame::fitPicture(Group& picture, std::string_view centre,
                          std::optional<float> scale) const {
  const XmlNode& box = *pItemXML->child("maze");
  picture.contentAnchored = true;
  // Placed once, by all that it holds now: a character walking in from the start square, or out
  // through the exit, does not move the maze under it.
  picture.freezeBox();
  const XmlNode* point = pItemXML->child(centre);
  picture.setPosition(readPoint(point ? *point : box, "x", "y"));
  if (scale) return picture.setScale(*scale);
  scaleToFit(picture, readPoint(box, "maxwidth", "maxheight", 1));
}
