/*
 * Runs the library of packs in a launched app and checks its state in three places: the events it
 * sends, the entries in the documents folder, and the archives in the temporary folder. The
 * fixture gathers events in one list, which the download helper empties before each request, so a
 * test reads only what followed. Entries on disk are what carries a pack's status over a launch,
 * so several tests write one by hand, launch again and see whether the library accepts it,
 * rewrites it or sets it aside.
 */
#include "core/purchases/library.h"

#include "core/booksystem/bookmanager.h"
#include "core/navigation.h"
#include "support/test.h"
#include "support/testserver.h"

namespace {

using Status = Library::Status;
using Type = LibraryEvent::Type;

class Packs : public AppTest {
 protected:
  Packs() {
    scope.listen(gLibrary->events(),
                 [this](const LibraryEvent& event) { events.push_back(event); });
  }

  // Old events must go first: the wait ends when the last event is a finished or failed download,
  // so one left from an earlier call would end it at once.
  void download(const std::string& id) {
    events.clear();
    gLibrary->downloadItem(id);
    ASSERT_TRUE(waitForNetwork(*this, [this] {
      return !events.empty() &&
             (events.back().type == Type::Download || events.back().type == Type::DownloadError);
    }));
  }

  Scope scope;
  std::vector<LibraryEvent> events;
};

TEST_F(Packs, AreWrittenAtTheFirstStartAndLeftAloneAfterwards) {
  EXPECT_EQ(gLibrary->getNumItems(), 7u);
  EXPECT_EQ(gFiles->read(inDocuments("paint.lib")),
            "<?xml version=\"1.0\"?>\n<item id=\"paint\" status=\"ready\">\n"
            "  <itemname>Paint and Color</itemname>\n  <contenturl>embedded</contenturl>\n</item>");
  EXPECT_EQ(gLibrary->getItemDirectory("maths"), Directory::Resource);

  // This call writes the status to the entry, while setItemStatus below changes it in memory
  // alone. After the launch paint is therefore still Downloaded and maths is Ready again.
  ASSERT_TRUE(gLibrary->updateItemStatus("paint", Status::Downloaded));
  gLibrary->setItemStatus("maths", Status::Downloaded);
  // An id already present keeps its old name, and an id that would lead out of the folder is
  // refused. Neither sends an event or changes the count of 7.
  gLibrary->add("paint", "Another name", "http://elsewhere/");
  gLibrary->add("../out", "Out");
  EXPECT_FALSE(gLibrary->updateItemStatus("unknown", Status::Ready));
  EXPECT_THAT(events, IsEmpty());
  ASSERT_TRUE(gFiles->write(inDocuments("calibration.txt"), "not an entry"));

  launch();
  EXPECT_EQ(gLibrary->getNumItems(), 7u);
  EXPECT_EQ(gLibrary->getItemName("paint"), "Paint and Color");
  EXPECT_EQ(gLibrary->getItemStatus("paint"), Status::Downloaded);
  EXPECT_EQ(gLibrary->getItemStatus("maths"), Status::Ready);
  EXPECT_EQ(gLibrary->getItemStatus("unknown"), std::nullopt);
  EXPECT_TRUE(gFiles->exists(inDocuments("calibration.txt")));
}

TEST_F(Packs, ADownloadedPackBecomesReadyOnceItIsUnpacked) {
  TestServer server;
  // The query stays in the reported itemPath but not in the archive's name, which is farm.zip.
  const std::string url = server.serve("/farm.zip", {"archive"}) + "?a=1&b=2";
  gLibrary->add("farm", "Farm", url);
  EXPECT_EQ(events.at(0).type, Type::Add);
  EXPECT_EQ(gLibrary->getItemStatus("farm"), Status::NotDownloaded);
  EXPECT_EQ(gLibrary->getItemDirectory("farm"), Directory::Documents);

  download("farm");
  // Guards the index size() - 2 below, which would wrap around with fewer than two events.
  ASSERT_GE(events.size(), 3u);
  const LibraryEvent progress = events[events.size() - 2];
  EXPECT_EQ(events.front().type, Type::DownloadStart);
  EXPECT_EQ(progress.type, Type::DownloadProgress);
  EXPECT_EQ(progress.bytesTransferred, 7);
  EXPECT_EQ(progress.bytesEstimated, 7);
  EXPECT_EQ(events.back().type, Type::Download);
  EXPECT_EQ(events.back().itemPath, url);
  EXPECT_EQ(gFiles->read(inTemporary("farm.zip")), "archive");

  // The callback is called directly, in place of a real unpacking. No list means failure and
  // leaves the pack Downloaded with its archive; a list, even an empty one, means success, which
  // makes it Ready and deletes the archive.
  gLibrary->extractFileCallback(std::nullopt, "farm");
  EXPECT_EQ(events.back().type, Type::ExtractError);
  EXPECT_EQ(gLibrary->getItemStatus("farm"), Status::Downloaded);

  gLibrary->extractFileCallback(std::vector<Path>{}, "farm");
  EXPECT_EQ(events.back().type, Type::Extract);
  EXPECT_EQ(gLibrary->getItemStatus("farm"), Status::Ready);
  EXPECT_FALSE(gFiles->exists(inTemporary("farm.zip")));
}

TEST_F(Packs, AFailedDownloadIsReportedOnceAndChangesNoStatus) {
  TestServer server;
  gLibrary->add("missing", "Missing", server.url("/missing.zip"));
  gLibrary->add("offline", "Offline", TestServer::deadUrl());
  gLibrary->add(
      "cut", "Cut",
      server.serve("/cut.zip", {.body = "archive", .delivery = TestServer::Delivery::Cut}));
  // The first element spells out std::pair so that the list's type can be deduced; the braces
  // after it convert to that type.
  for (const auto& [id, message] : {std::pair{"unknown", "Item not found in library"},
                                    {"missing", "Server error 404"},
                                    {"offline", "Cannot connect to server"},
                                    {"cut", "Cannot connect to server"}}) {
    download(id);
    // The single event is the error itself, so a failed request announces no start or progress,
    // even when the body was cut midway.
    ASSERT_EQ(events.size(), 1u) << id;
    EXPECT_EQ(events[0].id, id);
    EXPECT_EQ(events[0].errorString, std::string("[Library Module] ") + message);
    // For the unknown id the status is nullopt, which also differs from Downloaded, so one check
    // serves all four cases.
    EXPECT_NE(gLibrary->getItemStatus(id), Status::Downloaded);
  }
  EXPECT_THAT(gFiles->list(inTemporary("")), IsEmpty()) << "no half archive is kept";

  gLibrary->add("blocked", "Blocked", server.serve("/blocked.zip", {"archive"}));
  // A folder under the archive's name makes storing fail although the server answers properly.
  ASSERT_TRUE(gFiles->makeFolder(inTemporary("blocked.zip")));
  download("blocked");
  EXPECT_EQ(events.back().type, Type::DownloadError);
  EXPECT_EQ(gLibrary->getItemStatus("blocked"), Status::NotDownloaded);
}

TEST_F(Packs, AShippedArchiveIsCopiedOnlyUntilItHasBeenUnpacked) {
  addResource("zoo.bin", "archive");
  gLibrary->add("zoo", "Zoo", "zoo.bin");
  events.clear();
  // An embedded pack has no archive to copy, so only zoo.zip appears, named after the id and not
  // after zoo.bin.
  gLibrary->prepareBuiltInItem("paint");
  gLibrary->prepareBuiltInItem("zoo");
  EXPECT_THAT(events, IsEmpty());
  EXPECT_THAT(gFiles->list(inTemporary("")), ElementsAre("zoo.zip"));

  ASSERT_TRUE(gFiles->remove(inTemporary("zoo.zip")));
  ASSERT_TRUE(gFiles->makeFolder(inDocuments("zoo")));
  // The pack's folder with this marker file counts as unpacked: the library reports Extract at
  // once and copies nothing.
  ASSERT_TRUE(gFiles->write(inDocuments("zoo/file.exists"), ""));
  gLibrary->prepareBuiltInItem("zoo");
  EXPECT_EQ(events.at(0).type, Type::Extract);
  EXPECT_THAT(gFiles->list(inTemporary("")), IsEmpty());
}

// Must match the library's own output byte for byte, since tests compare whole files with it. The
// name is fixed, and values go in unescaped.
std::string entry(const std::string& id, const std::string& status, const std::string& location) {
  return fmt::format(
      "<?xml version=\"1.0\"?>\n<item id=\"{}\" status=\"{}\">\n  <itemname>Math Games</itemname>"
      "\n  <contenturl>{}</contenturl>\n</item>",
      id, status, location);
}

TEST_F(Packs, OneWhoseFilesAreNotWhereItsEntrySaysIsSetAsideAndPlayedAsShipped) {
  for (const std::string status : {"ready", "downloaded"}) {
    for (const std::string& location : {std::string("/nowhere/maths"), std::string("maths"),
                                        TestServer::deadUrl() + "maths.zip"}) {
      SCOPED_TRACE(status + " at " + location);
      const std::string written = entry("maths", status, location);
      ASSERT_TRUE(gFiles->write(inDocuments("maths.lib"), written));
      launch();
      EXPECT_EQ(gLibrary->getItemStatus("maths"), Status::Ready);
      EXPECT_EQ(gLibrary->getItemDirectory("maths"), Directory::Resource);
      EXPECT_EQ(gFiles->read(inDocuments("maths.lib")), entry("maths", "ready", "embedded"));
      EXPECT_EQ(gFiles->read(inDocuments("damaged-maths-lib-1")), written);
      EXPECT_GT(traced("maths is not where its entry says"), 0);

      // Each door of the book opens its game.
      gotoBookMenu("maths", kAtOnce);
      wait(1400);
      tap(*image("silhouette1"));
      settle();
      EXPECT_EQ(gBookManager->getCurrentSceneName(), "gamescene1");
      // Each round expects its copy under number 1, and the last check expects no such file at
      // all.
      ASSERT_TRUE(gFiles->remove(inDocuments("damaged-maths-lib-1")));
    }
  }
  // One that has been unpacked is where it says.
  ASSERT_TRUE(gFiles->makeFolder(inDocuments("maths")));
  ASSERT_TRUE(gFiles->write(inDocuments("maths/file.exists"), ""));
  ASSERT_TRUE(gFiles->write(inDocuments("maths.lib"), entry("maths", "ready", "maths.zip")));
  launch();
  EXPECT_EQ(gLibrary->getItemDirectory("maths"), Directory::Documents);
  EXPECT_FALSE(gFiles->exists(inDocuments("damaged-maths-lib-1")));
}

TEST_F(Packs, AnEntryInTheFileOfAnotherPackIsSetAsideAndBothPacksKeepTheirOwn) {
  const std::string music = gFiles->read(inDocuments("music.lib")).value();
  const std::string intruder = entry("music", "downloaded", "embedded");
  ASSERT_TRUE(gFiles->write(inDocuments("maths.lib"), intruder));
  // With the same wrong entry in the .old file, neither file can supply maths, so its entry has to
  // be made anew as shipped.
  ASSERT_TRUE(gFiles->write(inDocuments("maths.lib.old"), intruder));
  launch();
  EXPECT_EQ(gLibrary->getNumItems(), 7u);
  EXPECT_EQ(gLibrary->getItemStatus("music"), Status::Ready);
  EXPECT_EQ(gFiles->read(inDocuments("music.lib")), music);
  EXPECT_EQ(gFiles->read(inDocuments("maths.lib")), entry("maths", "ready", "embedded"));
  EXPECT_EQ(gFiles->read(inDocuments("damaged-maths-lib-1")), intruder);
  EXPECT_EQ(gFiles->read(inDocuments("damaged-maths-lib-old-1")), intruder);
}

}  // namespace
