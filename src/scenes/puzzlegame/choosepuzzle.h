#pragma once

#include "platform/scene/scene.h"
#include "platform/widgets/scrollview.h"
#include "scenes/puzzlegame/puzzlelevels.h"

/// The pictures of the jigsaw, in a strip that scrolls sideways, and a camera tile where the build
/// allows photos. A picture opens the piece-count popup.
class ChoosePuzzle final : public Scene {
 public:
  void create(const SceneParams& params) override;
  void enter() override;

 private:
  Group& createPuzzleThumbnail(int picture, int collection, const Path& folder);
  void choosePuzzle(const PuzzleId& puzzleId);
  void onCustomPuzzle();
  /// The middle of a cell of the strip, from column 0 and row 0.
  static Vec2 cellCentre(int column, int row);

  Handle<ScrollView> pStrip;
};
