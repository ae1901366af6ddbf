#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/group.h"

/// A button that unfolds a column of smaller ones, and folds them away again by itself.
/// The main button lies at the origin of the group, which the screen places.
class OptionsMenu final : public Component {
 public:
  enum class Direction { Up, Down };

  struct Option {
    /// A picture of "resource/common/", without its extension. "musicon", "languagebutton" and
    /// "ratebutton" bring their own actions. Rating and sharing are left out of an OEM build.
    std::string file;
    /// Replaces the option's own action.
    Callback callback;
  };

  /// `callback` is told whether the menu is folded, after every change.
  explicit OptionsMenu(const std::vector<Option>& buttons, Direction direction = Direction::Up,
                       std::function<void(bool)> callback = {});

  void toggleOptions();
  bool isFolded() const { return pIsFolded; }

 private:
  struct Button {
    /// Slides, while the face inside it squashes, so that a press cannot stop it halfway.
    Group& slider;
    /// Stays where the slider comes to rest, and hands the face what it catches there.
    DisplayObject& rest;
    float endY;
  };

  void addOption(const Option& option, Direction direction);
  /// Both give the option's own action, if it has one.
  Callback addFace(Group& face, const std::string& file);
  Callback addMusicToggle(Group& face);
  void rateIt();
  void rateApp(std::optional<int> answer);

  void unfold(const Button& button);
  void fold(const Button& button);
  void foldAfter(Milliseconds delay);

  std::vector<Button> pButtons;
  std::function<void(bool)> pCallback;
  bool pIsFolded = true;
  Ticket pTimer;
};
