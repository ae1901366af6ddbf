#pragma once

#include "platform/display/component.h"

/// The button in a book scene's top right corner that leads back to the book's menu.
class NavigationButtons final : public Component {
 public:
  NavigationButtons();

  void toggleBackButton(bool visible);
};
