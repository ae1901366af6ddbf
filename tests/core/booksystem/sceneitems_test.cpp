/*
 * Opens small scenes written as XML, one or more per test, and drives their items by touch, by
 * actions such as e:(play,[a],[idle]) or by direct calls. Between steps, wait lets time pass, and
 * the checks then read the display objects the item holds, the recorded sounds or the pixels. The
 * waits add up within a test, so changing one moves the moment of every later check. Where timing
 * matters, the checks sit just before and just after the expected change.
 */
#include "core/booksystem/sceneitems/animationitem.h"
#include "core/booksystem/sceneitems/elasticbuttonitem.h"
#include "core/booksystem/sceneitems/emitteritem.h"
#include "core/booksystem/sceneitems/foldabletext.h"
#include "core/booksystem/sceneitems/progressbar.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "core/booksystem/sceneitems/textitem.h"
#include "platform/audio/audio.h"
#include "support/testbook.h"

namespace {

using Items = BookTest;

TEST_F(Items, AnImagePulsesAfterItsDelay) {
  openScene({.items = dot("fade", R"(effect="fadeinout" alpha="0.5" effectdelay="2000")") +
                      dot("glow", R"(effect="animatedglow")")});
  const Image& fade = *item<ImageItem>("fade").pMainImage;
  EXPECT_EQ(item<ImageItem>("glow").pEffectImage->blend, Blend::Add);
  // At 1000 ms the 2000 ms effect delay is still running, so the image must be fully transparent
  // even though its alpha is 0.5.
  wait(1000);
  EXPECT_EQ(fade.alpha, 0);
  ASSERT_TRUE(waitUntil([&] { return fade.alpha > 0.499f; }, 2000));
  // waitUntil stops near the peak, which lines the samples up with the pulse. A full pulse takes
  // 2000 ms, so steps of 500 ms read 0.5, 0.25, 0, 0.25 and 0.5 again. The item's own alpha is the
  // peak, not 1.
  for (const float expected : {0.25f, 0.f, 0.25f, 0.5f}) {
    wait(500);
    EXPECT_NEAR(fade.alpha, expected, 0.001);
  }
}

TEST_F(Items, AnElasticButtonCallsBackOnceAfterTheLastRelease) {
  // The lower item would play [x] on a tap or a touch. The sound list further down holds two
  // tap.mp3 and nothing else, which shows that the button lets neither through.
  openScene({.items = dot("below", R"x(actions="tap:(playFX,[x],[a]);touch:(playFX,[x],[a])")x") +
                      dot("button", R"(type="elasticbutton")")});
  int calls = 0;
  item<ElasticButtonItem>("button").setCallback([&] { ++calls; });
  tap(group("button"));
  wait(200);
  press(group("button").contentPosition());
  EXPECT_EQ(std::pair(group("button").xScale, group("button").yScale), std::pair(0.8f, 0.7f));
  // The finger slides off and the touch is cancelled instead of released, yet this still ends the
  // press. The callback is due between 266 and 1066 ms later, and the earlier tap must not add a
  // second one.
  moveTo({10, 10});
  cancel();
  wait(266);
  EXPECT_EQ(calls, 0);
  wait(800);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(group("button").yScale, 1);
  EXPECT_THAT(sounds, ElementsAre(HasSubstr("tap.mp3"), HasSubstr("tap.mp3")));

  tap(group("button"));
  // The button goes away right after a tap, before its callback has come. The count has to stay at
  // 1.
  item("button").destroy();
  wait(500);
  EXPECT_EQ(calls, 1);
}

TEST_F(Items, ASimpleTextKeepsItsShadowAndOutlineInStep) {
  openScene(
      {.items =
           R"(<item type="simpletext" id="t" left="666" top="480" shadow="1" stroke="2" color="#2f8f00"/>)"});
  auto& text = item<SimpleTextItem>("t");
  // Six texts are the main one, its shadow and four outline copies. Without the stroke two remain,
  // as checked after the rebuild.
  EXPECT_EQ(texts(), std::vector<std::string>(6, "0"));
  text.changeText("seven");
  EXPECT_EQ(texts(), std::vector<std::string>(6, "seven"));
  // The main text has to come last, after its shadow and outline copies.
  EXPECT_EQ(all<Text>().back(), text.pMultiLineText.get());
  EXPECT_THAT(text.pMultiLineTextShadow->position(), isNear(Vec2{0, 5}));

  // rebuild reads the item's element again, so taking properties out of it changes the result: the
  // outline copies go and the shadow's offset drops from 5 to 0. The colour stays 0x2f8f00 without
  // its attribute.
  text.pItemXML->removeProperty("stroke");
  text.pItemXML->removeProperty("color");
  text.rebuild();
  EXPECT_EQ(texts().size(), 2u);
  EXPECT_THAT(text.pMultiLineTextShadow->position(), isNear(Vec2{0, 0}));
  EXPECT_EQ(text.pMultiLineText->style().color, Color::hex(0x2f8f00));
}

TEST_F(Items, APagedTextShowsAndReadsOnePageHoweverFastItIsTurned) {
  std::string pages;
  for (const std::string page : {"1", "2", "3"}) {
    addSound("books/test/one/sound/en/page" + page + ".wav", 500);
    pages += fmt::format(
        R"(<page><paragraph color="#000000" width="0.1"><translation>{0}</translation></paragraph>
                            <voiceoff>page{0}.wav</voiceoff></page>)",
        page);
  }
  openScene({.items = R"(<item type="text" id="t" left="666" top="480"><pages>)" + pages +
                      "</pages></item>"});
  // Sends the callbacks 100 ms apart, so that each later one arrives soon after the one before,
  // then waits 600 ms and returns the texts still on display. Sounds are cleared first, so a check
  // sees those of this call alone.
  const auto turn = [&](std::initializer_list<const char*> callbacks) {
    sounds.clear();
    for (const char* callback : callbacks) {
      run(fmt::format("e:({},[t])", callback));
      wait(100);
    }
    wait(600);
    return texts();
  };
  EXPECT_THAT(turn({"nextParagraph", "previousParagraph"}), ElementsAre("1"));
  EXPECT_THAT(sounds, ElementsAre(HasSubstr("page2")));
  // From page 1 the first two turns lead to page 3, and the third has no page left to go to.
  EXPECT_THAT(turn({"nextParagraph", "nextParagraph", "nextParagraph"}), ElementsAre("3"));
  EXPECT_THAT(turn({"previousParagraph", "resetText"}), ElementsAre("1"));
  EXPECT_THAT(turn({"reset"}), ElementsAre("1"));
  EXPECT_THAT(sounds, ElementsAre(HasSubstr("page1")));
}

TEST_F(Items, AFoldableTextOpensOnATapAndFoldsWhenItsSpeechEnds) {
  addSound("books/test/speech/en/line.wav", 1000);
  // The second item has no icons, paragraph or speech, and building it must not disturb the first.
  openScene({.items = R"(<item type="foldabletext" id="f" left="1100" top="480">
      <foldedicon width="90" height="90">dot.png</foldedicon><unfoldedicon width="90" height="90">dot.png</unfoldedicon>
      <paragraph color="#000000"><translation>one{linebreak}two</translation></paragraph><speech>line.wav</speech></item>
      <item type="foldabletext" id="bare"/>)"});
  auto& text = item<FoldableText>("f");
  const Vec2 icon = group("f").contentPosition();
  EXPECT_EQ(text.pText->lines().size(), 2u);
  wait(1500);

  tap(icon);
  tap(icon);
  wait(400);
  EXPECT_EQ(played("line.wav"), 2);
  // The open text ends 20 units to the right of the icon's centre.
  EXPECT_EQ(text.pFoldableGroup->contentBounds().right, icon.x + 20);
  EXPECT_EQ(text.pFoldableGroup->xScale, 1);
  // 400 + 1300 ms is past the end of the 1000 ms line, so the text has folded without a tap.
  wait(1300);
  EXPECT_FALSE(text.pText->shown());

  text.rebuild();
  wait(1500);
  tap(icon);
  wait(400);
  // Only about 400 ms of the 1000 ms line have passed here. Folding by hand must end the speech at
  // once, hence the check before the next wait.
  tap(icon);
  EXPECT_FALSE(gAudio->active(3));
  wait(400);
  EXPECT_FALSE(text.pText->shown());
}

class Animation : public BookTest {
 protected:
  // Two frames at 5 frames a second make a pass of 400 ms, on which the times in the tests rest.
  // The "bare" item has no sheets or sequences and a rate of 0, and must still load.
  Animation() {
    addResource("books/test/dot.json",
                R"({"frames": [{"width": 4, "height": 4}, {"width": 8, "height": 8}]})");
    openScene({.items = R"(<item type="animation" id="a" framessecond="5" effect="animatedglow">
        <spritesheets><spritesheet id="s" image="dot.png" sheetdata="dot"/></spritesheets>
        <sequences><sequence name="idle" start="1" framecount="2" sheet="s"/>
        <sequence name="blink" start="1" framecount="2" loopcount="1" sheet="s"/></sequences></item>
        <item type="animation" id="bare" framessecond="0" autoplay="none"/>)"});
  }

  Sprite& sprite() const { return *item<AnimationItem>("a").pMainSprite; }
};

TEST_F(Animation, PlaysAfterItsDelayThenItsFollowUpAndIgnoresPlayMeanwhile) {
  // blink starts after 500 ms and, with a loopcount of 1, ends at about 900 ms. The checks fall at
  // 466 ms (still), 566 ms (blink, where the play of idle is ignored) and 966 ms (idle as the
  // follow-up).
  run("e:(play,[a],[blink|500|idle])");
  wait(466);
  EXPECT_FALSE(sprite().playing());
  wait(100);
  run("e:(play,[a],[idle])");
  EXPECT_EQ(sprite().sequence(), "blink");
  wait(400);
  EXPECT_EQ(sprite().sequence(), "idle");
  EXPECT_TRUE(item<AnimationItem>("a").pEffectSprite->playing());
}

TEST_F(Animation, ARandomLoopOutlastsStopAndRefusesAPeriodOfZero) {
  // The first two calls are refused, one for a period of zero and one for having no period. The
  // third sets both limits to 1000 ms, which makes the random pause predictable.
  run("e:(playRandomLoop,[a],[idle|0|0]);e:(playRandomLoop,[a],[idle]);e:(playRandomLoop,[a],[idle|"
      "1000|1000])");
  EXPECT_EQ(traced("Bad parameters"), 2);
  for (int round = 0; round < 2; ++round) {
    wait(966);
    EXPECT_FALSE(sprite().playing());
    // 966 ms is just short of the period and one more step reaches it. The stop below halts the
    // sprite but not the loop, so the second round must go the same way.
    step();
    EXPECT_TRUE(sprite().playing());
    run("e:(stop,[a])");
  }
}

TEST_F(Items, AnEmitterFindsItsTextureAndCanBeStartedAgainAfterItHasFinished) {
  addResource("books/test/puff.json",
              R"({"textureFileName": "dot.png", "duration": 0, "burst": 5, "life": 300})");
  openScene(
      {.items =
           R"(<item type="emitter" id="e">puff</item><item type="emitter" id="lost">none</item>)"});
  expectBadResource("none.json");
  wait(1000);
  run("e:(startEmitter,[e|lost])");
  // One step lets the new burst of five out before the pause. The pause then holds the particles,
  // so all five are still counted 1000 ms later.
  step();
  run("e:(pauseEmitter,[e])");
  wait(1000);
  EXPECT_EQ(item<EmitterItem>("e").pEmitter->particleCount(), 5u);
}

TEST_F(Items, AProgressBarFillsFromTheBottomWithinItsLimits) {
  openScene({.items = R"(<item type="progressbar" id="bar" left="666" top="480"/>)"});
  auto& bar = item<ProgressBar>("bar");
  const auto fillAfter = [&](const Callback& change) {
    change();
    wait(300);
    return bar.fill();
  };
  // The percentage is added to the present fill: -200 stops at the lower limit of 0.00001 instead
  // of 0, and -50 from full gives 0.5. The pair 7 of 5 would be 1.4 and stops at 1.
  EXPECT_FLOAT_EQ(fillAfter([&] { bar.updatePercent(-200); }), 0.00001f);
  EXPECT_FLOAT_EQ(fillAfter([&] { bar.update(7, 5); }), 1);
  EXPECT_FLOAT_EQ(fillAfter([&] { bar.updatePercent(-50); }), 0.5f);
  // At half full, the pixel below the bar's middle has the fill colour and the one above it does
  // not, so the bar fills upwards.
  EXPECT_THAT(pixel({667, 400}), isNear(Color::hex(0xee3c80)));
  EXPECT_THAT(pixel({667, 350}), isNear(Color::hex(0xf6adcd)));
  EXPECT_FLOAT_EQ(fillAfter([&] { run("e:(update,[bar])"); }), 1);
}

}  // namespace
