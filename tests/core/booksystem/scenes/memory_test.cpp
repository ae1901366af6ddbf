/*
 * Plays the memory game by touch and judges it by the pictures on the screen, not by the game's
 * own state. A card is face down while its back is visible, and a toy picture of nearly full width
 * marks one that is face up. openMemory deals, turn and faceAt act on single cards, and win builds
 * on them to finish a deal without knowing its order. The waits follow the turning of the cards,
 * as a tap at the wrong moment is refused.
 */
#include <map>
#include <set>

#include "core/booksystem/scenes/wholescenes.h"

namespace {

class CardMemory : public WholeSceneTest {
 protected:
  CardMemory() {
    addPictures({"back", "frame"}, Color{0.2f, 0.4f, 0.8f});
    for (int i = 1; i <= 8; ++i) addPictures({fmt::format("toy{}", i)}, kBlack);
  }

  // A deal needs rows x columns / 2 different pictures: 3 x 4 uses six of the eight offered, while
  // 2 x 3 with three pictures uses them all.
  void openMemory(int rows, int columns, int pictures = 8) {
    std::string items;
    for (int i = 1; i <= pictures; ++i)
      items += itemXml("item", fmt::format("toy{}", i), R"(width="80" height="80")");
    openWholeScene("memory",
                   fmt::format(R"(<memory rows="{}" columns="{}" cardwidth="120"
        cardheight="140" left="300" top="200"><carditems>{}</carditems>{}{}</memory>)",
                               rows, columns, items,
                               itemXml("cardback", "back", R"(width="100" height="120")"),
                               itemXml("cardfront", "frame", R"(width="100" height="120")")));
  }

  std::vector<Seen> backs() const { return board.pictures("assets/back"); }
  /// The picture face up on the card at that place, if any.
  std::optional<std::string> faceAt(Vec2 at) const {
    for (const Seen& toy : board.pictures("assets/toy")) {
      // Toys are 80 wide at full size, so one measuring 70 or less, like a card narrowed in
      // mid-turn, is not taken as face up.
      if (toy.box.contains(at) && toy.box.width() > 70) return toy.name;
    }
    return std::nullopt;
  }
  // Gives an empty string when the tap was refused or no picture is up after 300 ms.
  std::string turn(Vec2 at) {
    tap(at);
    wait(300);
    return faceAt(at).value_or("");
  }

  /// Plays as a child with a perfect memory: first any known pair, else a new card and then its
  /// twin if it has been seen. Returns the pictures that were dealt.
  std::map<std::string, int> win() {
    // seen holds the places of unmatched pictures by name, dealt counts how often each picture was
    // found, and known lists the places already turned once.
    std::map<std::string, std::vector<Vec2>> seen;
    std::map<std::string, int> dealt;
    std::set<std::pair<float, float>> known;
    // The limit of 100 rounds ends the loop if the game never finishes, and the caller's popup
    // check then fails.
    for (int guard = 0; guard < 100 && !popupShown(); ++guard) {
      std::vector<Vec2> hidden;
      for (const Seen& back : backs()) hidden.push_back(back.at());
      if (hidden.empty()) break;
      // Two known places arise when a second card repeats an older picture. After A, B and then C,
      // A, the picture A has both places and is taken in the next round.
      const auto pair =
          std::ranges::find_if(seen, [](const auto& kv) { return kv.second.size() == 2; });
      if (pair != seen.end()) {
        turn(pair->second[0]);
        turn(pair->second[1]);
        seen.erase(pair);
        wait(100);
        continue;
      }
      // Comparing exact coordinates works because a card that turns back lies where it was.
      const auto fresh = std::ranges::find_if(hidden, [&](Vec2 at) {
        return !known.contains({at.x, at.y});
      });
      if (fresh == hidden.end()) break;
      const Vec2 first = *fresh;
      const std::string name = turn(first);
      known.insert({first.x, first.y});
      ++dealt[name];
      std::optional<Vec2> twin;
      if (seen.contains(name)) twin = seen[name][0];
      Vec2 second{};
      if (twin) {
        second = *twin;
        turn(second);
        seen.erase(name);
      } else {
        seen[name].push_back(first);
        const auto other = std::ranges::find_if(hidden, [&](Vec2 at) {
          return !known.contains({at.x, at.y});
        });
        if (other == hidden.end()) continue;
        second = *other;
        const std::string secondName = turn(second);
        known.insert({second.x, second.y});
        ++dealt[secondName];
        if (secondName == name) {
          seen.erase(name);
        } else {
          seen[secondName].push_back(second);
        }
      }
      // Leaves time for two unlike cards to turn back, so that the next round finds their backs
      // again. A known pair stays up and needs only the short wait above.
      wait(1400);
    }
    return dealt;
  }
};

TEST_F(CardMemory, ATwelveCardDealIsWonByTouchAndWonAgainAfterAReplay) {
  openMemory(3, 4);
  EXPECT_GT(played("tick.wav"), 0);
  for (int deal = 0; deal < 2; ++deal) {
    ASSERT_EQ(backs().size(), 12u);
    const auto dealt = win();
    ASSERT_TRUE(popupShown());
    EXPECT_EQ(dealt.size(), 6u);
    for (const auto& [name, count] : dealt) EXPECT_EQ(count, 2) << name;
    // Matched cards stay on the board, so all twelve toys are visible at the win.
    EXPECT_EQ(board.pictures("assets/toy").size(), 12u);
    playAgain();
  }
}

TEST_F(CardMemory, TapsAreRefusedOnATurnedCardAndWhileTwoAreUp) {
  openMemory(2, 3, 3);
  const Vec2 once = backs().at(0).at();
  tap(once);
  tap(once);
  wait(300);
  EXPECT_EQ(backs().size(), 5u) << "a card tapped twice turns once";
  tap(once);
  wait(300);
  EXPECT_EQ(backs().size(), 5u) << "a face-up card takes no tap";

  // Turns second cards until two do not match; matched ones stay up.
  std::string first = faceAt(once).value_or("");
  bool mismatch = false;
  // The first pass goes on with the card turned above, and later passes open a new first card. A
  // match leaves both cards up and the loop tries again.
  while (!mismatch && !backs().empty()) {
    if (first.empty()) first = turn(backs().at(0).at());
    mismatch = turn(backs().at(0).at()) != first;
    first.clear();
  }
  ASSERT_TRUE(mismatch) << "the fixture's deal needs a mismatch";
  // The two unlike cards are still up and not in this count, which is why down + 2 backs are
  // expected once they have turned.
  const std::size_t down = backs().size();
  ASSERT_GT(down, 0u);
  const Vec2 third = backs().at(0).at();
  tap(third);
  wait(250);
  EXPECT_FALSE(faceAt(third)) << "while two cards are up";
  // Counted from the second card's tap, the waits put the first refused tap at 300 ms, the next at
  // 1190 ms and the accepted one at 1440 ms.
  wait(640);
  tap(third);
  wait(250);
  EXPECT_FALSE(faceAt(third)) << "while they turn back";
  EXPECT_EQ(backs().size(), down + 2);
  EXPECT_FALSE(turn(third).empty()) << "once they are down";
}

TEST_F(CardMemory, ThePopupsBackButtonLeavesTheWonDealAsItIs) {
  openMemory(2, 2, 2);
  win();
  ASSERT_TRUE(popupShown());
  wait(2500);
  tap(*image("backbutton"));
  wait(100);
  // Checked soon after the tap, while the scene is still there. A new deal would have hidden the
  // toys.
  EXPECT_EQ(board.pictures("assets/toy").size(), 4u) << "no new deal";
  wait(1000);
  EXPECT_EQ(gScenes->sceneName(), scenes::kActivities);
}

TEST_F(CardMemory, LeavingReleasesOnlyWhatTheSceneLoaded) {
  openMemory(2, 2);
  ASSERT_NE(gSoundManager->getHandlerById("tick"), nullptr);
  gotoBookMenu("test");
  wait(1000);
  // tick came with the scene's own preloading and goes with it. The other two sounds were not
  // loaded by the scene and must outlive it.
  EXPECT_EQ(gSoundManager->getHandlerById("tick"), nullptr);
  EXPECT_NE(gSoundManager->getHandlerById("maintheme"), nullptr);
  EXPECT_NE(gSoundManager->getHandlerById("endgame"), nullptr);
}

}  // namespace
