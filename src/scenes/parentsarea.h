#pragma once

#include "platform/scene/scene.h"

/// The page for adults, in English: a guide to the app, and the ways to reach its maker.
class ParentsArea final : public Scene {
 public:
  void create(const SceneParams&) override;

 private:
  void onLink(Group& link, Callback action);
  void onRateItButton();
  void onSendEmail();
};
