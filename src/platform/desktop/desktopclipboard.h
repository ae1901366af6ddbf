#pragma once

#include "platform/system/clipboard.h"

/// The machine's own clipboard, shared with other programs. It needs an open window.
class DesktopClipboard final : public Clipboard {
 public:
  std::string text() const override;
  void setText(std::string text) override;
};
