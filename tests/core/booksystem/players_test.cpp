/*
 * Checks that the list of players and their progress stay in step through creation, wins,
 * deletion, damage and restarts. Players live in users.json and their wins in usersdata.json,
 * linked by the slot number. A launch() in the middle of a test reads both again, so what is
 * checked after it comes from disk. Several tests change the files by hand first, to leave them as
 * a failed write or damage would.
 */
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/usersmanager.h"
#include "platform/system/jsontable.h"
#include "support/test.h"

namespace {

class Players : public AppTest {
 protected:
  // Without a level the game counts as won but tells nothing about where to start next time.
  static void win(int player, std::optional<int> level, const std::string& scene = "gamescene1") {
    gProgressManager->completeGame(player, "maths", scene, level);
  }
  static bool hasWon(int player, const std::string& scene = "gamescene1") {
    return gProgressManager->isGameCompleted(player, "maths", scene).completed;
  }
  static int level(int player, const std::string& scene = "gamescene1") {
    return gProgressManager->getGameLevel("maths", scene, player);
  }
};

TEST_F(Players, TakeTheFirstEmptySlotAndKeepItOverARestart) {
  for (int avatar = 1; avatar < kPhotoAvatar; ++avatar) gUsersManager->createNewUser(avatar);
  gUsersManager->createNewUser(kPhotoAvatar, "photo.png");
  // The six slots are taken, so nobody can be added.
  EXPECT_EQ(gUsersManager->createNewUser(1), std::nullopt);
  gUsersManager->deleteUser(2);
  gUsersManager->deleteUser(4);
  const auto before = gUsersManager->pData;

  launch();
  EXPECT_EQ(gUsersManager->pData, before);
  EXPECT_EQ(gUsersManager->pData.at(6), (User{6, "user6", 6, "photo.png"}));
  EXPECT_TRUE(gUsersManager->isAvatarUsed(5));
  EXPECT_FALSE(gUsersManager->isAvatarUsed(4));
  // Slots 2 and 4 are empty and the lower one is used. The name follows the avatar, not the slot,
  // hence user4 in slot 2.
  EXPECT_EQ(gUsersManager->createNewUser(4), (User{2, "user4", 4}));
}

TEST_F(Players, StartAtTheHighestLevelWonElseAtTheirOwnDefault) {
  // Player 1 now starts at level 2, while player 2 keeps the usual 1.
  gProgressManager->setDefaultLevel(2, 1);
  // The later wins at level 1 and without a level must not lower the 3. A game won at level 1
  // alone starts at 1, below the player's default.
  for (const std::optional<int> won : {std::optional(2), {3}, {1}, {}}) win(1, won);
  win(1, std::nullopt, "levelless");
  win(1, 1, "easy");
  // A win without a scene name is not recorded.
  win(1, 3, "");

  launch();
  EXPECT_EQ(level(1), 3);
  EXPECT_EQ(level(1, "easy"), 1);
  EXPECT_EQ(level(1, "unplayed"), 2);
  EXPECT_EQ(level(1, "levelless"), 2);
  EXPECT_TRUE(hasWon(1, "levelless"));
  EXPECT_FALSE(hasWon(1, ""));
  EXPECT_EQ(level(2), 1);
  EXPECT_FALSE(hasWon(2));
}

TEST_F(Players, TheDefaultPlayerWinsForNobodyElseAndStandsInForADeletedOne) {
  for (int avatar = 1; avatar <= kMaxUsers; ++avatar) gUsersManager->createNewUser(avatar);
  // Nobody has been chosen yet, so this win goes to the default player, whose id is none of the
  // six slots.
  win(gProgressManager->pCurrentUser.id, 2);
  launch();
  EXPECT_TRUE(hasWon(gProgressManager->pCurrentUser.id));
  for (int id = 1; id <= kMaxUsers; ++id) EXPECT_FALSE(hasWon(id));

  gProgressManager->pCurrentUser = gUsersManager->pData.at(3);
  win(3, 2);
  // Deleting somebody else leaves the current player alone; deleting the current one puts the
  // default player in place.
  gUsersManager->deleteUser(1);
  EXPECT_EQ(gProgressManager->pCurrentUser.id, 3);
  gUsersManager->deleteUser(3);
  EXPECT_EQ(gProgressManager->pCurrentUser, User{});
  launch();
  EXPECT_FALSE(hasWon(3));
}

TEST_F(Players, AHalfDoneDeletionNeitherStripsAPlayerNorEnrichesTheNext) {
  const Path users = inDocuments("users.json");
  gUsersManager->createNewUser(1);
  win(1, 3);

  // The list of players cannot be written.
  ASSERT_TRUE(gFiles->rename(users, inDocuments("kept")));
  // A folder under the list's name makes the write fail. The deletion must then leave the progress
  // alone too, or the player would come back without any wins.
  ASSERT_TRUE(gFiles->makeFolder(users));
  gUsersManager->deleteUser(1);
  ASSERT_TRUE(gFiles->rename(users, inDocuments("obstacle")));
  ASSERT_TRUE(gFiles->rename(inDocuments("kept"), users));
  launch();
  EXPECT_TRUE(gUsersManager->pData.contains(1));
  EXPECT_TRUE(hasWon(1));

  // The progress is not written.
  const std::string progress = gFiles->read(inDocuments("usersdata.json")).value();
  gUsersManager->deleteUser(1);
  // Puts the old wins back, as if the deletion had reached the list but not the progress. The next
  // player in slot 1 must not inherit them, neither at once nor after another launch.
  ASSERT_TRUE(gFiles->write(inDocuments("usersdata.json"), progress));
  launch();
  EXPECT_EQ(gUsersManager->createNewUser(2).value().id, 1);
  launch();
  EXPECT_FALSE(hasWon(1));
}

TEST_F(Players, TheProgressOfOnesWhoCannotBeReadGoesAsideWithTheListAndTheNextStartsClean) {
  const Path users = inDocuments("users.json");
  // The whole list damaged, or one player in it; the second player's record stays readable.
  for (const std::string damage : {R"({"1": {"avatarId": 1}, "2": )", R"("many")"}) {
    SCOPED_TRACE(damage);
    for (const std::string& name : gFiles->list(inDocuments(""))) {
      ASSERT_TRUE(gFiles->remove(inDocuments(name)));
    }
    launch();
    gUsersManager->createNewUser(1);
    gUsersManager->createNewUser(3);
    win(1, 3);
    win(2, 2);
    // The damage that starts with a brace is a whole list cut short. The other is a bare string,
    // set in as the record of player 1 beside a readable player 2.
    const bool whole = damage.starts_with("{");
    const std::string list = whole ? damage : R"({"1": )" + damage + R"(, "2": {"avatarId": 3}})";
    ASSERT_TRUE(gFiles->write(users, list));
    // Both wins have to be in the file before it is read, as this copy is compared with the one
    // put aside.
    gFiles->flush();
    const std::string progress = gFiles->read(inDocuments("usersdata.json")).value();

    launch();
    if (!whole) expectBadResource(R"(users.json: 1 is "many")");
    // Player 2 and the win in slot 2 survive damage to player 1's record but not the loss of the
    // whole list. Slot 1 is free either way, and its next player starts without wins.
    EXPECT_EQ(gUsersManager->pData.contains(2), !whole);
    EXPECT_EQ(gUsersManager->createNewUser(5).value().id, 1);
    EXPECT_FALSE(hasWon(1));
    EXPECT_EQ(hasWon(2), !whole);
    launch();
    EXPECT_FALSE(hasWon(1));
    EXPECT_EQ(hasWon(2), !whole);
    EXPECT_EQ(gUsersManager->pData.at(1).avatarId, 5);

    // Side by side, as they were.
    std::vector<std::string> aside;
    for (const std::string& name : gFiles->list(inDocuments(""))) {
      if (name.starts_with("damaged-")) aside.push_back(name);
    }
    ASSERT_THAT(aside, ElementsAre("damaged-users-json-1", "damaged-usersdata-json-1"));
    EXPECT_EQ(gFiles->read(inDocuments(aside[0])), list);
    EXPECT_EQ(gFiles->read(inDocuments(aside[1])), progress);
  }
}

TEST_F(Players, ValuesOfTheWrongTypeOrRangeCountAsAbsent) {
  // Slots 0 and 7 do not exist, and a list is no player. Player 2 goes by its key and not by the
  // id 5 inside, and its unusable name and avatar become user1 and 1.
  ASSERT_TRUE(gFiles->write(inDocuments("users.json"), R"({
    "0": {}, "7": {}, "1": [1], "2": {"id": 5, "name": 7, "avatarId": 1e99, "avatarImage": {}},
    "3": {"avatarId": 4}})"));
  // A default level of 4 is refused and gives 1, and the word yes is no win. For player 3 the wins
  // count despite the levels -1 and 2.5, but both games then start at that player's default of 2.
  ASSERT_TRUE(gFiles->write(inDocuments("usersdata.json"), R"({"1": 4,
    "2": {"defaultLevel": 4, "music": [1], "maths": {"gamescene1": {"completed": "yes"}, "b": 1}},
    "3": {"defaultLevel": 2, "maths": {"gamescene1": {"completed": true, "level": -1},
                                       "half": {"completed": true, "level": 2.5}}}})"));
  launch();
  EXPECT_EQ(gUsersManager->pData,
            (std::map<int, User>{{2, {2, "user1", 1}}, {3, {3, "user4", 4}}}));
  EXPECT_EQ(level(2), 1);
  EXPECT_FALSE(hasWon(2));
  EXPECT_TRUE(hasWon(3));
  EXPECT_EQ(level(3), 2);
  EXPECT_EQ(level(3, "half"), 2);
  for (const char* odd :
       {"users.json: 1 is [1]", "users.json: avatarId is 1e+99", "users.json: name is 7",
        "users.json: avatarImage is {}", "usersdata.json: 1 is 4",
        "usersdata.json: defaultLevel is 4", "usersdata.json: music is [1]",
        R"(gamescene1 is {"completed":"yes"})", "usersdata.json: b is 1",
        "usersdata.json: level is -1", "usersdata.json: level is 2.5"})
    expectBadResource(odd);
}

}  // namespace
