#pragma once

#include <functional>
#include <string>

#include "platform/scene/scene.h"

class TextField;

struct TextFieldInputParams {
  /// Above the field.
  std::string title;
  /// Gets the name typed, once it is fit for an action string. Not called when the author closes
  /// the box beside it.
  std::function<void(const std::string&)> callback;
};

/// A modal box that asks the author for one word, such as a new transition's name.
class TextFieldInputOverlay final : public Scene {
 public:
  static constexpr std::size_t kMaxBytes = 30;

  void create(const SceneParams& params) override;

 private:
  void onOkButton();

  TextFieldInputParams pParams;
  TextField* pField = nullptr;
};
