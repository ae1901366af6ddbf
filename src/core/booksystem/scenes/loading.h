#pragma once

#include "core/booksystem/bookmanager.h"
#include "platform/scene/scene.h"

/// Shows nothing, and leads on to the scene that plays or edits a book's `<scene>` element.
class Loading final : public Scene {
 public:
  void create(const SceneParams& params) override { pParams = params.as<BookSceneParams>(); }
  void enter() override;

 private:
  void goOn() const;

  BookSceneParams pParams;
};
