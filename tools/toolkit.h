#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/driver.h"

// What the gallery, the monkey and the benchmark share.

/// Those of `screenNames` in which a regular expression is found. Throws when there is none.
std::vector<std::string> screensMatching(const std::string& pattern);

/// Takes the next step from an open book scene into its game, by touch as a child would: chooses
/// the middle level, or presses the play button. False when the screen asks for neither.
bool tapIntoPlay(Driver& driver);

/// Starts the game on a screen that was just opened, if it asks for that in its first seconds.
void goIntoPlay(Driver& driver, const std::string& screen);

/// Throws when the driver has met a missing or broken resource.
void requireResources(const Driver& driver);

/// Work that fails by throwing, by crashing or by never ending.
struct Task {
  /// What to say, before the reason, if it fails.
  std::string label;
  std::function<void()> work;
  /// What to say after the reason.
  std::string advice;
};

int coreCount();

/// Runs each task in a process of its own, `atOnce` at a time, and reports those that fail. True
/// when none did. The caller must not have drawn anything, as a GL context cannot be forked.
bool runApart(const std::vector<Task>& tasks, int atOnce = coreCount());

/// The exit status of a tool whose body returns success or throws.
int exitStatusOf(const std::function<bool()>& body);
