#pragma once

#include <string>

#include "platform/time/signal.h"

/// What the machine says about itself.
struct DeviceInfo {
  std::string platformName = "Linux";
  std::string model = "Desktop";
  std::string id;
  /// Two-letter codes: the languages in lower case, the country in upper case.
  std::string interfaceLanguage = "en";
  std::string localeLanguage = "en";
  std::string localeCountry = "US";
  int pixelWidth = 1334;
  int pixelHeight = 750;
  /// The longer side of the display.
  float inches = 10;
  /// A desktop standing in for a phone: it has no sensors, and the mouse may do what a tilt would.
  bool simulator = true;
};

enum class SystemEvent { Suspend, Resume };

/// The machine that the app runs on, and what the app asks of it. The window carries out those
/// wishes that mean something where it runs.
class Device {
 public:
  explicit Device(DeviceInfo info) : info(std::move(info)) {}

  Signal<void(SystemEvent)>& systemEvents() { return pSystemEvents; }

  const DeviceInfo info;
  bool keepAwake = false;
  bool statusBarHidden = false;
  bool navigationBarDimmed = false;
  /// Set to end the app after the present event.
  bool exitRequested = false;

 private:
  Signal<void(SystemEvent)> pSystemEvents;
};

inline Device* gDevice = nullptr;
