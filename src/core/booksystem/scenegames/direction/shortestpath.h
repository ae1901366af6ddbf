#pragma once

#include <optional>
#include <vector>

#include "core/booksystem/scenegames/framework/deck.h"
#include "core/booksystem/scenegames/framework/maze.h"
#include "core/booksystem/scenegames/framework/roundgame.h"

/// One path of a race, grown in a grid of its own.
struct RacePath {
  Maze maze;
  /// What the character runs through, in the picture's units: its start disc, the nodes of the
  /// path's cells from the second on, and its finish disc.
  std::vector<Vec2> route;
  Handle<Group> character;
  Ticket running;
};

/// Several coloured paths wind from the left to one finish line, a character at the start of
/// each. The child taps the one that will arrive first; then they all run at one pace.
class ShortestPath final : public RoundGame {
 public:
  ShortestPath();

  /// The paths of a round, path 1 first. The winner's, counted from 0, is the only shortest one:
  /// one to three cells longer than the grid is wide, and two cells shorter than every other, or
  /// on a grid too small for that, straight across.
  static std::vector<Maze> growPaths(int rows, int columns, int paths, int winner);

 private:
  void buildGame(const XmlNode& item) override;
  void onStart() override;
  void dealRound(const XmlNode& puzzle) override;

  void paintPath(RacePath& path, Color color, float offsetStep, int number, int paths);
  void createObject(RacePath& path, Vec2 startDisc);
  void placeAndScaleMazeRepresentation();
  void onTapObject(RacePath& tapped);
  void moveToNextCell(RacePath& path, std::size_t point);
  void onArrival(RacePath& first);
  void cancelTransitions();

  std::vector<RacePath> pMazes;
  Handle<Group> pMazeRepresentation;
  std::vector<Color> pPathColors;
  Deck<XmlNode*> pXMLObjects;
  float pCellSize = 100;
  /// From the tap until the next round.
  bool pAnimating = false;
  /// From the first arrival until the next round.
  bool pDecided = false;
  RacePath* pGuess = nullptr;
};
