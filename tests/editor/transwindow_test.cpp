#include "editor/transwindow.h"

#include "editor/editorscene.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/textinput.h"
#include "support/testeditor.h"
#include "util/xmlparser.h"

namespace {

using testing::IsSupersetOf;

/// The transformation window on a ball in the middle of the page, driven by touch and typing.
class Transformation : public EditorTest {
 protected:
  enum Field { X, Y, ScaleX, ScaleY, Rotation, Alpha };
  enum SliderIndex { ScaleXSlider, ScaleYSlider, RotationSlider, AlphaSlider };

  Group& ballGroup() const { return *image("dot.png")->parent(); }
  XmlNode& ballXML() const { return *editor().getItemById("ball")->pItemXML; }
  std::optional<std::string> attribute(const char* name) const { return ballXML().attribute(name); }

  void selectBall() {
    // Beside the anchor marker in its middle, which would take the touch.
    tap(image("dot.png")->contentBounds().center() + Vec2{25, 25});
    wait(1200);
    ASSERT_NE(image("anchorpoint"), nullptr) << "nothing was selected";
  }
  void openWindow() { toolbar("transformationbutton"); }

  TransWindow& window() const { return *editor().transWindow(); }
  TextField& field(Field which) const {
    return *all<TextField>(window().pDisplayGroup).at(static_cast<std::size_t>(which));
  }
  Slider& slider(SliderIndex which) const {
    return *all<Slider>(window().pDisplayGroup).at(static_cast<std::size_t>(which));
  }
  void enter(Field which, const std::string& typed) {
    typeInto(field(which).pDisplayGroup.contentBounds().center(), typed);
    settle();
  }
  /// Taps the track where the value lies; beyond either end is the end.
  void slide(SliderIndex which, float value) {
    const Rect track = slider(which).pDisplayGroup.contentBounds();
    // The handle's middle travels the length less its own size.
    const float travel = track.width() - track.height();
    tap({track.center().x + travel * (value - 50) / 100, track.center().y});
    settle();
  }
  void tapLink() {
    Image* linked = image("scalelink_sel.png");
    tap(linked ? *linked : *image("scalelink.png"));
  }
  void dismiss(const std::string& title, const std::string& message) {
    EXPECT_THAT(texts(), IsSupersetOf({title, message}));
    answer("Ok");
    settle();
  }
};

TEST_F(Transformation, SlidersScaleTurnAndFadeAndTheLinkDecidesWhetherBothScalesMove) {
  openScene({.items = dot("ball")});
  selectBall();
  openWindow();

  // The middle of a scale slider is no scale at all, which the page shows at the least scale.
  slide(ScaleXSlider, 50);
  EXPECT_EQ(attribute("xscale"), "0");
  EXPECT_EQ(attribute("yscale"), "0");
  EXPECT_FLOAT_EQ(ballGroup().xScale, EditorScene::kLeastScale);
  EXPECT_EQ(field(ScaleY).text(), "0");

  slide(ScaleXSlider, 100);
  EXPECT_EQ(attribute("xscale"), "4");
  EXPECT_EQ(attribute("yscale"), "4");
  EXPECT_FLOAT_EQ(slider(ScaleYSlider).value(), 100);

  // Unlinked, the left end mirrors the ball across and leaves its height alone.
  tapLink();
  slide(ScaleXSlider, 0);
  EXPECT_EQ(attribute("xscale"), "-4");
  EXPECT_EQ(attribute("yscale"), "4");
  EXPECT_EQ(field(ScaleX).text(), "-400");
  EXPECT_EQ(field(ScaleY).text(), "400");

  slide(RotationSlider, 100);
  EXPECT_EQ(attribute("rotation"), "360");
  slide(AlphaSlider, 25);
  EXPECT_EQ(attribute("alpha"), "0.25");
  EXPECT_FLOAT_EQ(ballGroup().alpha, 0.25f);
}

TEST_F(Transformation, TypedValuesKeepToTheirLimits) {
  openScene({.items = dot("ball")});
  selectBall();
  openWindow();

  enter(X, "12345");
  EXPECT_EQ(attribute("left"), "1234");
  enter(Y, "4a0");
  EXPECT_EQ(attribute("top"), "40");

  // More than a full turn counts as none, though the field keeps what was typed.
  enter(Rotation, "500");
  EXPECT_EQ(attribute("rotation"), "0");
  EXPECT_FLOAT_EQ(slider(RotationSlider).value(), 50);
  EXPECT_EQ(field(Rotation).text(), "500");

  enter(Alpha, "150");
  EXPECT_EQ(attribute("alpha"), "1");
  EXPECT_FLOAT_EQ(slider(AlphaSlider).value(), 100);

  // Unlinked, a typed scale applies both axes all the same, the other from its own field.
  tapLink();
  enter(ScaleX, "50");
  EXPECT_EQ(attribute("xscale"), "0.5");
  EXPECT_EQ(attribute("yscale"), "1");
  EXPECT_EQ(field(ScaleY).text(), "100");
}

TEST_F(Transformation, ABlendModeChosenFromTheListIsShownAndWritten) {
  openScene({.items = dot("ball")});
  selectBall();
  openWindow();
  tap(*shownText("normal", window().pDisplayGroup));
  settle();
  answer("multiply");
  settle();
  EXPECT_EQ(attribute("blend"), "multiply");
  EXPECT_NE(shownText("multiply", window().pDisplayGroup), nullptr);
  EXPECT_EQ(shownText("screen", window().pDisplayGroup), nullptr) << "the list stayed open";
}

TEST_F(Transformation, WithNothingSelectedEveryControlButTheLinkAnswersWithAnAlert) {
  openScene({.items = dot("ball")});
  openWindow();
  const std::string before = XmlParser::toString(ballXML());
  EXPECT_EQ(field(X).text(), "0");
  EXPECT_EQ(field(Alpha).text(), "100");

  tap(field(X).pDisplayGroup.contentBounds().center());
  settle();
  dismiss("Atention", "No item selected.");
  slide(RotationSlider, 80);
  dismiss("Atention", "No item selected.");
  tap(*shownText("normal", window().pDisplayGroup));
  settle();
  dismiss("Atention", "No item selected.");
  tap(*images("anchorbutton.png").front());
  settle();
  dismiss("Atention", "No item selected");

  ASSERT_NE(image("scalelink_sel.png"), nullptr);
  tapLink();
  EXPECT_EQ(image("scalelink_sel.png"), nullptr);
  EXPECT_EQ(XmlParser::toString(ballXML()), before);
}

TEST_F(Transformation, AtANamedTransitionTheFieldsChangeItAndTheAnchorStaysAsItIs) {
  openScene(
      {.items =
           dot("ball", "",
               R"(<transitions><transition id="go" x="600" y="300" time="1000"/></transitions>)")});
  selectBall();
  toolbar("transitionsbutton");
  answer("go");
  settle();
  openWindow();

  enter(X, "700");
  const XmlNode& go = *ballXML().child("transitions")->child("transition");
  EXPECT_EQ(go.attribute("x"), "700");
  EXPECT_EQ(attribute("left"), "666");

  tap(*images("anchorbutton.png").front());
  settle();
  dismiss("Ops!", "Anchor Points can only be set at the initial position");
  // The marker on the page refuses alike.
  const Vec2 marker = image("anchorpoint")->contentBounds().center();
  drag(marker, marker + Vec2{-30, -30});
  settle();
  dismiss("Ops!", "Anchor Points can only be set at the initial position");
  EXPECT_EQ(attribute("anchorx"), std::nullopt);
  EXPECT_EQ(ballGroup().anchor, (Vec2{0.5f, 0.5f}));
}

}  // namespace
