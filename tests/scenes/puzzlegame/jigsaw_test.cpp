/*
 * Plays whole jigsaws through touches and checks the pieces, sounds, popups and stored progress
 * that result. The Jigsaw fixture pairs a board, which finds pictures on the screen, with a hand,
 * which chooses a picture and level and moves pieces from the tray to their places. A game runs
 * from the chooser through the level popup to the puzzle and ends in the finish popup. Sounds
 * serve as evidence throughout: a sparkle means a piece locked in its own place, a snap that it
 * clicked into another's. Most steps are followed by a wait, since pieces glide and popups take
 * time to open.
 */
#include <cmath>
#include <set>
#include <tuple>

#include "core/booksystem/config.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/soundmanager.h"
#include "core/designarea.h"
#include "core/navigation.h"
#include "platform/audio/audio.h"
#include "platform/display/stage.h"
#include "scenes/puzzlegame/puzzle.h"
#include "scenes/puzzlegame/puzzlecreator.h"
#include "scenes/puzzlegame/puzzlelevels.h"
#include "scenes/slots.h"
#include "support/testgame.h"
#include "support/testjigsaw.h"
#include "support/testshell.h"

namespace {

// The size of the whole picture in design units; a saved jigsaw must keep its proportions, about
// 1.414 to 1.
constexpr Vec2 kPictureSize{960, 679};

/// Plays the jigsaw by touch, knowing only what the screen shows.
class Jigsaw : public ShellTest {
 protected:
  Jigsaw() { hand.addPictures(); }

  /// Starts again on another screen shape, or with the camera.
  void relaunch(int width, int height, bool camera = false) {
    // The options are filled in before launch(), so that the new run starts with them. Tests that
    // go on to play a collection picture call hand.addPictures() again afterwards.
    options.device.pixelWidth = width;
    options.device.pixelHeight = height;
    options.settings.cameraEnabled = camera;
    launch();
  }

  // Turns a point of the layout into a stage point, since the design area does not start at the
  // stage's corner on every screen shape.
  Vec2 inLayout(Vec2 point) const { return designOrigin() + point; }

  void openChooser() {
    gBackTo = {kJigsawBook};
    gScenes->gotoScene(scenes::kChoosePuzzle);
    settle();
  }

  // Both numbers count from 1; level 1 has 4 pieces, level 2 has 9 and level 5 has 35.
  void play(int picture, int level) {
    openChooser();
    hand.startPuzzle(picture, level);
  }

  // Presses a button by name, with no release() needed after it. Declaring this hides the
  // inherited overloads, so the using-declaration below brings them back for press(point), which
  // leaves the finger down until release() or cancel().
  void press(std::string_view button) { hand.press(button); }
  using ShellTest::press;

  Board board{*this};
  JigsawHand hand{*this};
};

// One run of the parameterised test: a level counted from 1 and the screen in pixels.
struct Size {
  int level;
  int width;
  int height;
};

class EveryPieceCount : public Jigsaw, public testing::WithParamInterface<Size> {};

TEST_P(EveryPieceCount, IsFinishedByTouchAndRecordsTheWin) {
  const Size size = GetParam();
  relaunch(size.width, size.height);
  hand.addPictures();
  // Levels count from 1 and the table from 0, so level 3 is entry 2.
  const PuzzleGrid grid = kPuzzleLevels.at(size.level - 1);
  const int count = grid.columns * grid.rows;
  play(2, size.level);
  ASSERT_EQ(gScenes->sceneName(), scenes::kPuzzle);
  EXPECT_EQ(board.pictures(kPieceName).size(), static_cast<std::size_t>(count));
  EXPECT_EQ(played("choosepieces"), 1);

  ASSERT_TRUE(hand.solve(count));
  // A win on a collection picture is recorded twice: as the picture's level and as a completed
  // game for the user.
  EXPECT_EQ(gPuzzlesData->getPuzzleLevel({kPuzzleCollection, 2}), size.level);
  EXPECT_TRUE(gProgressManager->isGameCompleted(User{}.id, "games", sceneOfSlot(kJigsawSlot)));
  EXPECT_EQ(played("crowd"), 1);
  // One sparkle per piece shows that every piece locked in its own place and none did so twice.
  EXPECT_EQ(played("puzzlegame/sound/sparkle"), count);
}

// The widest shape has side bars, which must not get into the pieces.
INSTANTIATE_TEST_SUITE_P(Jigsaw, EveryPieceCount,
                         testing::Values(Size{1, 1334, 750}, Size{2, 1024, 768}, Size{3, 1334, 750},
                                         Size{4, 2400, 1000}, Size{5, 2400, 1000}),
                         [](const auto& info) { return std::to_string(info.param.level); });

TEST_F(Jigsaw, APhotoBecomesAJigsawThatStoresNoLevelButWinsTheGame) {
  relaunch(1334, 750, true);
  // Brought to the picture's width, it is as high as the picture too.
  desktop.camera.photo = pictureMap(640, 453);
  openChooser();
  press("custompuzzlebutton");
  press("takephoto");
  wait(kJigsawSettling);
  ASSERT_EQ(gScenes->overlayName(), scenes::kChooseLevelPopup);
  // Level 2 has 9 pieces, which is the count solve() is given below.
  hand.slideTo(2);
  press("playbutton");
  wait(kJigsawSettling);
  ASSERT_TRUE(hand.solve(9));
  EXPECT_EQ(gPuzzlesData->getPuzzleLevel(customPuzzle()), std::nullopt);
  EXPECT_TRUE(gProgressManager->isGameCompleted(User{}.id, "games", sceneOfSlot(kJigsawSlot)));
}

TEST_F(Jigsaw, TheTrayNeverDealsThePiecesInOrderAndDealsAfreshEachTime) {
  std::set<std::vector<int>> deals;
  openChooser();
  hand.startPuzzle(1, 1);
  for (int deal = 0; deal < 6; ++deal) {
    const auto pieces = hand.trayPieces();
    ASSERT_EQ(pieces.size(), 4u);
    std::vector<int> order;
    // Turns the place where a tray piece belongs into its number in a grid of 2 by 2, so order
    // lists the pieces as the tray shows them.
    for (const Vec2 place : hand.placesOf(pieces)) order.push_back(hand.numberOf(place, {2, 2}));
    EXPECT_NE(order, (std::vector<int>{1, 2, 3, 4}));
    deals.insert(order);
    press("resetbutton");
    press("playbutton");
    wait(kJigsawSettling);
  }
  // Four pieces have 24 orders, 23 without the sorted one. Six deals may repeat by chance, so the
  // test asks only for three different ones.
  EXPECT_GT(deals.size(), 2u);
}

TEST_F(Jigsaw, AFingerInTheTrayLiftsAPieceSidewaysAndScrollsUpright) {
  struct Case {
    Vec2 move;
    bool lifts;
  };
  // Movement adds up along each axis; seven units decide. Sideways is more than half as much
  // sideways movement as upright movement, or none upright at all.
  for (const Case& test : {Case{{6, 0}, false}, Case{{7, 0}, true}, Case{{4, 8}, false},
                           Case{{5, 8}, true}, Case{{0, 7}, false}}) {
    play(1, 3);
    const Seen piece = hand.trayPieces().front();
    press(piece.at());
    moveTo(piece.at() + Vec2{test.move.x, 0});
    moveTo(piece.at() + test.move);
    // Whether lifted or scrolled, the piece now goes up with the finger.
    const bool decided = test.move != Vec2{6, 0};
    // The undecided case stays where it is, because 60 units upwards would themselves decide it.
    if (decided) moveTo(piece.at() + test.move - Vec2{0, 60});
    // The movement used up in deciding does not carry the piece: it is expected 60 units above its
    // old spot, without test.move added.
    const Vec2 expected = piece.at() - Vec2{0, decided ? 60.f : 0.f};
    const auto there = board.pictures(kPieceName, Rect::around(expected, {3, 3}));
    ASSERT_EQ(there.size(), 1u) << test.move.x << "," << test.move.y;
    // A lifted piece is drawn larger than in the tray, so its width tells lifting from scrolling,
    // which moves it just as far.
    EXPECT_EQ(there.front().box.width() > piece.box.width() * 1.2f, test.lifts)
        << test.move.x << "," << test.move.y;
    release();
    wait(kJigsawSettling);
  }
}

TEST_F(Jigsaw, APieceSnapsOnlyWithinHalfItsHeightAndLocksOnlyInItsOwnPlace) {
  relaunch(1024, 768);
  hand.addPictures();
  play(1, 1);
  const Rect area = hand.pictureArea();
  // Where each piece of the layout belongs.
  const auto placeOf = [&](int number) {
    // Numbers run along the rows, so odd ones are on the left and those above 2 in the lower row:
    // 3 gives {240, 509.5}. These are about the middles of the quarters of a picture of 960 x 679.
    return area.topLeft() + Vec2{number % 2 ? 240.f : 720.f, number > 2 ? 509.5f : 170.f};
  };
  // Finds where a piece lies in the tray by where it belongs. The tray is read afresh on each
  // call, because the pieces left in it move as others leave.
  const auto piece = [&](int number) {
    const auto pieces = hand.trayPieces();
    const auto places = hand.placesOf(pieces);
    for (std::size_t i = 0; i < pieces.size(); ++i)
      if (hand.numberOf(places[i], {2, 2}) == number) return pieces[i].at();
    ADD_FAILURE() << "no piece " << number << " in the tray";
    return Vec2{};
  };

  // Half the piece's height above its place is too far; a unit less is near enough.
  hand.lift(piece(1));
  // The lifted piece is drawn larger than those in the tray, so the greatest height on show is its
  // own. It must be measured while the piece is held.
  float reach = 0;
  for (const Seen& shown : board.pictures(kPieceName))
    reach = std::max(reach, shown.box.height() / 2);
  const Vec2 outOfReach = placeOf(1) - Vec2{0, reach + 0.05f};
  hand.carry(outOfReach);
  release();
  wait(kJigsawSettling);
  // This name covers both the sparkle and the snap, so zero means that the piece was simply left
  // lying.
  EXPECT_EQ(played("puzzlegame/sound"), 0);
  hand.slide(outOfReach, placeOf(1) - Vec2{0, reach - 1});
  EXPECT_EQ(played("puzzlegame/sound/sparkle"), 1);
  // Once in its place, it no longer moves.
  hand.slide(placeOf(1), placeOf(1) + Vec2{0, 200});
  EXPECT_THAT(board.pictures(kPieceName, Rect::around(placeOf(1), {4, 4})), Not(IsEmpty()));

  // In another's place a piece clicks, and keeps the right one out until it moves on; even with a
  // free place within reach, the first place in reach decides.
  hand.dropOn(piece(3), placeOf(2));
  EXPECT_EQ(played("puzzlegame/sound/snap"), 1);
  // With place 2 at {720, 170} this is {720, 430}, only 79.5 units above the free place 4. The
  // piece must stay there in silence all the same.
  const Vec2 below = placeOf(2) + Vec2{0, 260};
  hand.dropOn(piece(2), below);
  // Still the one sparkle and the one snap from before; the drop of piece 2 added no sound.
  EXPECT_EQ(played("puzzlegame/sound"), 2);
  EXPECT_THAT(board.pictures(kPieceName, Rect::around(below, {4, 4})), Not(IsEmpty()));
  // Taken by a corner, clear of its tabs.
  const Vec2 corner{-120, -60};
  // Piece 3 moves on to its own place, which frees place 2 for piece 2 in the next slide.
  hand.slide(placeOf(2) + corner, placeOf(3) + corner);
  EXPECT_EQ(played("puzzlegame/sound/sparkle"), 2);
  hand.slide(below, placeOf(2));
  EXPECT_EQ(played("puzzlegame/sound/sparkle"), 3);
  // Three of the four pieces are locked here, so the game must not count as won yet.
  EXPECT_NE(gScenes->overlayName(), scenes::kGameCompleted);
  hand.dropOn(piece(4), placeOf(4));
  EXPECT_EQ(gScenes->overlayName(), scenes::kGameCompleted);
}

TEST_F(Jigsaw, AFirstWinIsCelebratedWithThePlayButtonAloneAndTheJigsawsTuneComesBack) {
  // Gives the name of the sound on the music channel, or an empty text when nothing plays there.
  const auto music = [] {
    const SoundHandle playing = gAudio->soundOn(SoundManager::kMusicChannel);
    return playing ? playing->name : "";
  };
  play(1, 1);
  EXPECT_THAT(music(), HasSubstr("maintheme"));
  ASSERT_TRUE(hand.solve(4));
  // Long enough for the end music to have replaced the jigsaw's tune and for a sticker to have
  // shown up if there were one.
  wait(3500);
  EXPECT_FALSE(image("sticker"));
  EXPECT_EQ(played("/sticker"), 0);
  EXPECT_EQ(played("/finishgame"), 1);
  EXPECT_TRUE(image("playbutton_big"));
  EXPECT_FALSE(image("level1"));
  EXPECT_THAT(music(), HasSubstr("endgame"));
  press("playbutton_big");
  EXPECT_EQ(gScenes->overlayName(), scenes::kChooseLevelPopup);
  EXPECT_THAT(music(), HasSubstr("maintheme"));
}

TEST_F(Jigsaw, TheWinComesOnceWhenTheLastTwoPiecesGlideTogether) {
  play(1, 3);
  // Level 3 has 16 pieces, so this leaves exactly two in the tray.
  for (int placed = 0; placed < 14; ++placed) {
    const Seen piece = hand.trayPieces().front();
    hand.dropOn(piece.at(), hand.placesOf({piece}).front());
  }
  // The last two wait where lines of the grid cross, out of reach of every place.
  const Rect area = hand.pictureArea();
  // The 16 places are 240 units wide and about 170 high, so a crossing of grid lines is 120 across
  // and 85 down from the nearest middles.
  const Vec2 waiting[] = {area.topLeft() + Vec2{240, 170}, area.topLeft() + Vec2{720, 510}};
  std::vector<Vec2> places;
  for (const Vec2 at : waiting) {
    const Seen piece = hand.trayPieces().front();
    // The piece's place is worked out while it still lies in the tray, before it is dropped at its
    // waiting point.
    places.push_back(hand.placesOf({piece}).front());
    hand.dropOn(piece.at(), at);
  }
  // One sound for each of the 14 placed pieces; the two waiting ones made none.
  EXPECT_EQ(played("puzzlegame/sound"), 14);
  // Both are let go within a glide's time, so both glides end after the last piece is placed.
  for (int piece = 0; piece < 2; ++piece) {
    press(waiting[piece]);
    moveTo(places[piece]);
    release();
  }
  // After 200 ms the win must not show, although both pieces have been let go; 100 ms later it
  // must. The count of the crowd sound after three more seconds shows that the second glide's end
  // brought no second win.
  wait(200);
  EXPECT_NE(gScenes->overlayName(), scenes::kGameCompleted);
  wait(100);
  EXPECT_EQ(gScenes->overlayName(), scenes::kGameCompleted);
  wait(3000);
  EXPECT_EQ(played("crowd"), 1);
}

TEST_F(Jigsaw, ACancelledTouchNeitherSnapsNorStrandsThePiece) {
  play(1, 1);
  Seen piece = hand.trayPieces().front();
  const Vec2 place = hand.placesOf({piece}).front();
  hand.lift(piece.at());
  hand.carry(place);
  // The piece is right over its own place, where a release would lock it; a cancelled touch must
  // leave it there unlocked, so that it can be picked up again below.
  cancel();
  wait(kJigsawSettling);
  EXPECT_EQ(played("puzzlegame/sound"), 0);
  // Over the tray, a cancelled piece goes back into it.
  press(place);
  moveTo({hand.pictureArea().left - 100, place.y}, 0, 6);
  cancel();
  wait(kJigsawSettling);
  EXPECT_EQ(hand.trayPieces().size(), 4u);
  // The tray is read again, since the returned piece need not be first in it.
  piece = hand.trayPieces().front();
  hand.dropOn(piece.at(), hand.placesOf({piece}).front());
  EXPECT_EQ(played("puzzlegame/sound/sparkle"), 1);
}

TEST_F(Jigsaw, ALoosePieceCanBeSentBackIntoTheTray) {
  play(1, 1);
  // Where the four pieces meet, out of reach of every place.
  const Vec2 middle = hand.pictureArea().center();
  hand.dropOn(hand.trayPieces().front().at(), middle);
  ASSERT_EQ(hand.trayPieces().size(), 3u);
  // The cast to a reference throws if the scene is not the puzzle, so a failed start ends the test
  // here.
  auto& jigsaw = dynamic_cast<Puzzle&>(*gScenes->scene());
  // The test does not know which number it dropped, so it sends back all four. For the three still
  // in the tray this must change nothing, or the count below would not be 4.
  for (int number = 1; number <= 4; ++number) jigsaw.returnToScroll(number);
  wait(kJigsawSettling);
  EXPECT_EQ(hand.trayPieces().size(), 4u);
  EXPECT_THAT(board.pictures(kPieceName, Rect::around(middle, {4, 4})), IsEmpty());
  EXPECT_EQ(played("puzzlegame/sound"), 0);
}

TEST_F(Jigsaw, AReplayAtFewerPiecesKeepsTheBestAndTheBoardStaysLockedUnderThePopup) {
  play(3, 2);
  ASSERT_TRUE(hand.solve(9));
  // Waits until the finish popup offers its play button. That button leads to the level popup, and
  // closing this uncovers the finished board.
  wait(5000);
  press("playbutton_big");
  ASSERT_EQ(gScenes->overlayName(), scenes::kChooseLevelPopup);
  press("closebutton");
  // The finished board takes no more touches.
  const Seen placed = board.pictures(kPieceName).front();
  hand.slide(placed.at(), placed.at() + Vec2{0, 150});
  EXPECT_THAT(board.pictures(kPieceName, Rect::around(placed.at(), {4, 4})), Not(IsEmpty()));

  press("resetbutton");
  hand.slideTo(1);
  press("playbutton");
  wait(kJigsawSettling);
  ASSERT_TRUE(hand.solve(4));
  // Level 1 was won last, but the stored level stays at the better 2.
  EXPECT_EQ(gPuzzlesData->getPuzzleLevel({kPuzzleCollection, 3}), 2);
}

TEST_F(Jigsaw, TheBackButtonAsksFirst) {
  play(1, 1);
  press("backbutton");
  // The question must appear before anything is left: "no" stays in the puzzle, and only "yes"
  // leads to the chooser.
  EXPECT_THAT(texts(), Contains("Are you sure you want to quit?"));
  EXPECT_EQ(played("wanttoquit"), 1);
  press("nobutton");
  EXPECT_EQ(gScenes->sceneName(), scenes::kPuzzle);
  press("backbutton");
  press("yesbutton");
  EXPECT_EQ(gScenes->sceneName(), scenes::kChoosePuzzle);
}

TEST_F(Jigsaw, SavingSaysSavedOnlyWhenItWasAndNeverReplacesAnEarlierPicture) {
  play(1, 1);
  auto& jigsaw = dynamic_cast<Puzzle&>(*gScenes->scene());
  // The outcome is set before savePuzzle(), as it decides how the fake answers the save.
  desktop.outcome = FakeDesktop::Status::Failed;
  jigsaw.savePuzzle();
  wait(kJigsawSettling);
  EXPECT_THAT(texts(), Contains("Your jigsaw puzzle could not be saved."));
  EXPECT_THAT(texts(), Not(Contains("Your jigsaw puzzle has been saved in the photo roll.")));
  EXPECT_EQ(played("savepuzzlefailed"), 1);
  // Closes the notice, so that its text cannot be mistaken for the next one's.
  press("yesbutton");

  desktop.outcome = FakeDesktop::Status::Done;
  jigsaw.savePuzzle();
  wait(kJigsawSettling);
  press("yesbutton");
  jigsaw.savePuzzle();
  wait(kJigsawSettling);
  EXPECT_THAT(texts(), Contains("Your jigsaw puzzle has been saved in the photo roll."));
  // The fake keeps a picture for the failed attempt too: one failed and two successful saves make
  // three.
  ASSERT_EQ(desktop.saved.size(), 3u);
  // The proportions are those of the picture alone; side bars in the saved image would make it
  // wider.
  EXPECT_NEAR(desktop.saved.back().width / static_cast<float>(desktop.saved.back().height),
              kPictureSize.x / kPictureSize.y, 0.01f);
}

TEST_F(Jigsaw, SharingWaitsForTheGate) {
  play(1, 1);
  dynamic_cast<Puzzle&>(*gScenes->scene()).sendPuzzle();
  wait(kJigsawSettling);
  EXPECT_THAT(desktop.mails, IsEmpty());
  // The position in this list plus one is the digit, so "three" at position 2 gives 3.
  const std::vector<std::string> words{"one", "two",   "three", "four", "five",
                                       "six", "seven", "eight", "nine"};
  std::vector<int> digits;
  for (const std::string& text : texts()) {
    // Cuts each text at its commas and drops the spaces in front of a word. "one, two" gives "one"
    // and then " two", which becomes 1 and 2; words that are not in the list are skipped.
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = std::min(text.find(',', at), text.size());
      const std::string word = text.substr(at, end - at);
      const auto found = std::ranges::find(words, word.substr(word.find_first_not_of(' ')));
      if (found != words.end()) digits.push_back(static_cast<int>(found - words.begin()) + 1);
      at = end + 1;
    }
  }
  ASSERT_EQ(digits.size(), 4u);
  for (const int digit : digits) press("digit" + std::to_string(digit));
  wait(kJigsawSettling);
  ASSERT_EQ(desktop.mails.size(), 1u);
  EXPECT_EQ(desktop.mails[0].subject, "My jigsaw puzzle");
  // The mail carries the jigsaw as a file from the temporary folder, and it is sent only once the
  // four digits are in.
  EXPECT_EQ(desktop.mails[0].attachment, inTemporary("tosend.png"));
  EXPECT_THAT(desktop.mails[0].body, HasSubstr("Do you like my jigsaw puzzle?"));
}

TEST_F(Jigsaw, TheChooserStartsWithPictureOneOrWithTheCameraTile) {
  for (const bool camera : {false, true}) {
    relaunch(1334, 750, camera);
    // Forgets the sounds of the previous round, so that the count of 1 below holds for each round
    // alone.
    sounds.clear();
    openChooser();
    EXPECT_EQ(played("jigsawpuzzles"), 1);
    const auto pictures = board.pictures("thumbs/scene");
    ASSERT_EQ(pictures.size(), 20u);
    std::set<float> columns;
    for (const Seen& picture : pictures) columns.insert(std::round(picture.at().x));
    // The tiles stand in two rows. Twenty pictures fill 10 columns; the camera tile makes 21
    // tiles, which need 11.
    EXPECT_EQ(columns.size(), camera ? 11u : 10u);
    const Vec2 topLeft = inLayout({70 + 140, 260 + 130});
    // The camera tile takes the first spot and pushes picture one into the row below, 240 units
    // down.
    EXPECT_THAT(pictures.front().at(), isNear(camera ? topLeft + Vec2{0, 240} : topLeft, 1));
    EXPECT_EQ(pictures.front().number(), 1);
    EXPECT_EQ(board.pictures("custompuzzlebutton").size(), camera ? 1u : 0u);
  }
}

TEST_F(Jigsaw, TheKnobReachesTheLastCountOnlyAtItsEndAndIsKeptAcrossRuns) {
  openChooser();
  tap(board.pictures("thumbs/scene").front().at());
  settle();
  EXPECT_THAT(texts(), Contains("4"));
  EXPECT_NEAR(board.picture("puzzleknob").at().x, inLayout({kTrackStart, 0}).x, 1);

  const Vec2 knob = board.picture("puzzleknob").at();
  sounds.clear();
  press(knob);
  // Thirty units are too few to reach the next level, so the knob does not click; at 90 units it
  // does, and level 2 is stored at once, before the finger is lifted.
  moveTo(inLayout({kTrackStart + 30, kTrackY}));
  EXPECT_EQ(played("snap"), 0);
  moveTo(inLayout({kTrackStart + 90, kTrackY}));
  EXPECT_EQ(played("snap"), 1);
  EXPECT_EQ(gPuzzlesData->getLastLevel(), 2);
  // One unit short of the end still means 24 pieces. Beyond the end the knob stops at the end of
  // the track and the count at 35.
  moveTo(inLayout({kTrackEnd - 1, kTrackY}));
  EXPECT_THAT(texts(), Contains("24"));
  moveTo(inLayout({kTrackEnd + 200, kTrackY}));
  EXPECT_THAT(texts(), Contains("35"));
  EXPECT_NEAR(board.picture("puzzleknob").at().x, inLayout({kTrackEnd, 0}).x, 1);
  moveTo(inLayout({kTrackEnd - 40, kTrackY}));
  release();
  EXPECT_THAT(texts(), Contains("24"));

  // A new run must begin with the level chosen last, so the popup opens at 24 and not at 4.
  launch();
  hand.addPictures();
  openChooser();
  tap(board.pictures("thumbs/scene").front().at());
  settle();
  EXPECT_THAT(texts(), Contains("24"));
  EXPECT_NEAR(board.picture("puzzleknob").at().x, inLayout({949, 0}).x, 1);
  press("closebutton");
  EXPECT_EQ(gScenes->sceneName(), scenes::kChoosePuzzle);
  // The single play since sounds.clear() comes from opening the chooser after the relaunch;
  // closing the popup must not play it again.
  EXPECT_EQ(played("jigsawpuzzles"), 1);
}

using FinishPopup = Jigsaw;

TEST_F(FinishPopup, ShowsAStarForEachLevelOfACollectionPicture) {
  // A collection picture gets as many stars as its level, so 3 gives 3 and 0 gives none; a custom
  // puzzle gets none even at level 3. The stars stand 85 units apart, at 520, 605 and 690.
  for (const auto& [puzzle, level, stars] : {std::tuple{PuzzleId{kPuzzleCollection, 2}, 3, 3},
                                             {customPuzzle(), 3, 0},
                                             {PuzzleId{kPuzzleCollection, 2}, 0, 0}}) {
    openChooser();
    gScenes->showOverlay(scenes::kFinishPuzzlePopup, kAtOnce, PuzzleFinishParams{puzzle, level});
    wait(2000);
    const auto shown = board.pictures("victorystar");
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(stars));
    for (int star = 0; star < stars; ++star)
      EXPECT_THAT(shown[star].at(), isNear(inLayout({520.f + 85 * star, 280}), 1));
  }
}

TEST_F(FinishPopup, ClosedWithinASecondItNeverSwitchesToTheEndMusic) {
  openChooser();
  gScenes->showOverlay(scenes::kFinishPuzzlePopup, kAtOnce,
                       PuzzleFinishParams{{kPuzzleCollection, 2}, 2});
  wait(500);
  press("closebutton");
  // Waits well past the moment when the music would have switched, so a switch still pending after
  // the closing would be heard.
  wait(3000);
  EXPECT_EQ(played("endgamemusic"), 0);
  EXPECT_EQ(gScenes->sceneName(), scenes::kChoosePuzzle);

  gScenes->showOverlay(scenes::kFinishPuzzlePopup, kAtOnce,
                       PuzzleFinishParams{{kPuzzleCollection, 2}, 2});
  // The same popup left open past the first second does switch, which shows that the silence above
  // came from closing it.
  wait(1500);
  EXPECT_EQ(played("endgamemusic"), 1);
  press("resetbutton");
  EXPECT_EQ(gScenes->overlayName(), scenes::kChooseLevelPopup);
  press("playbutton");
  EXPECT_EQ(gScenes->sceneName(), scenes::kPuzzle);
}

}  // namespace
