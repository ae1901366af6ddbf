#pragma once

#include <array>

#include "core/booksystem/scenegames/framework/roundgame.h"
#include "platform/display/image.h"

/// The child slides balls to the right until every row shows its number.
class Abacus final : public RoundGame {
 public:
  Abacus();

 private:
  struct Row {
    int target;
    /// The rightmost first.
    std::array<Image*, 10> balls;
  };

  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;
  void addRow(Group& group, int target);
  void letSlide(std::size_t row, int ball);
  void checkResult();

  Path pPictures;
  int pMostRows = 0;
  bool pMustCheck = false;
  std::vector<Row> pRows;
};
