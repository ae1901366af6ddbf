// Play on a disk that takes nothing, being full or read-only: it goes on, each failure is traced
// or shown, and nothing says that it was saved.

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "core/booksystem/progressmanager.h"
#include "core/booksystem/usersmanager.h"
#include "core/scenenames.h"
#include "platform/desktop/linuxdesktop.h"
#include "platform/scene/scenemanager.h"
#include "support/bookplayers.h"
#include "support/fulldisk.h"
#include "support/readonlyfolders.h"
#include "support/testgame.h"

namespace fs = std::filesystem;

namespace {

enum class Disk { Full, ReadOnly };

constexpr int kDesktopSteps = 1000;

class UnwritableDisk : public GameTest, public testing::WithParamInterface<Disk> {
 protected:
  UnwritableDisk() {
    std::error_code ignored;
    fs::create_directories(pAlbum, ignored);
    options.desktop = &pDesktop;
    launch();
  }

  ~UnwritableDisk() override { unlock(); }

  // Before any case starts the app, and with it the threads that write its files.
  static void SetUpTestSuite() { ReadOnlyFolders::separateMounts(); }

  /// From now on the documents and the photo album take nothing; otherwise says why they do.
  std::string lock() {
    gFiles->flush();
    if (GetParam() == Disk::Full) {
      pFull.emplace();
      return "";
    }
    pReadOnly.emplace(std::vector{documents(), pAlbum});
    return pReadOnly->failure();
  }

  void unlock() {
    pFull.reset();
    pReadOnly.reset();
  }

  fs::path documents() const { return fs::path(*gFiles->locate(inDocuments("x"))).parent_path(); }

  void tapPicture(std::string_view part) {
    const Image* found = image(part);
    ASSERT_NE(found, nullptr) << part;
    tap(*found);
    // What a tap opens springs in, and cannot be hit while it is tiny.
    wait(1000);
  }

  /// Whether the text comes up while the desktop's thread writes the picture, in real time.
  bool shows(std::string_view words) {
    for (int i = 0; i < kDesktopSteps && !shownText(words); ++i) {
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return shownText(words) != nullptr;
  }

  void expectNothingClaimedSaved() const {
    for (const std::string& text : texts()) EXPECT_THAT(text, Not(HasSubstr("has been saved")));
    EXPECT_EQ(played("/saved"), 0);
  }

  const fs::path pAlbum = fs::path(*gFiles->locate(inTemporary("x"))).parent_path() / "Album";
  LinuxDesktop pDesktop{{.album = pAlbum}};
  std::optional<FullDisk> pFull;
  std::optional<ReadOnlyFolders> pReadOnly;
};

TEST_P(UnwritableDisk, AGameIsWonAndPlayedAgainThoughItsProgressIsNotKept) {
  if (const std::string cannot = lock(); !cannot.empty()) GTEST_SKIP() << cannot;
  const GamePlayer xylophone = xylophonePlayer();
  begin(xylophone, 1);
  ASSERT_TRUE(win(xylophone));
  wait(3000);
  EXPECT_EQ(gScenes->overlayName(), scenes::kGameCompleted);
  gFiles->flush();
  EXPECT_GT(traced("usersdata.json"), 0);
  expectNothingClaimedSaved();

  tapPicture("level1");
  settle();
  EXPECT_EQ(gScenes->overlayName(), "");
  EXPECT_EQ(gScenes->sceneName(), scenes::kBookScene);
  unlock();
  launch();
  EXPECT_FALSE(gProgressManager->isGameCompleted(User{}.id, "music", "gamescene3").completed);
}

TEST_P(UnwritableDisk, APaintingAndADesignAreNotSavedAndSaySo) {
  if (const std::string cannot = lock(); !cannot.empty()) GTEST_SKIP() << cannot;
  open(scenes::kPaint);
  drag({500, 300}, {900, 300});
  tapPicture("optionsbutton");
  tapPicture("savebutton");
  EXPECT_TRUE(shows("Your drawing could not be saved."));
  expectNothingClaimedSaved();
  tapPicture("yesbutton");
  drag({500, 400}, {900, 400});

  open(scenes::kDressingRoom);
  tapPicture("optionsbutton");
  tapPicture("savebutton");
  EXPECT_TRUE(shows("Your design could not be saved."));
  expectNothingClaimedSaved();
  EXPECT_TRUE(fs::is_empty(pAlbum));
}

TEST_P(UnwritableDisk, TheEditorSaysThatTheBookWasNotSaved) {
  open("core.booksystem.scenes.editorscene#story");
  if (const std::string cannot = lock(); !cannot.empty()) GTEST_SKIP() << cannot;
  tapPicture("toolbar/savebutton.png");
  EXPECT_THAT(texts(), Contains(HasSubstr("could not be saved")));
  expectNothingClaimedSaved();
  const Text* ok = shownText("Ok");
  ASSERT_NE(ok, nullptr);
  tap(*ok);
  tapPicture("toolbar/playbuttonscene.png");
  settle();
  EXPECT_EQ(gScenes->sceneName(), scenes::kBookScene);
}

INSTANTIATE_TEST_SUITE_P(FullOrReadOnly, UnwritableDisk,
                         testing::Values(Disk::Full, Disk::ReadOnly),
                         [](const testing::TestParamInfo<Disk>& info) {
                           return info.param == Disk::Full ? "Full" : "ReadOnly";
                         });

}  // namespace
