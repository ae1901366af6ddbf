/*
 * Finds things on the shell's screens by picture name or by text, and taps them as a user would.
 * The parents' gate is passed the same way: its question is read from the shown texts, and the
 * digits are tapped in that order.
 */
#include "support/testshell.h"

#include <algorithm>
#include <sstream>

#include "platform/display/text.h"
#include "util/localize.h"

namespace {

class StandIn final : public Scene {
 public:
  explicit StandIn(SceneParams& record) : pRecord(record) {}
  void create(const SceneParams& params) override { pRecord = params; }

 private:
  SceneParams& pRecord;
};

}  // namespace

void ShellTest::standInFor(const std::string& name) {
  gScenes->define(name, [this] { return std::make_unique<StandIn>(openedWith); });
}

void ShellTest::tapPicture(std::string_view part) {
  const Image* picture = image(part);
  ASSERT_TRUE(picture) << "nothing shows " << part;
  tap(*picture);
}

void ShellTest::tapText(std::string_view text) {
  for (const Text* label : all<Text>()) {
    if (label->shown() && label->text() == text) return tap(*label);
  }
  FAIL() << "nothing says " << text;
}

void ShellTest::tapInList(const Rect& list, const std::function<const DisplayObject*()>& find) {
  constexpr float kMargin = 40;
  constexpr float kDrag = 240;
  for (int drags = 0; drags < 10; ++drags) {
    const DisplayObject* entry = find();
    ASSERT_TRUE(entry) << "nothing in the list to tap";
    const Vec2 at = entry->contentBounds().center();
    if (at.y > list.top + kMargin && at.y < list.bottom - kMargin) return tap(at);
    // In a list from y = 100 to 500, an entry at 620 lies below 460, so the finger goes from 420
    // up to 180. The entry should follow to about 380, and the next turn looks it up afresh.
    const float way = at.y > list.bottom - kMargin ? -kDrag : kDrag;
    // Held still before lifting, so that the list does not fling on past the entry.
    press({list.center().x, list.center().y - way / 2});
    moveTo({list.center().x, list.center().y + way / 2}, 0, 12);
    wait(300);
    release();
    wait(1000);
  }
  FAIL() << "the entry cannot be brought into view";
}

bool ShellTest::arrivesAt(const std::string& scene) {
  return waitUntil([&] { return gScenes->sceneName() == scene && !gScenes->inTransition(); });
}

std::vector<int> ShellTest::digitsAsked() const {
  std::vector<std::string> words;
  for (const char* digit : {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"})
    words.push_back(::_->t(digit));
  std::vector<int> digits;
  for (const std::string& text : texts()) {
    std::istringstream list(text);
    for (std::string word; std::getline(list >> std::ws, word, ',');) {
      // The place in `words` gives the digit: "three, one" yields 3 and 1. Parts that are not
      // exactly a digit's word in the current language are passed over, so other texts on the
      // screen do no harm unless they hold such a word.
      const auto found = std::ranges::find(words, word);
      if (found != words.end()) digits.push_back(static_cast<int>(found - words.begin()) + 1);
    }
  }
  return digits;
}

void ShellTest::passGate() {
  const std::vector<int> digits = digitsAsked();
  ASSERT_EQ(digits.size(), 4u);
  for (const int digit : digits) tapPicture("digit" + std::to_string(digit));
  wait(500);
}
