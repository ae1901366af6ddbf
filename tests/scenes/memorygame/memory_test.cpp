/*
 * Plays the memory game by touch, from the popup that asks for the card count to the one that ends
 * a won game. The tests know the table only through the pictures on it: faceDown and faceUp read
 * the cards from the board, turn taps one and names its face, and win and turnAMismatch build
 * whole moves from these. Opening the board deals a first table under the popup, so a test either
 * closes the popup to play that table or chooses a count for a new one. The waits follow the
 * turning of the cards and the 1200 ms after which two different ones turn back.
 */
#include <map>
#include <set>

#include "core/booksystem/soundmanager.h"
#include "core/designarea.h"
#include "core/navigation.h"
#include "platform/system/jsontable.h"
#include "support/testgame.h"
#include "support/testshell.h"

namespace {

const Path kDataFile = inDocuments("memorydata.json");
constexpr float kFullCard = 216;
/// The cards of four rows, squeezed to fit the table.
constexpr float kSqueezedCard = kFullCard * 700 / 864;

class CardGame : public ShellTest {
 protected:
  Vec2 design(Vec2 at) const { return designOrigin() + at; }

  /// Opens the board, where the card-count popup comes up over a first deal.
  void openBoard() {
    open(scenes::kMemoryGame);
    wait(400);
  }

  /// Leaves the table as it was dealt under the popup.
  void closePopup() {
    tapPicture("closebutton");
    wait(800);
  }

  /// Drags the knob to that place of the track, in design units, and plays.
  void chooseAndPlay(std::optional<float> knobX) {
    // Without a place the knob stays where the popup put it, so the remembered count is dealt.
    if (knobX) {
      const Vec2 knob = image("memorylevel/knob")->contentBounds().center();
      drag(knob, {design({*knobX, 0}).x, knob.y});
    }
    tapPicture("playbutton");
    wait(1200);
  }

  std::vector<Seen> faceDown() const {
    std::vector<Seen> down;
    for (const Seen& back : board.pictures("memorygame/cardback")) {
      // A card in mid-turn is drawn narrower. Asking for 90 % of the smaller card size, 157.5,
      // leaves out cards that are still turning or growing, for both sizes of card.
      if (back.box.width() > kSqueezedCard * 0.9f) down.push_back(back);
    }
    return down;
  }
  std::vector<Seen> faceUp() const {
    std::vector<Seen> up;
    for (const Seen& face : board.pictures("memorygame/faces/")) {
      // Half the smaller card, 87.5, is enough here, so a face counts as up before its turn has
      // quite ended.
      if (face.box.width() > kSqueezedCard * 0.5f) up.push_back(face);
    }
    return up;
  }
  std::optional<std::string> faceAt(Vec2 at) const {
    for (const Seen& face : faceUp()) {
      if (face.box.contains(at)) return face.name;
    }
    return std::nullopt;
  }
  /// Taps a card, and waits until it has turned.
  std::string turn(Vec2 at) {
    tap(at);
    wait(250);
    return faceAt(at).value_or("");
  }
  bool finishShown() const { return image("finish/") != nullptr; }

  /// Plays as a child who remembers every card that was seen turned: a known pair first, else an
  /// unknown card and then its twin if it was seen, else another unknown one. Tells how often
  /// each face was seen.
  std::map<std::string, int> win() {
    using Place = std::pair<float, float>;
    // Holds the places of faces whose pair is still to be taken, while the set below holds the
    // places turned so far. Places are compared as exact floats, so a card must lie in the same
    // spot whenever it is looked at.
    std::map<std::string, std::vector<Vec2>> seen;
    std::set<Place> known;
    std::map<std::string, int> dealt;
    // Finds a face-down card not yet looked at, or gives (-1, -1) if there is none. The caller's
    // list may date from before the last tap, which is why a card can be left out by name of its
    // place.
    const auto unknown = [&](const std::vector<Seen>& down, std::optional<Vec2> besides = {}) {
      for (const Seen& card : down) {
        if (!known.contains({card.at().x, card.at().y}) && card.at() != besides) return card.at();
      }
      return Vec2{-1, -1};
    };
    const auto look = [&](Vec2 at) {
      std::string name = turn(at);
      // A card counts only at its first look, so turning it again to take a pair does not raise
      // its face above two.
      if (known.insert({at.x, at.y}).second) ++dealt[name];
      return name;
    };
    for (int guard = 0; guard < 100 && !finishShown(); ++guard) {
      const std::vector<Seen> down = faceDown();
      if (down.empty()) break;
      // Two places are on record when the second card of a mismatch had the face of one seen
      // earlier. That pair is taken before anything new is turned.
      const auto pair =
          std::ranges::find_if(seen, [](const auto& kv) { return kv.second.size() == 2; });
      if (pair != seen.end()) {
        look(pair->second[0]);
        look(pair->second[1]);
        seen.erase(pair);
        wait(300);
        continue;
      }
      const Vec2 first = unknown(down);
      if (first.x < 0) break;
      const std::string name = look(first);
      // The first card's twin is known, so the pair is completed at once and its record dropped.
      if (seen.contains(name)) {
        look(seen[name][0]);
        seen.erase(name);
        wait(300);
        continue;
      }
      const Vec2 second = unknown(down, first);
      if (second.x < 0) break;
      const std::string other = look(second);
      if (other == name) {
        wait(300);
        continue;
      }
      seen[name].push_back(first);
      seen[other].push_back(second);
      // Longer than the 1200 ms of a mismatch, so both cards are down again when the next round
      // reads the table. After a pair 300 ms will do, as its cards stay up.
      wait(1500);
    }
    return dealt;
  }

  /// Turns cards until two different ones are up, and tells where they lie.
  std::pair<Vec2, Vec2> turnAMismatch() {
    for (int guard = 0; guard < 10; ++guard) {
      const std::vector<Seen> down = faceDown();
      if (down.size() < 2) break;
      const std::string first = turn(down[0].at());
      if (turn(down[1].at()) != first) return {down[0].at(), down[1].at()};
      wait(300);
    }
    ADD_FAILURE() << "the deal gave no two different cards";
    return {};
  }

  Board board{*this};
};

struct Count {
  float knobX;
  int cards;
  int columns;
  int rows;
  float cardSide;
};

TEST_F(CardGame, EveryCountIsDealtInItsGridAndWonByTouch) {
  // The counts rest 77 apart on the track: 8 at 579, 12 at 656, 16 at 733 and 20 at 810. So 560
  // stops at the lowest count, 809 still gives 16 though it is one unit short of 20, and 900 goes
  // past the end.
  const Count counts[] = {
      {560, 8, 4, 2, kFullCard},
      {656, 12, 4, 3, kFullCard},
      {809, 16, 4, 4, kSqueezedCard},
      {900, 20, 5, 4, kSqueezedCard},
  };
  openBoard();
  EXPECT_THAT(texts(), Contains("8")) << "the count that Play deals, before the knob moves";
  EXPECT_EQ(played("memorygamecount"), 1);
  EXPECT_NEAR(image("memorylevel/knob")->contentPosition().x, design({579, 0}).x, 0.5f);
  for (const Count& count : counts) {
    SCOPED_TRACE(count.cards);
    sounds.clear();
    chooseAndPlay(count.knobX);
    // The stored level is the count in fours less one: 8 cards give 1 and 20 give 4.
    EXPECT_EQ(loadTable(kDataFile).value_or(Json())["level"], (count.cards / 4) - 1);
    const std::vector<Seen> cards = faceDown();
    ASSERT_EQ(cards.size(), static_cast<std::size_t>(count.cards));
    std::set<float> columns;
    std::set<float> rows;
    Rect grid = cards[0].box;
    for (const Seen& card : cards) {
      EXPECT_NEAR(card.box.height(), count.cardSide, 1);
      // Rounding merges cards whose centres differ by a fraction, so the sets count real columns
      // and rows.
      columns.insert(std::round(card.at().x));
      rows.insert(std::round(card.at().y));
      grid = grid.united(card.box);
    }
    EXPECT_EQ(columns.size(), static_cast<std::size_t>(count.columns));
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(count.rows));
    EXPECT_THAT(grid.center(), isNear(gStage->center(), 1));
    // The overlap with the visible area equals the grid itself only if no card sticks out.
    EXPECT_EQ(grid.intersected(visibleArea()), grid);

    const auto dealt = win();
    ASSERT_TRUE(finishShown());
    EXPECT_EQ(dealt.size(), static_cast<std::size_t>(count.cards / 2));
    for (const auto& [face, times] : dealt) EXPECT_EQ(times, 2) << face;
    EXPECT_EQ(faceUp().size(), static_cast<std::size_t>(count.cards));
    EXPECT_GT(played("sparkle"), 0);
    wait(1200);
    tapPicture("resetbutton");
    wait(800);
    ASSERT_TRUE(image("memorylevel/knob")) << "the restart asks for a count";
  }
}

TEST_F(CardGame, TheCountPopupOpensOnTheCountThatItDeals) {
  // Level 3 stands for (3 + 1) * 4 = 16 cards, and must be stored before the board opens.
  saveTable({{"level", 3}}, kDataFile);
  openBoard();
  EXPECT_THAT(texts(), Contains("16"));
  EXPECT_NEAR(image("memorylevel/knob")->contentPosition().x, design({733, 0}).x, 0.5f);
  chooseAndPlay(std::nullopt);
  EXPECT_EQ(faceDown().size(), 16u);

  // The last count is only at the very end of the track, and the knob stops there.
  tapPicture("optionsbutton");
  wait(800);
  tapPicture("resetbutton");
  wait(1400);
  sounds.clear();
  const Vec2 knob = image("memorylevel/knob")->contentBounds().center();
  drag(knob, {design({1000, 0}).x, knob.y});
  EXPECT_THAT(texts(), Contains("20"));
  EXPECT_NEAR(image("memorylevel/knob")->contentPosition().x, design({810, 0}).x, 0.5f);
  EXPECT_EQ(played("snap"), 1) << "once, when the count changed";
  tapPicture("closebutton");
  wait(800);
  EXPECT_EQ(faceDown().size(), 16u) << "closing keeps the table as it was";
  // The choice is stored when the knob moves, not when the cards are dealt: level 4 is on file
  // while 16 cards still lie on the table.
  EXPECT_EQ(loadTable(kDataFile).value_or(Json())["level"], 4);
}

TEST_F(CardGame, TwoDifferentCardsTurnBackByThemselvesOrAtTheNextTap) {
  openBoard();
  // The place is noted under the popup. Playing the same count of 8 puts a card there again, and
  // the tap at 700 ms meets it while it grows.
  const Vec2 early = faceDown().at(0).at();
  tapPicture("playbutton");
  wait(700);
  tap(early);
  wait(600);
  EXPECT_TRUE(faceUp().empty()) << "a card tapped while the deal grows stays down";

  const auto [first, second] = turnAMismatch();
  tap(first);
  // Turning the second card took 250 ms, so about 950 ms have passed and both are still up. The
  // next 500 ms go beyond the limit of 1200.
  wait(700);
  EXPECT_EQ(faceUp().size(), 2u) << "a face-up card takes no tap";
  wait(500);
  EXPECT_FALSE(faceAt(first) || faceAt(second)) << "1200 ms after the second card";

  const auto [again, other] = turnAMismatch();
  const Vec2 third = faceDown().at(0).at();
  sounds.clear();
  EXPECT_FALSE(turn(third).empty());
  wait(100);
  EXPECT_FALSE(faceAt(again) || faceAt(other)) << "at once, at the third tap";
  EXPECT_EQ(faceUp().size(), 1u);
  // One sound for the two cards going back and one for the third coming up.
  EXPECT_EQ(played("flipcard"), 2);
}

TEST_F(CardGame, AFoundPairStaysUpAndTheNextTapTurnsOnlyTheNewCard) {
  openBoard();
  closePopup();
  std::map<std::string, Vec2> seen;
  std::optional<std::pair<Vec2, Vec2>> pair;
  for (const Seen& card : faceDown()) {
    const std::string name = turn(card.at());
    if (seen.contains(name)) {
      turn(seen[name]);
      pair = {seen[name], card.at()};
      break;
    }
    seen[name] = card.at();
    wait(100);
  }
  ASSERT_TRUE(pair);
  // Cleared once the pair is up, so the count below holds only the sounds of the next tap.
  sounds.clear();
  const Vec2 next = faceDown().at(0).at();
  turn(next);
  wait(300);
  EXPECT_EQ(played("flipcard"), 2) << "once for the pair that stays up, once for the new card";
  EXPECT_TRUE(faceAt(pair->first) && faceAt(pair->second) && faceAt(next));
}

TEST_F(CardGame, TheMenuLiesBetweenTheSideBarsAndDealsAnewWithNoCardUp) {
  // The screen's shape has to be set before the launch, which builds the stage from it.
  options.device = {.pixelWidth = 2400, .pixelHeight = 1000};
  launch();
  openBoard();
  closePopup();
  // The card is left up on purpose: the new deal must not take over its turned state.
  turn(faceDown().at(0).at());
  ASSERT_EQ(faceUp().size(), 1u);
  tapPicture("optionsbutton");
  wait(800);
  for (const char* button : {"optionsbutton", "resetbutton", "common/homebutton", "musicon"}) {
    const Rect box = image(button)->contentBounds();
    EXPECT_EQ(box.intersected(visibleArea()), box) << button;
  }
  tapPicture("resetbutton");
  wait(1400);
  chooseAndPlay(656);
  EXPECT_TRUE(faceUp().empty());
  EXPECT_EQ(faceDown().size(), 12u);
}

TEST_F(CardGame, TheFinishPopupCheersAndLeadsOnwards) {
  openBoard();
  closePopup();
  win();
  ASSERT_TRUE(finishShown());
  EXPECT_EQ(played("crowd"), 1);
  EXPECT_TRUE(image("finish/standing"));
  EXPECT_FALSE(image("finish/cheering") || image("sharebutton") || image("common/okbutton"));
  // The change from standing to cheering, and with it the music, falls within these 1100 ms.
  wait(1100);
  EXPECT_FALSE(image("finish/standing"));
  EXPECT_TRUE(image("finish/cheering"));
  EXPECT_THAT(gAudio->soundOn(2)->name, HasSubstr("endgame"));
  EXPECT_EQ(gAudio->volume(2), 0.7f);
  EXPECT_EQ(played("memorygamewin"), 1);

  tapPicture("common/homebutton");
  wait(1000);
  EXPECT_EQ(gScenes->sceneName(), scenes::kMainMenu);
  EXPECT_THAT(gAudio->soundOn(2)->name, HasSubstr("maintheme"));
  EXPECT_EQ(gAudio->volume(2), SoundManager::kDefaultMusicVolume);
}

TEST_F(CardGame, TheBoardsHomeButtonLeadsToTheBookMenu) {
  openBoard();
  closePopup();
  tapPicture("backbutton");
  wait(1000);
  EXPECT_EQ(gScenes->sceneName(), scenes::kActivities);
}

TEST_F(CardGame, ClosingTheFinishPopupAtOnceLeavesTheBoardsMusicPlaying) {
  openBoard();
  closePopup();
  win();
  ASSERT_TRUE(finishShown());
  tapPicture("closebutton");
  // Waits past the moment at which the popup would have begun its own music, to show that closing
  // it cancels that start.
  wait(2000);
  EXPECT_FALSE(finishShown());
  EXPECT_EQ(faceUp().size(), 8u);
  EXPECT_THAT(gAudio->soundOn(2)->name, HasSubstr("maintheme"));
  EXPECT_EQ(gAudio->volume(2), SoundManager::kDefaultMusicVolume);
}

TEST_F(CardGame, LeavingInTheMiddleOfATurnLeavesNothingBehind) {
  open(scenes::kActivities);
  wait(3000);
  const Census before = census();
  // The moments run from the tap itself to 1000 ms after it, short of the 1200 ms of a mismatch,
  // so turns or a pending turn back are cut off at different stages.
  for (const Milliseconds moment : {0.0, 50.0, 150.0, 1000.0}) {
    SCOPED_TRACE(moment);
    openBoard();
    closePopup();
    turnAMismatch();
    turn(faceDown().at(0).at());
    tap(faceDown().at(0).at());
    wait(moment);
    tapPicture("backbutton");
    wait(3000);
    ASSERT_EQ(gScenes->sceneName(), scenes::kActivities);
    EXPECT_EQ(census(), before);
  }
}

TEST_F(CardGame, ABrokenLayoutIsTracedAndTheRestOfItsScreenIsLeftOut) {
  addResource("resource/popups/memorylevelpopup.xml", "<scene>");
  addResource("resource/popups/puzzlecompleted.xml", "<scene>");
  openBoard();
  EXPECT_EQ(traced("[Login Scene] - Error: Login XML file doesn't exist"), 1);
  EXPECT_EQ(faceDown().size(), 8u) << "the first deal lies under the dark popup";
  EXPECT_FALSE(image("playbutton"));

  open(scenes::kFinishMemoryPopup);
  EXPECT_EQ(traced("Error: Scene XML file doesn't exist"), 1);

  addResource("resource/memorygame/memoryscreen.xml", "<layer>");
  openBoard();
  // The popup's message contains the board's as a part. The first count is therefore 2, and taking
  // off the one marked [Login Scene] leaves the board's own.
  EXPECT_EQ(traced("Error: Login XML file doesn't exist") - traced("[Login Scene]"), 1);
  EXPECT_TRUE(faceDown().empty());
  EXPECT_EQ(gScenes->overlayName(), "");
  for (const char* file : {"memorylevelpopup.xml", "puzzlecompleted.xml", "memoryscreen.xml"})
    expectBadResource(file);
}

}  // namespace
