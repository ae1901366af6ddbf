/*
 * Loads a particle emitter from its JSON description and passes start, stop and pause on to it
 * while it exists.
 */
#include "core/booksystem/sceneitems/emitteritem.h"

#include "core/scenenames.h"
#include "platform/display/shape.h"

void EmitterItem::onBuild(const XmlNode& xml) {
  pDisplayGroup.contentAnchored = true;
  // Particles cannot be picked, so the editor shows a marker.
  if (gScenes->sceneName() == scenes::kEditor) {
    pDisplayGroup.add<Rectangle>(Rect::around({}, {30, 30}), Color{0.5f, 0.8f, 0.5f});
  }
  pEmitter = pDisplayGroup.add<Emitter>(fileOf(xml) + ".json");
  // Keeps the emitter after its particles have run out; otherwise the handle would go empty and a
  // later start() would do nothing.
  pEmitter->removeWhenFinished = false;
}

void EmitterItem::start() const {
  if (pEmitter) pEmitter->start();
}

void EmitterItem::stop() const {
  if (pEmitter) pEmitter->stop();
}

void EmitterItem::pause() const {
  if (pEmitter) pEmitter->pause();
}
