#pragma once

#include "core/booksystem/scenegames/framework/places.h"
#include "core/booksystem/scenegames/framework/roundgame.h"

/// The child drags each object onto the character of its kind and size, then has them checked.
class CouplesAndMeasures final : public RoundGame {
 public:
  CouplesAndMeasures();

 private:
  static constexpr float kReach = 200;

  struct Kind {
    XmlNode* character;
    XmlNode* object;
  };

  struct Couple {
    const Kind* kind;
    float scale;
  };

  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;
  std::vector<Couple> drawCouples(const XmlNode& puzzle) const;
  std::vector<Vec2> lineUp(const std::vector<Couple>& couples, XmlNode* Kind::*half,
                           Vec2 middle) const;
  void checkResult();

  std::vector<Kind> pKinds;
  Vec2 pGap;
  Vec2 pCharactersFoot;
  Vec2 pObjectsMiddle;
  Places pPlaces{kReach};
};
