#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/scenenames.h"
#include "platform/scene/scene.h"
#include "platform/system/path.h"

/// For `scenes::kAdCard`.
struct AdCardParams {
  Path card;
  std::optional<std::string> link;
  /// Told "clicked" and "closed".
  std::function<void(const std::string&)> onEvent;
};

/// An advertisement over the whole screen: a card that opens its page when tapped, and a button
/// that closes it.
class AdCard final : public Scene {
 public:
  void create(const SceneParams& params) override;
  /// However it closes, by its button or by the back key, the network hears of it.
  void exit() override;

 private:
  void close();

  AdCardParams pParams;
  bool pClosed = false;
};
