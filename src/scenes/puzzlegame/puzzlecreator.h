#pragma once

#include "platform/scene/scene.h"
#include "scenes/puzzlegame/puzzlelevels.h"

class XmlNode;

/// Cuts the picture of a jigsaw into one image per piece, out of sight, and goes on to the board.
/// Opened with `PuzzleCutParams`.
class PuzzleCreator final : public Scene {
 public:
  /// A collection's pictures are drawn at this size; a photo is brought to its width.
  static constexpr Vec2 kPictureSize{960, 679};

  void create(const SceneParams& params) override;
  void enter() override;

 private:
  PuzzleCutParams pParams;
};

/// What the pictures of the pieces are called.
inline constexpr char kPieceName[] = "jigsawpiece";

/// The piece images of a layout's `pieces`, piece i from the i-th item counted from the end, each
/// the size of its item's rectangle in units. The picture is drawn by itself, with its top left
/// corner at the picture's origin, so nothing else on the screen gets into the pieces.
std::vector<std::shared_ptr<Picture>> cutPieces(const Path& picture, bool isPhoto,
                                                const XmlNode& pieces);
