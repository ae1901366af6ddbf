#pragma once

#include "platform/audio/sound.h"
#include "platform/display/emitter.h"
#include "platform/display/image.h"
#include "platform/scene/scene.h"
#include "scenes/puzzlegame/puzzlelevels.h"

/// Celebrates a finished jigsaw with a star for each level reached, and offers another piece
/// count for the same picture or another picture. Opened with `PuzzleFinishParams`.
class FinishPuzzlePopup final : public Scene {
 public:
  void create(const SceneParams& params) override;
  void enter() override;
  void exit() override;

  /// A star has come to its place: it sparkles.
  void starFinished(Image* star);

 private:
  struct Star {
    Handle<Image> image;
    Handle<Emitter> stars;
  };

  void onRestartButton();
  void layOutStars(Group& layer);

  PuzzleFinishParams pParams;
  SoundHandle pSparkle;
  std::vector<Star> pStars;
  Handle<Group> pCharacter;
  Handle<Group> pCharacterOk;
  Ticket pHappy;
};
