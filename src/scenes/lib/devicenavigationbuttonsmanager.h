#pragma once

#include "platform/input/input.h"

/// On Android, makes the back key lead one step back through the shell, and keeps the system's
/// navigation bar dimmed. Elsewhere it does nothing.
class DeviceNavigationButtonsManager final {
 public:
  DeviceNavigationButtonsManager();

  /// One step back, which depends only on the names of the present scene and overlay.
  static void navigationActions();
  void onCloseMoreApps() { pTouches = 0; }

  int pTouches = 0;

 private:
  static bool onKeyEvent(const KeyEvent& event);

  Scope pScope;
};

extern DeviceNavigationButtonsManager* gDeviceNavigationButtonsManager;
