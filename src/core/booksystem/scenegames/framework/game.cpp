/*
 * Carries a game from its item to its end. Building checks what the options need, loads the sounds
 * and lays out the board, and only a build that gets through all of it lets `startGame` act. A
 * start, which may first pass through the level chooser, clears `pPlayScope`, announces itself,
 * deals the puzzles and hands over to the derived game's `play`. Answers go out as events from
 * `pDisplayGroup`, while delayed voices and restarts hang on `pPlayScope`, so that a new start
 * drops them.
 */
#include "core/booksystem/scenegames/framework/game.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/scenegames/framework/dealing.h"
#include "core/booksystem/scenegames/framework/playcurtain.h"
#include "core/booksystem/sceneitems/imageitem.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/booksystem/soundmanager.h"
#include "core/navigation.h"
#include "platform/display/emitter.h"
#include "platform/display/shape.h"
#include "platform/system/random.h"
#include "platform/system/trace.h"
#include "util/easing.h"
#include "util/tablehelper.h"

namespace {

constexpr Milliseconds kTryAgainDelay = 500;
/// How long a won arcade game shows its score before it is reported.
constexpr Milliseconds kGameOverShown = 5000;

// Follows the path one step per call. For "puzzles/puzzle/max", each `puzzle` must have a `max`,
// as a child or an attribute; one without it fails the whole path, and so does a `puzzles` that
// holds no `puzzle`, since `all_of` alone would accept an empty list.
bool has(const XmlNode& node, std::string_view path) {
  const std::size_t slash = path.find('/');
  const auto children = node.children(path.substr(0, slash));
  if (slash == std::string_view::npos) return !children.empty() || node.attribute(path);
  return !children.empty() && std::ranges::all_of(children, [&](const XmlNode* child) {
    return has(*child, path.substr(slash + 1));
  });
}

/// Reads the attribute at the end of the path as a number on every element along it.
void readNumbers(const XmlNode& node, std::string_view path) {
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos) return void(node.number(path));
  for (const XmlNode* child : node.children(path.substr(0, slash)))
    readNumbers(*child, path.substr(slash + 1));
}

std::string tryAgainLine(int lines) {
  return fmt::format("gamerepeat{}.mp3", gRandom->upTo(lines));
}

}  // namespace

void Game::onBuild(const XmlNode& item) {
  checkNumbers(item);
  for (const std::string_view path : pOptions.numbers) readNumbers(item, path);
  pGameModule =
      pOptions.module.empty() ? item.attribute("gamemodule", "") : std::string(pOptions.module);
  auto needs = pOptions.needs;
  // Also keeps the deck from being empty, which `Deck::next` relies on when it divides by the
  // size.
  if (pOptions.puzzles != PuzzleOrder::None) needs.insert(needs.begin(), "puzzles/puzzle");
  for (const std::string_view path : needs) {
    if (!has(item, path))
      return trace("The game {} cannot be played without {}", pGameModule, path);
  }

  pIterations = std::max(item.integer("iterations", pIterations), 1);
  if (const XmlNode* sound = item.child("sound")) loadSounds(*sound);
  pGameGroup.contentAnchored = pOptions.area.has_value();
  // The unseen rectangle gives the board's box the whole area, so the board is centred by the area
  // and not by whichever pieces `buildGame` happens to add.
  if (pOptions.area) pGameGroup.add<Rectangle>(*pOptions.area).visible = false;
  readItem(item);
  buildGame(item);
  pGameGroup.freezeBox();
  pPlayable = true;
}

void Game::loadSounds(const XmlNode& sound) {
  for (const auto& entry : sound.children()) {
    const std::string role = entry->name() == "file" ? entry->attribute("id", "") : entry->name();
    if (entry->value()) pSoundHandlers[role] = loadSound(pResourcesPath + *entry->value());
  }
}

void Game::onDestroy() { gAudio->stop(pVoiceChannel); }

void Game::startGame(std::optional<int> level) {
  if (!pPlayable) return;
  // With the chooser, a level passed in is ignored. The callback holds a `Handle` because the game
  // may be gone by the time a level is picked.
  if (pOptions.start != Start::Chooser)
    return startGame2(level ? *level : gProgressManager->getGameLevel());
  const auto start = [game = Handle(*this)](int chosen) {
    if (game) game->startGame2(chosen);
  };
  gScenes->showOverlay(scenes::kChooseGameLevel, kAtOnce, LevelChooserParams{start});
}

void Game::startGame2(int level) {
  // Comes first, so that nothing timed by the previous play, such as a restart from `gameOver`,
  // fires into the new one.
  pPlayScope.cancelAll();
  pLevel = pOptions.start == Start::NoLevel ? std::nullopt : std::optional(level);
  const GameStart start{pLevel.value_or(1), gBookManager->getCurrentSceneName().value_or(""),
                        pGameModule, gBookManager->pId};
  pDisplayGroup.dispatch({game_events::kStart, start});
  pPuzzles = choosePuzzles();
  pIteration = 0;
  play();
}

std::vector<XmlNode*> Game::choosePuzzles() const {
  if (pOptions.puzzles == PuzzleOrder::None) return {pItemXML.get()};
  const auto all = pItemXML->listed("puzzles", "puzzle");
  auto chosen = all;
  // A puzzle without a `level` differs from any level that is set, so it is dropped here. At level
  // 3, puzzles of levels 1, 1 and 2 all go, and the next step brings all three back.
  std::erase_if(chosen, [this](const XmlNode* puzzle) {
    return pLevel && puzzle->integer("level") != pLevel;
  });
  if (chosen.empty()) chosen = all;
  const bool shuffles = pOptions.puzzles == PuzzleOrder::AsItemSays && pItemXML->flag("random");
  return shuffles ? th->unsortTable(chosen) : chosen;
}

void Game::playSound(const std::string& role) const {
  if (pSoundHandlers.contains(role)) gAudio->play(pSoundHandlers.at(role));
}

SoundHandle Game::sound(const std::string& role) const {
  const auto found = pSoundHandlers.find(role);
  return found == pSoundHandlers.end() ? nullptr : found->second;
}

void Game::report(GameEvent event) {
  pDisplayGroup.dispatch({event == GameEvent::Right ? game_events::kRight : game_events::kWrong});
}

void Game::reportCompleted(std::optional<int> score) {
  GameCompletedParams params = pOptions.completion;
  params.score = score;
  pDisplayGroup.dispatch({game_events::kCompleted, params});
}

void Game::praise(const std::string& sound) {
  report(GameEvent::Right);
  playSound(sound);
}

void Game::reject(TryAgain when) {
  report(GameEvent::Wrong);
  tryAgain(when);
}

// Either way the current voice-over stops and a waiting line is dropped, so repeated mistakes do
// not queue up. A `Soon` line belongs to `pPlayScope` and dies with a restart; a `Now` line
// belongs to `pScope`, and its end callback sets the channel back to 0, which lets the next one
// play.
void Game::tryAgain(TryAgain when) {
  gSoundManager->stopVoiceOff();
  pTryAgain.cancel();
  if (when == TryAgain::Soon) {
    pTryAgain = pPlayScope.after(kTryAgainDelay,
                                 [] { gSoundManager->directPlayVoiceOff(tryAgainLine(4)); });
  } else if (pVoiceChannel == 0) {
    // One line at a time, or a child who drums on the button would hear a choir.
    pVoiceChannel = gAudio->play(loadSound(SoundManager::speechFile(tryAgainLine(2))), {}, pScope,
                                 [this](const SoundEnd&) { pVoiceChannel = 0; });
  }
}

void Game::gameOver(int level, int score, const GameOverRule& rule) {
  if (level > 1) {
    pPlayScope.after(kGameOverShown, [this, score] { reportCompleted(score); });
    return;
  }
  pPlayScope.after(rule.voice, [] { gSoundManager->directPlayVoiceOff("gamebetter.mp3"); });
  // By the default rule the voice comes at 3000 and the restart at 6000, both counted from the
  // loss. `startGame` gets no level here, so it asks the chooser or reads the stored level again.
  pPlayScope.after(rule.restart, [this, music = rule.restartsMusic] {
    if (music) gSoundManager->playMusic("gamemusic");
    startGame();
  });
}

Group& Game::addImage(Group& parent, XmlNode& image, Vec2 position) const {
  Group& group = buildItem<ImageItem>(parent, image, pResourcesPath).pDisplayGroup;
  group.setPosition(position);
  return group;
}

SimpleTextItem& Game::addLabel(Group& parent, XmlNode& style, const std::string& text,
                               Vec2 position) const {
  auto& label = buildItem<SimpleTextItem>(parent, style, pResourcesPath);
  label.changeText(text);
  label.pDisplayGroup.setPosition(position);
  return label;
}

// The item must have a `floatingpoints` child. Smaller y is higher: from y 400 with a rise of 80
// the label ends at 320. It is removed after 1500 milliseconds, so callers should not keep the
// reference longer.
SimpleTextItem& Game::floatPoints(const std::string& text, Vec2 at, float rise) {
  SimpleTextItem& label = addLabel(pGameGroup, *pItemXML->child("floatingpoints"), text, at);
  Group& group = label.pDisplayGroup;
  group.scope().tween(group, {.y = at.y - rise,
                              .scale = 1.5f,
                              .alpha = 0,
                              .time = 1500,
                              .easing = easeOut,
                              .onComplete = [&group] { group.remove(); }});
  return label;
}

PlayCurtain& Game::addCurtain(Vec2 center) {
  auto& curtain = pDisplayGroup.attach<PlayCurtain>(pItemXML->child("playbutton"));
  curtain.pDisplayGroup.setPosition(center);
  return curtain;
}

void burstStars(Group& parent, Vec2 position) {
  parent.add<Emitter>(Path("resource/particles/stars.json"), position);
}
