#pragma once

#include <vector>

#include "core/booksystem/scenegames/framework/mazegame.h"

class AnimationItem;

/// A maze without walls is shown twice: on one, marks show the way to an object; on the other,
/// the child walks a character the same way with four arrows, and it leaves marks behind.
class MazeWithExample final : public MazeGame {
 public:
  MazeWithExample();

 private:
  /// A cell of the child's maze.
  struct Floor {
    bool used = false;
    Handle<DisplayObject> mark;
  };

  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;
  bool walkable() const override { return !pAnimating; }
  void tryToMoveCharacter(Direction direction) override;

  /// Paints one of the two mazes, with its object on the exit cell, and gives back its picture.
  Group& paintMaze(const XmlNode& pair, bool reference);
  void bump(Direction direction);
  Floor& floor(Spot spot);

  std::vector<Floor> pFloors;
  Handle<AnimationItem> pCharacter;
  Handle<Group> pPicture;
  Handle<DisplayObject> pObject;
  /// Column 0 is the start square.
  Spot pAt;
  bool pAnimating = false;
};
