#include "core/booksystem/bookmanager.h"
#include "core/booksystem/scenegames/gameevents.h"
#include "core/designarea.h"
#include "core/scenenames.h"
#include "scenes/slots.h"
#include "support/bookplayers.h"
#include "support/mathsplayers.h"
#include "support/testjigsaw.h"

namespace {

/// A book behind a door of the town, with the players of its six slots. A slot without a player
/// holds a game that is not won but played, or one of its own.
struct Book {
  /// The picture of its door in the street.
  const char* door;
  const char* id;
  std::vector<std::optional<GamePlayer>> players;
};

std::vector<Book> books() {
  const auto& maths = mathsPlayers();
  return {
      {"cakeshop_door", "maths", {maths.begin(), maths.end()}},
      {"park_door",
       "games",
       {crossTheRiverPlayer(), platformRunnerPlayer(), airHockeyPlayer(),
        slingshotPlayer("games/gamescene4"), std::nullopt, catchFallingObjectsPlusPlayer()}},
      {"mainmenu/bus.png",
       "direction",
       {fillTheGapsPlayer(), mazeWithArrowsPlayer(), traceShapesPlayer(), mazeWithExamplePlayer(),
        shortestPathPlayer(), molesPlayer()}},
      {"bookstore_door",
       "memory",
       {cardPairsPlayer(false), hideAndSeekPlayer(), memorizePositionsPlayer(),
        memorizeSequencePlayer(), shopListPlayer(), repeatSequencePlayer()}},
      {"theater_door",
       "music",
       {listenAndRecognizePlayer(), cardPairsPlayer(true), xylophonePlayer(), sortByVolumePlayer(),
        pianolaPlayer(), std::nullopt}},
  };
}

/// One child's way through the whole app, from an empty device, by touch and tilt alone: every
/// door of the town, every game of the five books won or played, then a new launch on the same
/// device, and a second child who finds none of it.
class Road : public GameTest {
 protected:
  /// Waits for a picture to come and stand still, taps it, and waits for what that opens.
  void choose(std::string_view picture) {
    ASSERT_TRUE(waitUntil([&] { return image(picture) && !gScenes->inTransition(); }))
        << "no " << picture << " in " << gScenes->sceneName();
    wait(2500);
    ASSERT_TRUE(image(picture)) << picture << " went from " << gScenes->sceneName();
    tap(*image(picture));
    wait(400);
    settle();
  }

  /// Walks along the street until the door is in view, and goes in.
  void enter(std::string_view door) {
    const auto inView = [&] {
      const Image* picture = image(door);
      return picture && gStage->contentArea().contains(picture->contentBounds().center());
    };
    // Both arrows are one picture, the left one mirrored.
    const auto arrow = [this](bool right) -> Image* {
      for (Image* each : images("rightarrow.png")) {
        if ((each->contentBounds().center().x > gStage->center().x) == right) return each;
      }
      return nullptr;
    };
    for (int push = 0; push < 8 && !inView(); ++push) {
      ASSERT_TRUE(waitUntil([&] { return arrow(true) != nullptr; }));
      tap(*arrow(true));
      wait(2500);
    }
    choose(door);
  }

  /// Goes back to the town from a book's menu or a room.
  void goHome() {
    choose("homebutton");
    ASSERT_EQ(gScenes->sceneName(), scenes::kMainMenu);
  }

  void createPlayer(int avatar) {
    choose(fmt::format("character{}.png", avatar));
    choose("okbutton");
    choose("level1");
  }

  /// Wins the game in a slot of a book with its player, and goes back to the book's menu.
  void winSlot(const Book& book, int slot, const GamePlayer& player) {
    SCOPED_TRACE(player.screen);
    choose(fmt::format("silhouette{}", slot));
    ASSERT_EQ(gBookManager->getCurrentSceneName(), fmt::format("gamescene{}", slot));
    join(1, player.ready);
    if (!player.startsWith.empty()) {
      ASSERT_TRUE(waitUntil([&] { return image(player.startsWith) != nullptr; }));
      tap(*image(player.startsWith));
    }
    ASSERT_TRUE(win(player));
    // A game played frame by frame is over once the child tires; any other is won without a slip.
    if (!player.play && !player.guesses) {
      EXPECT_EQ(reported(game_events::kWrong), 0);
    }
    ASSERT_TRUE(waitUntil([] { return gScenes->overlayName() == scenes::kGameCompleted; }));
    choose("backbutton");
    EXPECT_EQ(gScenes->sceneName(), scenes::kActivities);
    EXPECT_TRUE(image(fmt::format("{}/sticker{}", book.id, slot)));
  }

  /// Solves the jigsaw of the first picture in four pieces.
  void winJigsaw() {
    choose(fmt::format("silhouette{}", kJigsawSlot));
    ASSERT_EQ(gScenes->sceneName(), scenes::kChoosePuzzle);
    jigsaw.startPuzzle(1, 1);
    ASSERT_TRUE(jigsaw.solveByTrying(kPuzzleLevels[0]));
    choose("backbutton");
    EXPECT_EQ(gScenes->sceneName(), scenes::kActivities);
    EXPECT_TRUE(image(fmt::format("{}/sticker{}", kJigsawBook, kJigsawSlot)));
  }

  /// Finds the super game shut, plays every slot in turn, and goes back to the town.
  void winBook(const Book& book) {
    enter(book.door);
    ASSERT_EQ(gScenes->sceneName(), scenes::kActivities);
    sounds.clear();
    choose("silhouette6");
    EXPECT_EQ(played("cannotplaysupergame"), 1) << book.id;
    for (int slot = 1; slot <= 6; ++slot) {
      // The jigsaw records its win before the celebration, which then shows no sticker, and so
      // no super game beside it either.
      if (slot == 6) {
        EXPECT_EQ(played("/supergame"), std::string_view(book.id) == kJigsawBook ? 0 : 1)
            << book.id;
      }
      const auto& player = book.players[slot - 1];
      if (player) {
        ASSERT_NO_FATAL_FAILURE(winSlot(book, slot, *player));
      } else if (std::string_view(book.id) == kJigsawBook) {
        ASSERT_NO_FATAL_FAILURE(winJigsaw());
      } else {
        ASSERT_NO_FATAL_FAILURE(playDrums());
      }
    }
    goHome();
  }

  /// The drum kit is played, not won.
  void playDrums() {
    choose("silhouette6");
    ASSERT_EQ(gBookManager->getCurrentSceneName(), "gamescene6");
    choose("drums/snare");
    EXPECT_GT(played("drums/snare"), 0);
    choose("backbutton");
  }

  /// Draws a stroke with the pencil at school, and leaves.
  void paint() {
    enter("school_door");
    ASSERT_EQ(gScenes->sceneName(), scenes::kPaint);
    choose("tools/pencil");
    const Vec2 from = designOrigin() + Vec2{450, 300};
    const Vec2 to = designOrigin() + Vec2{850, 300};
    const Color before = pixel((from + to) * 0.5f);
    drag(from, to);
    wait(300);
    EXPECT_NE(pixel((from + to) * 0.5f), before);
    goHome();
  }

  /// Puts a dress on the model at the clothes shop, and leaves.
  void dressUp() {
    enter("clothingstore_door");
    ASSERT_EQ(gScenes->sceneName(), scenes::kDressingRoom);
    choose("dressingroom/icondresses");
    choose("dresses/partydress");
    EXPECT_EQ(images("dresses/partydress").size(), 2u) << "in the list and on the model";
    goHome();
  }

  JigsawHand jigsaw{*this};
};

TEST_F(Road, OneChildGoesThroughEveryDoorWinsTheBooksAndIsRememberedByHerAlone) {
  start();
  choose("playbutton");
  createPlayer(2);
  // Pompom's own house, which the town passes as it opens, has a door that is only a picture.
  ASSERT_TRUE(waitUntil([&] { return image("pompomshome_door") && !gScenes->inTransition(); }));
  tap(*image("pompomshome_door"));
  wait(2500);
  EXPECT_EQ(gScenes->sceneName(), scenes::kMainMenu);
  for (const Book& book : books()) {
    SCOPED_TRACE(book.id);
    ASSERT_NO_FATAL_FAILURE(winBook(book));
    // The school stands between the bus stop and the bookshop.
    if (std::string_view(book.id) == "direction") {
      ASSERT_NO_FATAL_FAILURE(paint());
    }
  }
  ASSERT_NO_FATAL_FAILURE(dressUp());

  // The device starts anew: every sticker is there, and every super game opens.
  start();
  choose("playbutton");
  choose("character2");
  for (const Book& book : books()) {
    SCOPED_TRACE(book.id);
    enter(book.door);
    const std::size_t won = std::string_view(book.id) == "music" ? 5 : 6;
    EXPECT_EQ(images(fmt::format("{}/sticker", book.id)).size(), won);
    EXPECT_EQ(images(fmt::format("{}/silhouette", book.id)).size(), 6 - won);
    sounds.clear();
    choose(won == 6 ? "sticker6" : "silhouette6");
    EXPECT_EQ(played("cannotplaysupergame"), 0);
    EXPECT_EQ(gBookManager->getCurrentSceneName(), "gamescene6");
    // The level chooser is all that a game shows at first.
    if (gScenes->overlayName() == scenes::kChooseGameLevel) choose("level1");
    choose("backbutton");
    goHome();
  }

  // A second child finds every book as new, its super games shut.
  choose("usersbuttonframe");
  choose("newuserbutton");
  createPlayer(3);
  for (const Book& book : books()) {
    SCOPED_TRACE(book.id);
    enter(book.door);
    EXPECT_THAT(images(fmt::format("{}/sticker", book.id)), IsEmpty());
    EXPECT_EQ(images(fmt::format("{}/silhouette", book.id)).size(), 6u);
    sounds.clear();
    choose("silhouette6");
    EXPECT_EQ(played("cannotplaysupergame"), 1);
    goHome();
  }
}

}  // namespace
