#pragma once

#include <algorithm>
#include <optional>

#include "core/booksystem/scenegames/framework/maze.h"
#include "core/booksystem/scenegames/framework/roundgame.h"

class Image;

/// What the maze games share: a fresh maze for every round from the puzzle's rows and columns,
/// the item's pairs of a character and an object taken in a shuffled order, the maze's picture,
/// and for the games that are walked, four arrow buttons. In the picture, cell (r, c) lies at
/// ((c - 1) P, (r - 1) P) for the pitch P, and the start square left of cell (1, 1).
class MazeGame : public RoundGame {
 protected:
  using RoundGame::RoundGame;

  /// Builds the item's `<buttons>` layer, whose four arrows call `tryToMoveCharacter`.
  void addArrows(const XmlNode& item);
  /// The arrows answer only while this holds, and a round is being played.
  virtual bool walkable() const { return true; }
  virtual void tryToMoveCharacter(Direction /*direction*/) {}

  void onStart() override;
  /// The next pair of the shuffled list.
  XmlNode& nextPair() { return *pPairs.next(); }

  /// A maze for the puzzle, by the rules.
  void generate(const XmlNode& puzzle, const MazeRules& rules);
  /// Where a cell lies in the maze's picture; column 0 is the start square.
  Vec2 place(Spot spot) const;

  /// A picture element, at its size; null when it names no file.
  Image* addPicture(Group& parent, const XmlNode& picture, Vec2 position) const;
  /// The maze's walls: every standing one once, with the western border from row `westFrom` on.
  std::vector<Image*> paintWalls(Group& picture, int westFrom);
  /// Centres the picture on the point of an element of the item, and scales it into the box of
  /// its `maze` element, or by `scale`. Call it once all is in the picture, which then keeps its
  /// place whatever moves in it.
  void fitPicture(Group& picture, std::string_view centre = "maze",
                  std::optional<float> scale = {}) const;

  /// Sets the distance between the middles of neighbouring cells to the width of `element`.
  void readPitch(const XmlNode& element) { pPitch = std::max(element.number("width", 1), 1.f); }

  std::optional<Maze> pMaze;
  float pPitch = 1;

 private:
  Deck<XmlNode*> pPairs;
};
