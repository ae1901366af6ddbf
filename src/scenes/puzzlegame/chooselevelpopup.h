#pragma once

#include "core/booksystem/sceneitems/simpletextitem.h"
#include "platform/scene/scene.h"
#include "scenes/puzzlegame/puzzlelevels.h"

/// The overlay on which a slider chooses how many pieces a picture is cut into. The count chosen
/// is kept, and offered first the next time. Opened with `PuzzleChoiceParams`.
class ChooseLevelPopup final : public Scene {
 public:
  /// The knob's way, in the layout's coordinates.
  static constexpr float kTrackStart = 705;
  static constexpr float kTrackEnd = 1010;

  void create(const SceneParams& params) override;
  void enter() override;

  /// Where the knob stands for a level, and the level for where it stands.
  static float knobPosition(int level);
  static int levelAt(float knobX);

 private:
  void sliderTouch(const Touch& touch);
  void showLevel(int level);
  void startPuzzle();

  PuzzleId pPuzzleId;
  Handle<Group> pKnob;
  Handle<SimpleTextItem> pNumPieces;
  /// From the finger to the knob's centre.
  float pGrab = 0;
};
