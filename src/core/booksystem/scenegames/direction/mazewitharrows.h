#pragma once

#include "core/booksystem/scenegames/framework/mazegame.h"

/// The child walks a character through a maze with four arrows, from the square left of it out
/// through the exit on the right, where an object waits.
class MazeWithArrows final : public MazeGame {
 public:
  MazeWithArrows();

 private:
  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;
  bool walkable() const override { return !pAnimating; }
  void tryToMoveCharacter(Direction direction) override;

  Handle<Group> pPicture;
  Handle<DisplayObject> pCharacter;
  Handle<DisplayObject> pObject;
  /// Column 0 is the start square, and one past the last column lies beyond the exit.
  Spot pAt;
  bool pAnimating = false;
};
