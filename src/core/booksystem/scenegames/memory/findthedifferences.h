#pragma once

#include <array>

#include "core/booksystem/scenegames/framework/roundgame.h"
#include "platform/display/image.h"

/// Two scenes side by side, nearly alike: the child taps where they differ, in either of them.
class FindTheDifferences final : public RoundGame {
 public:
  FindTheDifferences();

 private:
  struct Difference {
    /// One in each scene, unseen until it is found.
    std::array<Group*, 2> markers;
    bool found = false;
  };

  void buildGame(const XmlNode& item) override;
  void dealRound(const XmlNode& puzzle) override;
  void onTapDifference(Difference& difference);
  void showHint();
  void setShowingHint(bool showing);

  std::vector<Difference> pDifferences;
  bool pShowingHint = false;
  /// The hint button's two faces.
  Handle<Image> pNormal;
  Handle<Image> pSelected;
};
