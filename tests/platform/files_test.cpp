/*
 * Runs the global file store through direct and queued writes, reads, renames and removals, on
 * paths built by inDocuments or inTemporary or given as bare resource names. A refusal shows as a
 * false result, nullopt or an empty list, and the tests then read again to see that earlier
 * content still stands. Queued saves are flushed before the trace or the stored bytes are checked.
 */
#include "platform/system/files.h"

#include <fstream>
#include <iterator>

#include "support/fulldisk.h"
#include "support/test.h"

namespace {

using FileRules = PlatformTest;

TEST_F(FileRules, AnyBytesReadBackAsWritten) {
  // The length 5 is needed because a zero byte follows "a", where a plain literal would end. The
  // empty string must read back as empty content, which is not the nullopt of an absent file.
  for (const std::string& bytes :
       {std::string(200'000, 'x'), std::string("a\0\r\n\xff", 5), std::string()}) {
    ASSERT_TRUE(gFiles->write(inDocuments("file"), bytes));
    EXPECT_TRUE(gFiles->read(inDocuments("file")) == bytes);
  }
  EXPECT_EQ(gFiles->read(inTemporary("file")), std::nullopt);
  EXPECT_EQ(gFiles->read(inDocuments("")), std::nullopt);
}

TEST_F(FileRules, AFailedWriteIsReportedAndLeavesNoTrace) {
  const Path file = inDocuments("file");
  ASSERT_TRUE(gFiles->write(file, "old"));
  ASSERT_TRUE(gFiles->makeFolder(inDocuments("folder")));
  // The lambda bounds the life of full, which is destroyed before the checks and later writes run.
  const Outcome cutShort = [&] {
    const FullDisk full;
    return gFiles->write(file, std::string(100, 'x'));
  }();
  EXPECT_THAT(cutShort.error.value_or(""), HasSubstr("file"));
  EXPECT_FALSE(gFiles->write(inDocuments("folder"), "new"));
  EXPECT_FALSE(gFiles->write(inDocuments("missing/file"), "new"));
  EXPECT_EQ(gFiles->read(file), "old");
  // The listing is exact, so a partial file left behind or a folder made for missing/file would
  // fail it.
  EXPECT_THAT(gFiles->list(inDocuments("")), ElementsAre("file", "folder"));
}

TEST_F(FileRules, ANameThatLeadsOutNamesNothing) {
  const Path outside = inTemporary("secret");
  const Path inside = inDocuments("mine");
  ASSERT_TRUE(gFiles->write(outside, "secret"));
  ASSERT_TRUE(gFiles->write(inside, "mine"));
  ASSERT_TRUE(gFiles->makeFolder(inDocuments("a")));
  // The second name cancels a and then climbs out. The last passes its length, 9, to keep the zero
  // byte; cut there, it would name the existing file mine.
  for (const std::string& name :
       {std::string("../temporary/secret"), std::string("a/../../temporary/secret"),
        std::string(".//../temporary/secret"), *gFiles->locate(outside),
        std::string("mine\0.png", 9)}) {
    SCOPED_TRACE(name);
    const Path path = inDocuments(name);
    EXPECT_EQ(gFiles->read(path), std::nullopt);
    EXPECT_EQ(gFiles->read(name), std::nullopt);
    EXPECT_FALSE(gFiles->write(path, "new"));
    EXPECT_FALSE(gFiles->rename(inside, path));
    EXPECT_FALSE(gFiles->rename(path, inside));
    EXPECT_FALSE(gFiles->remove(path));
    EXPECT_FALSE(gFiles->makeFolder(path + "2"));
  }
  EXPECT_THAT(gFiles->list(inDocuments("..")), IsEmpty());
  EXPECT_EQ(gFiles->read(outside), "secret");
  EXPECT_EQ(gFiles->read(inDocuments("a/../mine")), "mine");
}

TEST_F(FileRules, AFileWrittenLaterReadsAsItWillBeAndLandsWhole) {
  const Path file = inDocuments("progress");
  ASSERT_TRUE(gFiles->write(file, "old"));
  // Many saves in a row: each is read back at once, and the file ends as the last one.
  for (int save = 0; save < 50; ++save) {
    const std::string bytes = std::to_string(save) + std::string(10'000, 'x');
    gFiles->writeLater(file, bytes);
    ASSERT_TRUE(gFiles->read(file) == bytes) << save;
  }
  gFiles->writeLater(inDocuments("new"), "new");
  EXPECT_TRUE(gFiles->exists(inDocuments("new")));
  EXPECT_THAT(gFiles->list(inDocuments("")), ElementsAre("new", "progress"));
  gFiles->flush();
  // Reads past gFiles, which also answers for saves still queued and so could not show that the
  // bytes arrived.
  std::ifstream stored(*gFiles->locate(file));
  const std::string bytes{std::istreambuf_iterator<char>(stored), {}};
  EXPECT_EQ(bytes, "49" + std::string(10'000, 'x'));

  // A write that waits for nothing wins over one that was still on its way, whatever the order
  // in which the two reach the disk.
  gFiles->writeLater(file, "queued");
  ASSERT_TRUE(gFiles->write(file, "now"));
  gFiles->flush();
  EXPECT_EQ(gFiles->read(file), "now");
  gFiles->writeLater(file, "renamed");
  // The queued bytes must move with the name; without them the moved file would read "now".
  ASSERT_TRUE(gFiles->rename(file, inDocuments("moved")));
  EXPECT_EQ(gFiles->read(inDocuments("moved")), "renamed");
}

TEST_F(FileRules, AFileWrittenLaterThatFailsIsTracedAndWhatWasOnItsWayIsKept) {
  gFiles->writeLater(inDocuments("missing/file"), "lost");
  // A bare name means a resource, so this save is refused, while the one above fails for want of
  // its folder.
  gFiles->writeLater("shipped.txt", "refused");
  gFiles->flush();
  EXPECT_EQ(traced("Cannot save missing/file"), 1);
  EXPECT_EQ(traced("Cannot save shipped.txt"), 1);

  // Leaving writes what is still on its way.
  gFiles->writeLater(inDocuments("kept"), "kept");
  launch();
  EXPECT_EQ(gFiles->read(inDocuments("kept")), "kept");
}

TEST_F(FileRules, ResourcesCannotBeChanged) {
  addResource("shipped.txt", "shipped");
  EXPECT_FALSE(gFiles->write("shipped.txt", "new"));
  EXPECT_FALSE(gFiles->rename("shipped.txt", inDocuments("taken")));
  EXPECT_FALSE(gFiles->remove("shipped.txt"));
  EXPECT_EQ(gFiles->read("shipped.txt"), "shipped");
}

}  // namespace
