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

ArcadeGame::ArcadeGame(ArcadeRules rules, GameOptions options)
    : Game([&] {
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
  for (auto& life : pLives) {
    if (life) life->remove();
  }
  pLives.clear();
  const XmlNode& live = *pItemXML->child("score")->child("live");
  const Vec2 first = scoreGroup().position() + live.position();
  for (int i = 0; i < pLivesPerGame; ++i) {
    pLives.emplace_back(
        pPanel->pDisplayGroup.add<Image>(pResourcesPath + live.value().value_or(""), live.size(),
                                         first + Vec2{kLifeSpacing * static_cast<float>(i), 0}));
  }
  pLivesLeft = pLivesPerGame;
}

void ArcadeGame::nextLevel() {
  if (pGameFinished) return;
  ++pArcadeLevel;
  pLevel = pArcadeLevel;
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
  scoreGroup().cancelTweens();
  springFrom(pPlayScope, scoreGroup(), kScorePopScale, 700);
  if (pScore == pScoreTarget) {
    nextLevel();
    report(GameEvent::Right);
  }
}

bool ArcadeGame::removeLive() {
  if (pGameFinished || pLivesLeft == 0) return false;
  if (Image* life = pLives[pLivesLeft - 1].get()) {
    life->setScale(0.7f);
    pPlayScope.tween(*life, {.scale = 1.2f, .time = 500, .easing = easeOutElastic});
    pPlayScope.tween(*life, {.scale = 0.0001f,
                             .time = 300,
                             .delay = 500,
                             .easing = easeIn,
                             .onComplete = [life = Handle(*life)] {
                               if (life) life->remove();
                             }});
  }
  if (--pLivesLeft == 0) endGame();
  return true;
}

void ArcadeGame::endGame() {
  if (pGameFinished) return;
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
