/*
 * Runs a game round by round: `play` leads to `dealNext`, directly or through the curtain, and
 * `finishRound` leads back to it through `nextIteration` after a pause. `pGameFinished` closes a
 * round at once, while its group stays on the screen until the next is dealt. `pIteration` counts
 * the rounds dealt and decides which is the last. The helpers for copies and the check button ask
 * `playing()`, so they rest during the pause.
 */
#include "core/booksystem/scenegames/framework/roundgame.h"

#include "core/booksystem/scenegames/framework/playcurtain.h"
#include "core/booksystem/sceneitems/buttonitem.h"
#include "core/booksystem/sceneitems/elasticbuttonitem.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/buttons.h"
#include "platform/input/touchtracker.h"

namespace {

constexpr Color kSolvedGreen = Color::hex(0x2f8f00);
constexpr Milliseconds kCheerInterval = 150;

}  // namespace

void RoundGame::readItem(const XmlNode& /*item*/) {
  if (pOptions.waitsForPlay) pCurtain = addCurtain();
}

void RoundGame::play() {
  // Before the curtain, so the game is reset whether or not it waits for the button.
  onStart();
  if (!pCurtain) return dealNext();
  pCurtain->raise([this] { dealNext(); });
}

void RoundGame::nextIteration() {
  clearRound([this] { dealNext(); });
}

void RoundGame::dealNext() {
  ++pIteration;
  pGameFinished = false;
  pRound.remove();
  pRound = pGameGroup.add<Group>();
  // The new round was added on top and would cover the button.
  if (pCheckButton) pCheckButton->toFront();
  dealRound(*pPuzzles.next());
}

void RoundGame::finishRound() {
  // A second call in the same round would start another timer and deal twice.
  if (!playing()) return;
  pGameFinished = true;
  pTryAgain.cancel();
  playSound("completed");
  const bool isLast = pIteration >= pIterations;
  // Started before the report, so that a book which restarts the game on it cancels this too.
  pPlayScope.after(pOptions.pause,
                   [this, isLast] { isLast ? reportCompleted() : nextIteration(); });
  // With `ProgressExceptLast` and 3 rounds, the first two report 1 of 3 and 2 of 3, and the third
  // sends no `kRoundSolved`.
  const bool withProgress = pOptions.report == RoundReport::WithProgress ||
                            (pOptions.report == RoundReport::ProgressExceptLast && !isLast);
  if (withProgress) {
    pDisplayGroup.dispatch({game_events::kRoundSolved, GameProgress{pIteration, pIterations}});
  } else if (pOptions.report == RoundReport::Bare ||
             (pOptions.report == RoundReport::BareExceptLast && !isLast)) {
    pDisplayGroup.dispatch({game_events::kRoundSolved});
  }
}

void RoundGame::dealAgain() {
  if (!playing()) return;
  pGameFinished = true;
  pPlayScope.after(pOptions.pause, [this] {
    // Makes up for the increment in `dealNext`, so the fresh round has the same number: round 2
    // goes to 1 and back to 2. The puzzles still move on by one.
    --pIteration;
    nextIteration();
  });
}

void RoundGame::judge(bool solved, const std::vector<Vec2>& stars, TryAgain tryAgain) {
  if (!solved) {
    playSound("wrong");
    return reject(tryAgain);
  }
  // The stars go into the round's group, which stays until the pause is over.
  for (const Vec2 point : stars) burstStars(point);
  finishRound();
}

void RoundGame::refuse(Piece& piece) {
  playSound("snap");
  report(GameEvent::Wrong);
  piece.returnHome();
}

void RoundGame::addCopySource(DisplayObject& source, DragStyle style,
                              std::function<void(Piece&)> makeCopy) {
  const auto drawCopy = [this, &source, style, makeCopy = std::move(makeCopy)](const Touch& touch) {
    Piece& copy = addPiece(source.position(), style);
    // Must come before `grab`, which takes the piece at once and so runs the `onPick` that
    // `makeCopy` may have set.
    makeCopy(copy);
    copy.grab(touch);
  };
  // Tied to the scope of `source`, because the callback keeps a reference to it.
  trackTouches(source.scope(), source,
               {.accepts = [this](const Touch&) { return playing(); }, .onPress = drawCopy});
}

bool RoundGame::addCheckButton(CheckButton kind, Callback checkResult, Vec2 defaultPosition) {
  XmlNode* xml = pItemXML->child("checkbutton");
  if (!xml) return false;
  const auto check = [this, checkResult = std::move(checkResult)] {
    if (playing()) checkResult();
  };
  const Path common = "resource/common/";
  if (kind == CheckButton::Elastic || kind == CheckButton::ElasticAtTap) {
    auto& button = buildItem<ElasticButtonItem>(pGameGroup, *xml, common);
    // `Elastic` hands the check to the button itself, while `ElasticAtTap` listens for the tap on
    // its group. The cast gives both arms the type void.
    kind == CheckButton::Elastic ? button.setCallback(check)
                                 : void(button.pDisplayGroup.onTap(pScope, check));
    pCheckButton = button.pDisplayGroup;
  } else {
    pCheckButton = kind == CheckButton::Push
                       ? buildItem<ButtonItem>(pGameGroup, *xml, pResourcesPath).pDisplayGroup
                       : buildItem<ImageItem>(pGameGroup, *xml, common).pDisplayGroup;
    pCheckButton->onTap(pScope, check);
  }
  pCheckButton->setPosition(
      {xml->number("left", defaultPosition.x), xml->number("top", defaultPosition.y)});
  return true;
}

void RoundGame::cheer(const std::vector<SimpleTextItem*>& labels) {
  Milliseconds delay = 0;
  for (SimpleTextItem* label : labels) {
    Group& group = label->pDisplayGroup;
    // The delay adds up, so three labels start at 150, 300 and 450. The timer belongs to the
    // label's own group, which it refers to.
    group.scope().after(delay += kCheerInterval, [label, &group] {
      label->setTextColor(kSolvedGreen);
      springFrom(group.scope(), group, 0.6f, 1000);
      ::burstStars(*group.parent(), {group.x, group.visible ? group.y : 0});
      group.toFront();
    });
  }
}
