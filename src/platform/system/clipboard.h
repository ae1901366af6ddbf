#pragma once

#include <string>
#include <utility>

/// The text that the user last copied or cut. This one keeps it for the run alone; the window's
/// shares it with the machine's other programs.
class Clipboard {
 public:
  virtual ~Clipboard() = default;

  /// Empty when nothing was copied, or when the machine will not say.
  virtual std::string text() const { return pText; }
  virtual void setText(std::string text) { pText = std::move(text); }

 private:
  std::string pText;
};

inline Clipboard* gClipboard = nullptr;
