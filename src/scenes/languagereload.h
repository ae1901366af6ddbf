#pragma once

#include <string>

#include "core/scenenames.h"

/// For `scenes::kChooseLanguage` and `scenes::kLanguageReload`.
struct LanguageParams {
  /// The scene to build again after a change of language.
  std::string scene = scenes::kMainMenu;
};

/// An empty scene to pass through, so that a screen is built anew in another language.
class LanguageReload final : public Scene {
 public:
  static constexpr Transition kFade = fade(200);

  void create(const SceneParams& params) override { pParams = params.as<LanguageParams>(); }
  void enter() override;

 private:
  LanguageParams pParams;
};
