/*
 * Keeps score, lives and levels for games that are not dealt in rounds, and leaves board and level
 * content to the derived class. play resets everything and waits behind the curtain; its release
 * starts the first level after a delay. Points then lead to nextLevel when the target is met, and
 * lost lives lead to endGame. The pGameFinished flag, cleared at each start, makes late calls from
 * a derived game harmless to the result.
 */
#include "core/booksystem/scenegames/framework/arcadegame.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/booksystem/scenegames/framework/dealing.h"
#include "core/booksystem/scenegames/framework/playcurtain.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/booksystem/scenelayer.h"
#include "core/booksystem/soundmanager.h"
#include "core/buttons.h"
#include "platform/display/group.h"
#include "util/easing.h"
#include "util/xmlnode.h"

namespace {

constexpr Milliseconds kFirstLevelDelay = 1000;
constexpr float kLifeSpacing = 60;
/// As many as a panel has room for.
constexpr int kMostLives = 9;
constexpr float kScorePopScale = 0.5f;

}  // namespace

void Lives::draw(Group& parent, const Path& picture, Vec2 size, Vec2 first, float spacing,
                 int count) {
  for (auto& life : pPictures) {
    // A lost life's picture may have been removed already, which leaves its handle empty.
    if (life) life->remove();
  }
  pPictures.clear();
  for (int i = 0; i < count; ++i) {
    pPictures.emplace_back(
        parent.add<Image>(picture, size, first + Vec2{spacing * static_cast<float>(i), 0}));
  }
  pLeft = count;
}

Image* Lives::lose() {
  if (pLeft == 0) return nullptr;
  --pLeft;
  // pLeft is already lowered here. With three pictures, LastFirst takes indices 2, 1, 0, while
  // FirstFirst takes 3 - 1 - 2 = 0, then 1, then 2.
  const auto lost = static_cast<std::size_t>(
      pOrder == Order::LastFirst ? pLeft : std::ssize(pPictures) - 1 - pLeft);
  return lost < pPictures.size() ? pPictures[lost].get() : nullptr;
}

ArcadeGame::ArcadeGame(ArcadeRules rules, GameOptions options)
    : Game([&] {
        // The frame's own settings replace the caller's before Game is constructed, while its
        // required paths are added to those the caller listed.
        options.start = Start::NoLevel;
        options.area = kFullArea;
        options.puzzles = PuzzleOrder::None;
        for (const char* path : {"score", "score/live", "levels/lives", "levels/level", "message"})
          options.needs.emplace_back(path);
        return std::move(options);
      }()),
      pRules(rules) {}

void ArcadeGame::buildGame(const XmlNode& item) {
  pLevels = item.child("levels")->children("level");
  pLivesPerGame = readClamped(*item.child("levels"), "lives", 1, 1, kMostLives);
  buildScenery(item);

  SceneLayer& panel = pGameGroup.attach<SceneLayer>();
  panel.build(*item.child("score"), pResourcesPath).setPosition({});
  pPanel = panel;
  pScoreItem = panel.item<SimpleTextItem>("score");
  pMessage.emplace(pGameGroup, *item.child("message"), pResourcesPath);

  buildBoard(item);
  pCurtain = addCurtain();
}

Group& ArcadeGame::scoreGroup() const { return pScoreItem->pDisplayGroup; }

void ArcadeGame::play() {
  pGameFinished = false;
  clearBoard();
  drawLives();
  pScore = 0;
  pScoreItem->changeText("0");
  pArcadeLevel = 0;
  // No level is under way until the play button is released.
  pLevel.reset();
  pScoreTarget = 0;
  pCurtain->raise([this] { pPlayScope.after(kFirstLevelDelay, [this] { nextLevel(); }); });
}

void ArcadeGame::drawLives() {
  const XmlNode& live = *pItemXML->child("score")->child("live");
  pLives.draw(pPanel->pDisplayGroup, pResourcesPath + live.value().value_or(""), live.size(),
              scoreGroup().position() + live.position(), kLifeSpacing, pLivesPerGame);
}

void ArcadeGame::nextLevel() {
  if (pGameFinished) return;
  ++pArcadeLevel;
  pLevel = pArcadeLevel;
  // Beyond the last level its entry is used again: with three levels, level 5 reads index min(5,
  // 3) - 1 = 2, though the message still says 5.
  const std::size_t index = std::min<std::size_t>(pArcadeLevel, pLevels.size()) - 1;
  if (pRules.levelUpFirst) playSound("levelup");
  setUpLevel(*pLevels[index]);
  if (!pRules.levelUpFirst) playSound("levelup");
  showMessage(fmt::format("Level {}", pArcadeLevel), pRules.levelMessageHold);
}

void ArcadeGame::addScore() {
  if (pGameFinished) return;
  ++pScore;
  pScoreItem->changeText(std::to_string(pScore));
  // Stops a pop still under way, so that points in quick succession do not leave two tweens
  // working on the same scale.
  scoreGroup().cancelTweens();
  springFrom(pPlayScope, scoreGroup(), kScorePopScale, 700);
  // The score carries over from level to level and rises by one, so the equality holds once on the
  // way up. setUpLevel must therefore set a target above the present score, or the level never
  // ends.
  if (pScore == pScoreTarget) {
    nextLevel();
    report(GameEvent::Right);
  }
}

bool ArcadeGame::removeLive() {
  if (pGameFinished || pLives.left() == 0) return false;
  if (Image* life = pLives.lose()) {
    life->setScale(0.7f);
    pPlayScope.tween(*life, {.scale = 1.2f, .time = 500, .easing = easeOutElastic});
    // Starts just as the 500 ms swell ends, so the two tweens do not overlap. The handle covers a
    // picture that is gone before the shrinking completes, for instance through a new draw.
    pPlayScope.tween(*life, {.scale = 0.0001f,
                             .time = 300,
                             .delay = 500,
                             .easing = easeIn,
                             .onComplete = [life = Handle(*life)] {
                               if (life) life->remove();
                             }});
  }
  if (pLives.left() == 0) endGame();
  return true;
}

void ArcadeGame::endGame() {
  if (pGameFinished) return;
  // Set before stopPlay, so that a point or life reported while the game is stopping changes
  // nothing and cannot end the game twice.
  pGameFinished = true;
  stopPlay();
  showMessage(fmt::format("Game Over\nScore: {}", pScore), 5000, pRules.gameOverDelay, [this] {
    gSoundManager->stopMusic();
    playSound("gameover");
  });
  gameOver(pArcadeLevel, pScore, pRules.gameOver);
}

void ArcadeGame::showMessage(const std::string& text, Milliseconds hold, Milliseconds delay,
                             Callback onGrow) {
  pMessage->show(text, hold, delay, std::move(onGrow));
}
