/*
 * Builds a box that covers the stage: a veil over the content area, and on it a panel of title,
 * message and a row of buttons. The constructor lays all this out, then drops the touches in
 * progress and holds the keyboard through its own scope. A button click and the back key both end
 * in `close`, which takes the alert down and emits the answer, and the second `showAlert` passes
 * that on to its caller.
 */
#include "platform/widgets/alert.h"

#include "platform/display/shape.h"
#include "platform/display/stage.h"
#include "platform/input/input.h"
#include "platform/widgets/pushbutton.h"

namespace {

constexpr float kWidth = 560;
constexpr float kMargin = 32;
constexpr float kGap = 16;
constexpr float kInnerWidth = kWidth - 2 * kMargin;
constexpr float kButtonHeight = 64;

constexpr Color kVeil = kBlack.withAlpha(0.5f);
constexpr Color kPaper = Color::hex(0xfbfbfd);
constexpr Color kTitleColor = Color::hex(0x23262d);
constexpr Color kMessageColor = Color::hex(0x50555f);
constexpr Color kButtonColor = Color::hex(0xe8ebf1);
constexpr Color kLabelColor = Color::hex(0x1f6fc4);

class Alert final : public Component {
 public:
  explicit Alert(const AlertOptions& options) {
    pDisplayGroup.add<Rectangle>(gStage->contentArea(), kVeil);
    pDisplayGroup.swallowInput();
    addPanel(options);
    gInput->abandonTouches();
    gInput->holdKeyboard(pScope, {.onKey = [this](const KeyEvent& event) {
                           // Every key counts as handled, but only the back key coming up closes
                           // the alert, with no index to answer.
                           if (event.key == Key::Back && event.phase == KeyPhase::Up) close({});
                           return true;
                         }});
  }

  Signal<void(std::optional<int>)>& answers() { return pAnswers; }

 private:
  void addPanel(const AlertOptions& options) {
    auto& panel = pDisplayGroup.add<Group>();
    float y = kMargin;
    y = addText(panel, options.title, 30, kTitleColor, y);
    y = addText(panel, options.message, 23, kMessageColor, y);
    addButtons(panel, options.buttons, y + kGap);
    // Here `y` is already one gap below the last text. With texts 40 and 60 high it is 164, the
    // buttons start at 180 and the panel is 276 high.
    const Vec2 size{kWidth, y + kGap + kButtonHeight + kMargin};
    // The paper needs the final height, so it is added last and then sent behind the texts and
    // buttons.
    panel.add<Rectangle>(Rect::at({}, size), kPaper, 24).toBack();
    panel.contentAnchored = true;
    panel.setPosition(gStage->center());
    // Only shrinks, never enlarges: a 276 high panel on a 320 high stage gets 256 / 276, about
    // 0.93.
    panel.setScale(std::min(1.f, (gStage->height() - 2 * kMargin) / size.y));
  }

  /// Gives where the next thing can go.
  static float addText(Group& panel, const std::string& words, float size, Color color, float top) {
    if (words.empty()) return top;
    auto& text = panel.add<Text>(
        words,
        TextStyle{.size = size, .color = color, .align = Align::Center, .width = kInnerWidth},
        Vec2{kMargin, top});
    text.anchor = {};
    return top + text.size().y + kGap;
  }

  void addButtons(Group& panel, const std::vector<std::string>& labels, float top) {
    const auto count = static_cast<int>(labels.size());
    for (int i = 0; i < count; ++i) {
      // The extra gap makes up for the one that the last button lacks. Two buttons give a pitch of
      // 256 and a width of 240, so they start at 32 and 288 and end at 528, the right margin.
      // Without labels the loop never divides.
      const float pitch = (kInnerWidth + kGap) / count;
      const Rect area = Rect::at({kMargin + pitch * i, top}, {pitch - kGap, kButtonHeight});
      panel.add<Rectangle>(area, kButtonColor, 14);
      auto& button = panel.attach<PushButton>(
          PushButtonOptions{.size = area.size(),
                            .center = area.center(),
                            .label = labels[i],
                            .fontSize = 24,
                            .labelColor = kLabelColor,
                            .pressedLabelColor = kLabelColor.withAlpha(0.45f)});
      pScope.listen(button.clicks(), [this, i] { close(i); });
    }
  }

  void close(std::optional<int> button) {
    destroy();
    // The tap that follows the closing touch is not meant for what the alert covered.
    gInput->abandonTouches();
    pAnswers.emit(button);
  }

  Signal<void(std::optional<int>)> pAnswers;
};

}  // namespace

void showAlert(const AlertOptions& options) { gStage->attach<Alert>(options); }

void showAlert(const AlertOptions& options, Scope& scope, AlertAnswer answer) {
  scope.listen(gStage->attach<Alert>(options).answers(), std::move(answer));
}
