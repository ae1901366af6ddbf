#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/audio/sound.h"
#include "platform/scene/scene.h"

/// For `scenes::kGenericPopup`.
struct GenericPopupParams {
  /// Without one, the layout's own text stays.
  std::optional<std::string> message;
  /// Told yes or no while the popup is still up. The back key closes it without an answer.
  std::function<void(bool)> callback;
  /// Played once as the popup opens.
  SoundHandle audioHandler;
  /// The buttons show symbols, not these texts; but only with a cancel text is there a no button.
  std::optional<std::string> okbuttontext;
  std::optional<std::string> cancelbuttontext;
};

/// The overlay that asks a question or gives a notice, with the music paused.
class GenericPopup final : public Scene {
 public:
  void create(const SceneParams& params) override;
  void exit() override;

 private:
  void onOkButton() { answer(true); }
  void onCancelButton() { answer(false); }
  void answer(bool yes);

  std::function<void(bool)> pCallback;
};

// The two ways the screens use it. Messages are keys of the localizer; voices are file names of
// spoken lines.

/// Asks a question with a yes and a no button.
void askYesOrNo(const std::string& message, const std::string& voice,
                std::function<void(bool)> answer);
/// Gives a notice with an Ok button.
void showNotice(const std::string& message, const std::string& voice);
