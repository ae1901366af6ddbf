/*
 * Tests the parental gate by itself, then in the path from the title to the parents' area, then
 * that page's links. The Gate fixture attaches a gate to the stage and counts how often its action
 * runs, while digitsAsked() supplies the digits to tap. The page tests change settings before the
 * launch or the opening of the scene that uses them, then check what reached the fake desktop.
 */
#include <sstream>

#include "core/booksystem/config.h"
#include "core/designarea.h"
#include "scenes/lib/parentalgate.h"
#include "support/testshell.h"

namespace {

class Gate : public ShellTest {
 protected:
  ParentalGate& showGate() {
    gConfig->setLanguage("de");
    auto& gate = gStage->attach<ParentalGate>();
    gate.pDisplayGroup.setPosition(designOrigin());
    // The action checks visibility itself, so the gate must hide before it calls back, not after.
    gate.show([this, &gate] {
      ++passed;
      EXPECT_FALSE(gate.pDisplayGroup.visible);
    });
    return gate;
  }

  // Collects the digits entered so far by joining the texts that are one character long; the
  // question and other longer texts add nothing.
  std::string answer() const {
    std::string digits;
    for (const std::string& text : texts()) digits += text.size() == 1 ? text : "";
    return digits;
  }

  void tapDigit(int digit) { tapPicture("digit" + std::to_string(digit)); }
  // Picks a digit from 1 to 9 that differs from the one due next: 4 gives 5, and 9 gives 9 % 9 + 1
  // = 1. The count of digits entered is the index, so fewer than four may be entered yet.
  void tapWrongDigit() { tapDigit(digitsAsked().at(answer().size()) % 9 + 1); }

  int passed = 0;
};

TEST_F(Gate, OnlyAllFourDigitsInOrderLetTheActionRunAndNothingBelowReacts) {
  int tapsBelow = 0;
  gStage->add<Image>("resource/users/background.jpg", gStage->contentSize(), gStage->center())
      .onTap(gStage->scope(), [&] { ++tapsBelow; });
  showGate();
  tap({5, 5});
  const auto digits = digitsAsked();
  ASSERT_EQ(digits.size(), 4);
  for (const int digit : digits) {
    EXPECT_EQ(passed, 0);
    tapDigit(digit);
  }
  EXPECT_EQ(passed, 1);
  EXPECT_EQ(tapsBelow, 0);
}

TEST_F(Gate, AWrongDigitShowsRedForASecondAndThenANewQuestionIsAsked) {
  showGate();
  const auto digits = digitsAsked();
  tapDigit(digits[0]);
  tapWrongDigit();
  // These taps fall into the red second and must be ignored, so the answer keeps its two digits.
  for (const int digit : digits) tapDigit(digit);
  EXPECT_EQ(answer().size(), 2);
  EXPECT_EQ(find<Text>()->style().color, Color::hex(0x9d2108));

  wait(1000);
  EXPECT_EQ(answer(), "");
  EXPECT_EQ(find<Text>()->style().color, Color::hex(0x0e3947));
  EXPECT_NE(digitsAsked(), digits);
  EXPECT_EQ(passed, 0);
}

TEST_F(Gate, ClosingOrLeavingItAfterAWrongDigitEndsTheWait) {
  const Census before = census();
  ParentalGate& gate = showGate();
  tapWrongDigit();
  tapPicture("closebutton");
  EXPECT_THAT(texts(), IsEmpty());
  EXPECT_EQ(census().timers, before.timers);

  // The closed gate is shown again with an empty action, then destroyed while the wait still runs;
  // the full census must match the one taken before it existed.
  gate.show({});
  tapWrongDigit();
  gate.destroy();
  EXPECT_EQ(census(), before);
  EXPECT_EQ(passed, 0);
}

TEST_F(Gate, OneThatCouldNotBeBuiltRefusesTheActionAndBlocksNothing) {
  // The unclosed tag makes the layout unreadable, and it has to be in place before showGate()
  // builds the gate.
  addResource("resource/parentalgate/parentalgate.xml", "<scene>");
  EXPECT_FALSE(showGate().pDisplayGroup.visible);
  EXPECT_EQ(passed, 0);
  expectBadResource("parentalgate.xml");
}

TEST_F(Gate, StandsBetweenTheTitleAndTheParentsArea) {
  gConfig->setLanguage("de");
  open(scenes::kTitle);
  tapPicture("parentsbutton");
  wait(1000);
  ASSERT_EQ(gScenes->sceneName(), scenes::kTitle);
  for (const int digit : digitsAsked()) tapDigit(digit);
  EXPECT_TRUE(arrivesAt(scenes::kParentsArea));
}

using ParentsPage = ShellTest;

TEST_F(ParentsPage, EachLinkLeadsToItsAddress) {
  // These settings go in before launch(), so that the new run starts with them. The privacy
  // address is the website's with a path added, and support opens a mail, so four taps give three
  // links.
  options.settings.platform = "apple";
  options.settings.iosAppId = "42";
  options.settings.webSite = "https://maker.example.org";
  options.settings.supportAddress = "help@example.org";
  launch();
  open(scenes::kParentsArea);
  for (const char* link : {"rateit", "website", "privacy", "support"}) tapPicture(link);
  EXPECT_THAT(desktop.links,
              ElementsAre("https://apps.apple.com/app/id42", "https://maker.example.org",
                          "https://maker.example.org/privacy-policy"));
  ASSERT_EQ(desktop.mails.size(), 1);
  EXPECT_EQ(desktop.mails[0].to, "help@example.org");
  EXPECT_EQ(desktop.mails[0].subject, "[Pompom]");

  step();
  desktop.outcome = DesktopReply::Status::Unavailable;
  tapPicture("support");
  step();
  EXPECT_THAT(texts(), Contains("The mail program could not be opened."));
}

TEST_F(ParentsPage, AnOemBuildCanStillBeRatedAndItsGuideScrollsToItsEnd) {
  gConfig->pPlatform = "OEM";
  standInFor(scenes::kMainMenu);
  open(scenes::kParentsArea);
  EXPECT_FALSE(image("support"));
  tapPicture("rateit");
  EXPECT_THAT(desktop.links, ElementsAre(HasSubstr("details?id=" + options.settings.bundleId)));

  // The finger moves 480 units up, and the wait lets the scrolling come to rest before the guide's
  // lower edge is measured.
  drag(designOrigin() + Vec2{300, 780}, designOrigin() + Vec2{300, 300});
  wait(3000);
  EXPECT_NEAR(image("educationalguide")->contentBounds().bottom - designOrigin().y, 802, 1);
  tapPicture("homebutton");
  EXPECT_TRUE(arrivesAt(scenes::kMainMenu));
}

}  // namespace
