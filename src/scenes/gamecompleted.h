#pragma once

#include "core/booksystem/sceneitems/animationitem.h"
#include "core/booksystem/scenelayer.h"
#include "core/navigation.h"
#include "platform/scene/scene.h"
#include "scenes/flowerfountain.h"

/// Celebrates a win, awards the game's sticker the first time, and offers to play again.
/// Opened with `CelebrationParams`: for a book game before the win is recorded, and over the
/// jigsaw, which has no sticker of its own to show, after it.
class GameCompleted final : public Scene {
 public:
  void create(const SceneParams& params) override;
  void enter() override;
  void exit() override;

 private:
  void buildCharacter();
  void buildButtons();
  void pompomAnimation1();
  void showSticker();
  Image& addAward(const XmlNode& xml, float offsetX);
  /// The sticker's pulse: it shrinks, then grows back, and so on.
  void stickerAnimation1(Image& sticker);
  void stickerAnimation2(Image& sticker);
  void showRestartButtons(bool afterSticker);
  void restartGame(std::optional<int> level);

  CelebrationParams pParams;
  /// The game that was won.
  std::string pBookId;
  std::string pSceneId;
  /// Whether the game had not been won before this win.
  bool pFirstWin = false;

  Handle<FlowerFountain> pFountain;
  Handle<AnimationItem> pPompom;
  Handle<SceneLayer> pButtons;
};
