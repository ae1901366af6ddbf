#pragma once

#include <string>

#include "core/booksystem/sceneitems/sceneitem.h"
#include "platform/widgets/pushbutton.h"

/// A push button with a translated label, centred on the group's origin. It does nothing by itself:
/// whoever builds it listens for taps on its group.
class ButtonItem final : public SceneItem {
 public:
  ButtonItem() : SceneItem("button") {}

  void setEnabled(bool enabled);
  void setLabel(std::string text);

  Handle<PushButton> pMainObj;
  bool pEnabled = true;

 private:
  void onBuild(const XmlNode& xml) override;
};
