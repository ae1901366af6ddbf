/*
 * Checks how jigsaw progress is written to a JSON table in the documents folder and read back. One
 * test compares the file with what was set and then restarts; the other feeds `loadFile` unusable
 * values and expects the defaults, level 1 and no puzzle level.
 */
#include "scenes/puzzlegame/userdata/puzzlesdata.h"

#include "platform/system/jsontable.h"
#include "support/test.h"

namespace {

using JigsawProgress = AppTest;

const Path kFile = inDocuments("puzzlesdata.json");

TEST_F(JigsawProgress, SurvivesARestartButKeepsNothingOfAPhoto) {
  EXPECT_EQ(gPuzzlesData->getLastLevel(), 1);
  gPuzzlesData->setLastLevel(4);
  // The empty id stands for a photo: its level 5 must leave no entry in the table compared below.
  gPuzzlesData->completePuzzle({}, 5);
  gPuzzlesData->completePuzzle({"puzzlepackage1", 7}, 2);
  EXPECT_EQ(loadTable(kFile).value(),
            Json::parse(R"({"pPuzzles": {"puzzlepackage1_7": 2}, "pLevel": 4})"));

  launch();
  EXPECT_EQ(gPuzzlesData->getLastLevel(), 4);
  EXPECT_EQ(gPuzzlesData->getPuzzleLevel({"puzzlepackage1", 7}), 2);
  EXPECT_EQ(gPuzzlesData->getPuzzleLevel({"puzzlepackage1", 8}), std::nullopt);
}

TEST_F(JigsawProgress, ValuesOfTheWrongTypeOrRangeCountAsAbsent) {
  for (const char* text : {"{}", R"({"pLevel": 6, "pPuzzles": {"a_1": 0}})",
                           R"({"pLevel": "2", "pPuzzles": {"a_1": [2]}})",
                           R"({"pLevel": 2.5, "pPuzzles": [2]})", R"({"pPuzzles": 2})"}) {
    ASSERT_TRUE(gFiles->write(kFile, text));
    gPuzzlesData->loadFile();
    EXPECT_EQ(gPuzzlesData->getLastLevel(), 1) << text;
    EXPECT_EQ(gPuzzlesData->getPuzzleLevel({"a", 1}), std::nullopt) << text;
  }
  // The first text, `{}`, has no line here, because a missing value is no complaint.
  for (const char* odd : {"pLevel is 6", "a_1 is 0", R"(pLevel is "2")", "a_1 is [2]",
                          "pLevel is 2.5", "pPuzzles is [2]", "pPuzzles is 2"})
    expectBadResource(std::string("puzzlesdata.json: ") + odd);
}

}  // namespace
