/*
 * Deals a row of ten balls per target number and compares how many balls stand at the right end
 * with that target. A drag goes through `slide`, which keeps the balls in order, and `checkResult`
 * then reads the state from the balls' positions alone. With a check button the child asks for the
 * check; without one, each release makes it. Either way, rows that are wrong roll back.
 */
#include "core/booksystem/scenegames/maths/abacus.h"

#include <fmt/core.h>

#include "platform/input/touchtracker.h"
#include "platform/system/files.h"
#include "util/easing.h"

namespace {

// Has to match the length of `Row::balls`, or the rows no longer fit the parameters of `slide` and
// `numberShown`.
constexpr int kBalls = 10;
constexpr Vec2 kBallSize{72, 71};
constexpr float kTravel = 180;
/// A ball that stops less than this short of the right end still counts.
constexpr float kSlack = 20;
constexpr float kRowPitch = 80;

float homeOf(int ball) { return 163 - static_cast<float>(ball) * kBallSize.x; }

/// Moves one ball, which pushes those that it runs into.
void slide(const std::array<Image*, kBalls>& balls, int moved, float x) {
  // Ball 2 has its home at 19; dragged to 100, it gives a shift of 81. Ball 1 must then stand at
  // 172 or beyond and ball 0 at 244 or beyond, while balls to its left move only if they are
  // further right than their own home plus 81.
  const float shift = std::clamp(x - homeOf(moved), 0.f, kTravel);
  for (int i = 0; i < kBalls; ++i) {
    const float pushedTo = homeOf(i) + shift;
    if (i == moved || (i < moved ? balls[i]->x < pushedTo : balls[i]->x > pushedTo))
      balls[i]->x = pushedTo;
  }
}

int numberShown(const std::array<Image*, kBalls>& balls) {
  int count = 0;
  // Ball 0 ends its travel at 343, so it counts once its x is above 323.
  for (int i = 0; i < kBalls; ++i) count += homeOf(i) + kTravel - balls[i]->x < kSlack;
  return count;
}

}  // namespace

Abacus::Abacus()
    : RoundGame({.start = Start::Chooser,
                 .area = kSmallArea,
                 .needs = {"resourcepath", "textstyle", "puzzles/puzzle/min", "puzzles/puzzle/max",
                           "puzzles/puzzle/numrows"},
                 .report = RoundReport::BareExceptLast}) {}

void Abacus::buildGame(const XmlNode& item) {
  pPictures = pResourcesPath + item.attribute("resourcepath", "");
  while (gFiles->exists(pPictures + fmt::format("ball{}.png", pMostRows + 1))) ++pMostRows;
  pGameGroup.add<Image>(pPictures + "abacusframe.png", Vec2{964, 610});
  pMustCheck = addCheckButton(CheckButton::Push, [this] { checkResult(); });
}

void Abacus::dealRound(const XmlNode& puzzle) {
  const int least = readClamped(puzzle, "min", 1, 0, kBalls);
  const auto targets = shuffledNumbers(least, readClamped(puzzle, "max", kBalls, least, kBalls));
  const int numRows =
      readClamped(puzzle, "numrows", 1, 1, std::min<int>(targets.size(), pMostRows));

  pRows.clear();
  auto& rows = round().add<Group>();
  for (int i = 0; i < numRows; ++i) addRow(rows, targets[i]);
  rows.setPosition({62, 45 - rows.size().y / 2});
}

void Abacus::addRow(Group& rows, int target) {
  const std::size_t index = pRows.size();
  auto& group = rows.add<Group>();
  group.y = static_cast<float>(index) * kRowPitch;
  group.add<Image>(pPictures + fmt::format("bar{}.png", index + 1), Vec2{1049, 72});
  Row& row = pRows.emplace_back(target);
  for (int i = 0; i < kBalls; ++i) {
    row.balls[i] = &group.add<Image>(pPictures + fmt::format("ball{}.png", index + 1), kBallSize,
                                     Vec2{homeOf(i), 0});
    letSlide(index, i);
  }
  XmlNode& style = *pItemXML->child("textstyle");
  addLabel(group, style, std::to_string(target), style.position());
}

// The handlers look the row up by index, because `pRows` may move its rows in memory as more are
// added.
void Abacus::letSlide(std::size_t row, int index) {
  Image& ball = *pRows[row].balls[index];
  // Shared, since `take` and `move` each hold their own copy of the captures.
  const auto grip = std::make_shared<float>();
  const auto fingerX = [&ball](const Touch& touch) {
    return ball.parent()->contentToLocal(touch.position).x;
  };
  const auto take = [=, this, &ball](const Touch& touch) {
    // A row that failed a check may still be rolling home, and those tweens would pull against the
    // finger.
    for (const Image* neighbour : pRows[row].balls) neighbour->cancelTweens();
    *grip = fingerX(touch) - ball.x;
  };
  const auto move = [=, this](const Touch& touch) {
    if (playing()) slide(pRows[row].balls, index, fingerX(touch) - *grip);
  };
  const auto release = [this](const Touch&) {
    if (playing() && !pMustCheck) checkResult();
  };
  trackTouches(ball.scope(), ball,
               {[this](const Touch&) { return playing(); }, take, move, release});
}

void Abacus::checkResult() {
  bool allRight = true;
  for (const Row& row : pRows) {
    if (numberShown(row.balls) == row.target) continue;
    allRight = false;
    for (int i = 0; i < kBalls; ++i) {
      round().scope().tween(*row.balls[i], {.x = homeOf(i), .time = 400, .easing = easeOut});
    }
  }
  if (allRight) return finishRound();
  if (pMustCheck) reject(TryAgain::Now);
}
