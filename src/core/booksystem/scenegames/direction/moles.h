#pragma once

#include <memory>
#include <vector>

#include "core/booksystem/scenegames/framework/arcadegame.h"

class AnimationItem;

/// Moles drop onto holes, wait, and come out to take an egg, unless the child taps them first.
/// Each tap on a mole that is out is a point; each egg taken costs a life.
class Moles final : public ArcadeGame {
 public:
  Moles();

 private:
  struct Hole {
    Vec2 place;
    bool free = true;
  };
  struct Mole {
    Handle<AnimationItem> item;
    Hole* hole = nullptr;
    bool exposed = false;
    Ticket timer;
  };
  struct Times {
    Milliseconds least = 0;
    Milliseconds most = 0;
  };

  void buildBoard(const XmlNode& item) override;
  void clearBoard() override;
  void setUpLevel(const XmlNode& level) override;
  void stopPlay() override;

  void addMole();
  /// Starts the wait before the mole comes out.
  void activateMole(Mole& mole);
  void spriteEvent(Mole& mole, const std::string& sequence);
  bool onMoleTouch(const Touch& touch, Mole& mole);
  void dropOnto(Mole& mole, Hole& hole, Milliseconds delay, Callback onLanded = {});
  Hole* giveFreePosition();

  std::vector<Hole> pPositions;
  std::vector<std::unique_ptr<Mole>> pMoles;
  Times pAttack;
  Times pExposed;
  std::size_t pMaxMoles = 0;
};
