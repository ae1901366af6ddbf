#pragma once

#include "core/booksystem/sceneitems/sceneitem.h"
#include "platform/display/emitter.h"

/// A particle emitter, named by its description file without ".json". It starts at once.
class EmitterItem final : public SceneItem {
 public:
  EmitterItem() : SceneItem("emitter") {}

  void start() const;
  void stop() const;
  void pause() const;

  Handle<Emitter> pEmitter;

 private:
  void onBuild(const XmlNode& xml) override;
};
