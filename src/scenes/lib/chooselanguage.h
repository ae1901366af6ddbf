#pragma once

#include "scenes/languagereload.h"

/// The overlay with a button for each language. A tap beside them closes it.
class ChooseLanguage final : public Scene {
 public:
  void create(const SceneParams& params) override;

 private:
  void addLanguage(Group& column, const std::string& code);
  void changeLanguage(Group& button, const std::string& code);

  LanguageParams pParams;
};
