/*
 * Builds an item with a recorded speech and a paragraph taller than its view, then moves the clock
 * and a finger and reads where the text stands. The text rests at 20 and ends at -380, while its
 * bar rests at 16. The fixture opens a book of three scenes, read builds the item for one reading
 * mode, and hold leaves the finger down until the test releases it.
 */
#include "core/booksystem/sceneitems/scrolltextitem.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/config.h"
#include "support/testbook.h"
#include "util/xmlparser.h"

namespace {

constexpr char kSpeech[] = "<speech>tale.wav</speech>";
/// Four lines of 150 in a view of 300: there are 400 units to scroll.
constexpr char kParagraph[] = R"(<paragraph width="600" fontsize="120">
  <translation lang="en">a{linebreak}b{linebreak}c{linebreak}d</translation></paragraph>)";

class ScrollText : public BookTest {
 protected:
  ScrollText() {
    addSound("books/test/sound/en/tale.wav", 20'000);
    openBook(scene({}) + scene({.id = "two"}) + scene({.id = "three"}));
  }

  /// Built above the scenes, so that it outlasts a turn of the page.
  void read(TaleMode mode, const std::string& children = std::string(kSpeech) + kParagraph) {
    gConfig->pTaleMode = mode;
    addResource("item.xml",
                R"(<item left="600" top="400" width="700" height="300">)" + children + "</item>");
    pItem = buildItem<ScrollTextItem>(*gStage, *XmlParser::loadElement("item.xml", "item"), "");
    pItem->reset();
  }

  void hold(float down) {
    press({600, 400});
    moveTo({600, 400 + down}, 0, 2);
    step(6);
  }

  float position() const { return pItem->pScrollView->position(); }

  Handle<ScrollTextItem> pItem;
};

TEST_F(ScrollText, KeepsPaceWithTheVoiceAndTurnsThePageOnce) {
  read(TaleMode::Autoplay);
  const Rect view = pItem->pScrollView->pDisplayGroup.contentBounds();
  wait(10'000);
  // Half of the 20 seconds have gone by, and so have half of the 400 units: 20 - 200 = -180.
  EXPECT_NEAR(position(), -180, 0.01);
  EXPECT_NEAR(pItem->pScrollBar->y, 93, 0.01);
  EXPECT_EQ(pItem->pScrollView->pDisplayGroup.contentBounds(), view);
  EXPECT_EQ(gBookManager->pSceneId, "one");
  // This runs 5 seconds past the end of the voice. A second turn of the page would show as
  // "three".
  wait(15'000);
  EXPECT_EQ(position(), -380);
  EXPECT_EQ(gBookManager->pSceneId, "two");
  EXPECT_EQ(played("tale.wav"), 1);
}

TEST_F(ScrollText, GlidesBackToTheVoiceAfterADragUnlessStopped) {
  read(TaleMode::ReadAloud);
  wait(4700);
  hold(300);
  // A drag beyond the first line is held back, so the bar is at its topmost place again.
  EXPECT_EQ(pItem->pScrollBar->y, 16);
  release();
  wait(333);
  // The voice went on under the finger. It is now a little past 5 seconds, a quarter of its
  // length, so the text comes back to about 20 - 100 = -80.
  EXPECT_NEAR(position(), -80, 8);
  wait(4666);
  EXPECT_NEAR(position(), -180, 0.01);

  hold(-100);
  release();
  wait(100);
  pItem->stop();
  const float stoppedAt = position();
  wait(2000);
  EXPECT_EQ(position(), stoppedAt);
}

TEST_F(ScrollText, AChildWhoReadsAloneScrollsAlone) {
  read(TaleMode::ReadByMyself);
  hold(-100);
  release();
  wait(2000);
  // With no voice to return to, the text stays where the finger left it: 20 - 100.
  EXPECT_FLOAT_EQ(position(), -80);
  EXPECT_THAT(sounds, IsEmpty());
}

TEST_F(ScrollText, WithoutSpeechOrParagraphItIsTracedAndStaysStill) {
  for (const char* children : {kSpeech, kParagraph}) {
    read(TaleMode::Autoplay, children);
    hold(50);
    release();
    wait(2000);
    EXPECT_EQ(position(), 20);
    EXPECT_EQ(pItem->pScrollBar->y, 16);
    EXPECT_EQ(gBookManager->pSceneId, "one");
    pItem->destroy();
  }
  EXPECT_EQ(traced("no paragraph"), 1);
  EXPECT_EQ(traced("no speech"), 1);
}

}  // namespace
