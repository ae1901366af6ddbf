#pragma once

#include <memory>
#include <string>

#include "core/booksystem/buildsettings.h"

/// The font of every text that names no other.
inline const std::string kDefaultFont = "Andika Bold";

/// Pompom on a running platform. It builds the process-wide services in order, and ends them in
/// reverse; it shows nothing until `start`, or until a screen is opened.
class App {
 public:
  explicit App(const BuildSettings& settings);
  ~App();

  /// Goes to the first scene, as a plain launch does.
  void start();

 private:
  struct Services;

  std::unique_ptr<Services> pServices;
};
