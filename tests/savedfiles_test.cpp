// What holds for every file that the app keeps between runs.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "core/booksystem/config.h"
#include "core/booksystem/progressmanager.h"
#include "core/purchases/library.h"
#include "core/scenenames.h"
#include "platform/scene/scenemanager.h"
#include "scenes/puzzlegame/userdata/puzzlesdata.h"
#include "support/test.h"

namespace {

// Changes go through the app's own managers, and the tests then look at the documents folder after
// a new launch or a kill.
class SavedFiles : public AppTest {
 protected:
  // Has to match the cases in change(): number % 6 runs from 0 to 5, and 5 reaches the default,
  // which deletes the guest.
  static constexpr int kChanges = 6;
  static constexpr int kGuest = 2;

  /// One of an endless round of changes, which between them save every file.
  static void change(int number) {
    // Language and level differ from one round to the next, so a repeated change still writes
    // something new: number 1 sets level 2, while number 7 is case 1 of round 1 and sets level 3.
    const int round = number / kChanges;
    switch (number % kChanges) {
      case 0: gConfig->setLanguage(round % 2 ? "de" : "fr"); break;
      case 1: gPuzzlesData->setLastLevel(2 + round % 2); break;
      case 2: gLibrary->updateItemStatus("maths", Library::Status::Downloaded); break;
      case 3: gUsersManager->createNewUser(2); break;
      case 4: gProgressManager->completeGame(kGuest, "maths", "gamescene1", 3); break;
      default: gUsersManager->deleteUser(kGuest);
    }
  }

  static void changeEverything() {
    for (int number = 0; number < kChanges; ++number) change(number);
  }

  // Returns the contents, not the names, so that a test can compare them with the bytes it wrote.
  // A folder needs its closing slash, since the file name is joined straight to it.
  static std::vector<std::string> filesSetAside(const std::string& folder = "") {
    std::vector<std::string> contents;
    for (const std::string& name : gFiles->list(inDocuments(folder))) {
      if (name.starts_with("damaged-"))
        contents.push_back(gFiles->read(inDocuments(folder + name)).value());
    }
    return contents;
  }

  /// Has another process save without a pause, and kills it `delay` after it begins a change.
  static void killWhileSaving(int target, std::chrono::nanoseconds delay) {
    // The child starts with a copy of the managers and writes to the same files, while this
    // process keeps its old state in memory and has to load again afterwards.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int number = 0; number < 100'000; ++number) {
        // The child stops itself just before the chosen change, so the delay counts from the start
        // of that change and not from the fork.
        if (number == target) ::raise(SIGSTOP);
        change(number);
      }
      ::_exit(0);
    }
    // WUNTRACED lets waitpid return once the child has stopped; without it the call would wait for
    // an end that cannot come before SIGCONT.
    int status = 0;
    ::waitpid(child, &status, WUNTRACED);
    ::kill(child, SIGCONT);
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    // A child that got through its changes would have left by _exit(0), so this proves that the
    // kill struck while it was still at work.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  }
};

TEST_F(SavedFiles, DamagedOnesAreSetAsideAndNeverOverwritten) {
  // The range goes from no bytes at all over cut-off and wrongly shaped JSON to stray XML tags.
  // The last is well formed, yet must be set aside as well.
  const std::string damages[] = {"",
                                 std::string("\0\xff\xfe", 3),
                                 R"({"1": {"avatarId": )",
                                 "[1, 2]",
                                 std::string(100'000, '['),
                                 "<config><item>",
                                 "</config>",
                                 R"(<item id="maths" status="ready"/>)"};
  std::vector<std::string> written;
  for (const std::string& damage : damages) {
    for (const char* name :
         {"options.cfg", "users.json", "usersdata.json", "puzzlesdata.json", "maths.lib"}) {
      ASSERT_TRUE(gFiles->write(inDocuments(name), written.emplace_back(damage)));
    }
    launch();
    EXPECT_EQ(gConfig->getLanguage(), "en");
    EXPECT_THAT(gUsersManager->pData, IsEmpty());
    EXPECT_EQ(gPuzzlesData->getLastLevel(), 1);
    EXPECT_EQ(gLibrary->getItemStatus("maths"), Library::Status::Ready);
    // Saves good files under the same names, which would destroy the damaged ones if the launch
    // had left them in place.
    changeEverything();
  }
  launch();
  EXPECT_EQ(gConfig->getLanguage(), "fr");
  EXPECT_EQ(gLibrary->getNumItems(), 7u);
  // Eight damages under five names make 40 files. The listing has its own order and each damage
  // occurs five times, so the two are compared as collections with repeats.
  EXPECT_TRUE(std::ranges::is_permutation(filesSetAside(), written));
}

std::string repeated(std::string_view text, int times) {
  std::string out;
  out.reserve(text.size() * times);
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST_F(SavedFiles, OneNestedTensOfThousandsDeepIsSetAsideWholeAndTheAppStartsAndRuns) {
  // Some hundreds of kilobytes each, of the kind that a reader, a tracer or a copy that recursed
  // on it would overflow the stack with.
  constexpr int kDepth = 50'000;
  // The JSON takes 5 bytes to open a level and 1 to close it: 250,000 + 1 + 50,000 = 300,001, just
  // over the size asserted below. The XML takes 7 bytes a level, 350,000 in all.
  const std::string json = repeated(R"({"a":)", kDepth) + "1" + std::string(kDepth, '}');
  const std::string xml = repeated("<a>", kDepth) + repeated("</a>", kDepth);
  const std::string shippedBook = gFiles->read("books/memory/scenes.xml").value();
  const std::string deepBook = std::string(shippedBook).insert(shippedBook.rfind("</book>"), xml);
  const struct {
    std::string file;
    std::string bytes;
    std::string screen;
  } cases[] = {
      {"users.json", R"({"1": {"avatarId": 2, "name": )" + json + "}}", "scenes.users.selectuser"},
      {"usersdata.json", R"({"1": {"maths": {"gamescene1": )" + json + "}}}",
       "scenes.activities#maths"},
      {"puzzlesdata.json", R"({"pLevel": 2, "pPuzzles": {"puzzlepackage1_1": )" + json + "}}",
       scenes::kChoosePuzzle},
      {"memorydata.json", R"({"level": )" + json + "}", "scenes.memorygame.memory#cards"},
      {"options.cfg", "<config><language>fr</language><music>" + xml + "</music></config>",
       scenes::kMainMenu},
      {"maths.lib",
       R"(<item id="maths" status="ready"><itemname>Math Games</itemname>)"
       "<contenturl>embedded</contenturl><note>" +
           xml + "</note></item>",
       "scenes.activities#maths"},
      {"books/memory/scenes.xml", deepBook, "core.booksystem.scenes.editorscene#story"},
  };
  for (const auto& [file, bytes, screen] : cases) {
    SCOPED_TRACE(file);
    ASSERT_GT(bytes.size(), 300'000u);
    launch();
    ASSERT_TRUE(gFiles->makeFolder(inDocuments("books/memory")));
    ASSERT_TRUE(gFiles->write(inDocuments(file), bytes));
    start();
    settle();
    open(screen);
    EXPECT_FALSE(gScenes->sceneName().empty());
    // Keeps the path up to its last slash, "books/memory/" for the book. A bare name has no slash,
    // and npos + 1 wraps to 0, which gives an empty folder.
    const std::string folder = file.substr(0, file.rfind('/') + 1);
    EXPECT_THAT(filesSetAside(folder), ElementsAre(bytes));
    EXPECT_FALSE(gFiles->exists(inDocuments(file)) && gFiles->read(inDocuments(file)) == bytes);
    for (const std::string& name : gFiles->list(inDocuments(folder))) {
      if (name.starts_with("damaged-")) {
        ASSERT_TRUE(gFiles->remove(inDocuments(folder + name)));
      }
    }
  }
}

// These files are sound as a whole and hold single bad values, so nothing is set aside: the bad
// value gives way and its neighbours are still read.
TEST_F(SavedFiles, AValueThatCannotBeReadIsTracedWithItsFileAndTheRestIsKept) {
  const std::pair<const char*, const char*> files[] = {
      {"users.json", R"({"2": {"name": 7, "avatarId": 3}, "3": {"avatarId": "many"}})"},
      {"usersdata.json", R"({"2": {"defaultLevel": 99, "maths": {"gamescene1": {"completed": )"
                         R"(true, "level": 2}, "gamescene2": "won"}}})"},
      {"puzzlesdata.json", R"({"pLevel": 3, "pPuzzles": {"a": 2, "b": -1}})"},
      {"options.cfg", "<config><language>fr</language><music>loud</music></config>"},
  };
  for (const auto& [name, text] : files) ASSERT_TRUE(gFiles->write(inDocuments(name), text));
  launch();
  for (const char* traced :
       {R"(users.json: name is 7, which is not a text)", R"(users.json: avatarId is "many")",
        R"(usersdata.json: defaultLevel is 99, which is not a whole number from 1 to)",
        R"(usersdata.json: gamescene2 is "won", which is not a won game)",
        R"(puzzlesdata.json: b is -1)", R"(options.cfg: <music> holds "loud")"}) {
    expectBadResource(traced);
  }
  EXPECT_THAT(filesSetAside(), IsEmpty());
  EXPECT_EQ(gUsersManager->pData.at(2).avatarId, 3);
  EXPECT_EQ(gUsersManager->pData.at(3).avatarId, 1);
  EXPECT_TRUE(gProgressManager->isGameCompleted(2, "maths", "gamescene1"));
  EXPECT_EQ(gPuzzlesData->getLastLevel(), 3);
  EXPECT_EQ(gConfig->getLanguage(), "fr");
}

TEST_F(SavedFiles, LoadWholeAfterAKillAtAnyMoment) {
  const User regular = gUsersManager->createNewUser(1).value();
  gProgressManager->completeGame(regular.id, "music", "gamescene2", 2);
  const auto begin = std::chrono::steady_clock::now();
  changeEverything();
  const auto round = std::chrono::steady_clock::now() - begin;

  constexpr int kKills = 120;
  int halfDone = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    // The remainder picks the change at which the child stops, and the delay grows from nothing to
    // almost half a round: kill 60 stops at change 0 and strikes after a quarter of a round.
    ASSERT_NO_FATAL_FAILURE(killWhileSaving(kill % kChanges, round * kill / kKills / 2));
    gConfig->init();
    gPuzzlesData->loadFile();
    gUsersManager->load();
    gProgressManager->load();
    ASSERT_EQ(gLibrary->getNumItems(), 7u);
    ASSERT_THAT(filesSetAside(), IsEmpty());
    // The changes write 2 or 3; a 1 would be the default of a lost file.
    ASSERT_GE(gPuzzlesData->getLastLevel(), 2);
    ASSERT_EQ(gUsersManager->pData.at(regular.id), regular);
    ASSERT_EQ(gProgressManager->getGameLevel("music", "gamescene2", regular.id), 2);

    halfDone += gUsersManager->pData.contains(kGuest);
    gUsersManager->deleteUser(kGuest);
    const int next = gUsersManager->createNewUser(3).value().id;
    // A kill may part the guest's record from his wins, and a new user must not inherit them.
    ASSERT_FALSE(gProgressManager->isGameCompleted(next, "maths", "gamescene1"));
    gUsersManager->deleteUser(next);
  }
  EXPECT_GT(halfDone, 0) << "no kill fell between two saves";
}

}  // namespace
