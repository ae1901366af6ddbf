#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/scenenames.h"
#include "support/test.h"

/// A test of the ways between the shell's screens.
class ShellTest : public AppTest {
 protected:
  /// Makes that name open an empty scene, so that a test ends at the door of another screen.
  void standInFor(const std::string& name);
  /// Taps the topmost shown picture whose file name contains `part`; fails if there is none.
  void tapPicture(std::string_view part);
  /// Taps the shown text that says exactly this; fails if there is none.
  void tapText(std::string_view text);
  /// Drags the scrolling list in `list` until what `find` gives lies well inside it, and taps it.
  void tapInList(const Rect& list, const std::function<const DisplayObject*()>& find);
  bool arrivesAt(const std::string& scene);
  /// The digits that the parents' gate asks for, read from its question as an adult would.
  std::vector<int> digitsAsked() const;
  /// Answers the parents' gate.
  void passGate();

  /// What the last stand-in was opened with.
  SceneParams openedWith;
};
