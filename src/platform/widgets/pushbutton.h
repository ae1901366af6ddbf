#pragma once

#include <optional>
#include <string>

#include "platform/display/group.h"
#include "platform/display/image.h"
#include "platform/display/text.h"

struct PushButtonOptions {
  Vec2 size;
  /// Where its middle lies in its group.
  Vec2 center;
  /// Without a picture the button is only its label.
  std::optional<Path> picture;
  std::optional<Path> pressedPicture;

  std::string label;
  Align align = Align::Center;
  std::string font;
  float fontSize = 12;
  Color labelColor = kWhite;
  Color pressedLabelColor = kWhite;
};

/// A button that looks pressed while a finger is down on it. It takes touches but leaves taps to
/// the groups around it.
class PushButton final : public Component {
 public:
  explicit PushButton(const PushButtonOptions& options);

  const std::string& label() const { return pLabel->text(); }
  void setLabel(std::string label) { pLabel->setText(std::move(label)); }

  /// A disabled button ignores touches.
  void setEnabled(bool enabled);
  bool enabled() const { return pEnabled; }

  /// Emitted when the finger that pressed the button is lifted on it, however much later.
  Signal<void()>& clicks() { return pClicks; }

 private:
  void press();
  void release(const Touch& touch);
  bool isUnder(const Touch& touch) const;
  void showPressed(bool pressed);

  const PushButtonOptions pOptions;
  Handle<Image> pPicture;
  Handle<Image> pPressedPicture;
  Handle<Text> pLabel;
  bool pEnabled = true;
  Ticket pHeld;
  Signal<void()> pClicks;
};
