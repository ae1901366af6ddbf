/*
 * Runs scene changes and overlays as sequences of events on frames, the groups that hold each
 * scene. A request is stored, then `runRequests` takes it through `beginChange`, an optional
 * animation and `endChange`. Overlays live inside the current scene's frame and have a fade of
 * their own. Events may call back into the manager at almost any point, so state is moved out of
 * the members before an event runs and checked again after it.
 */
#include "platform/scene/scenemanager.h"

#include <utility>

#include "platform/display/shape.h"
#include "platform/display/stage.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/system/trace.h"

SceneManager* gScenes = nullptr;

SceneManager::SceneManager() : pRoot(gStage->add<Group>()) {}

void SceneManager::define(std::string name, Factory factory) {
  pFactories[std::move(name)] = std::move(factory);
}

void SceneManager::gotoScene(const std::string& name, Transition transition, SceneParams params) {
  request({name, transition, std::move(params)});
}

void SceneManager::visitScene(const std::string& name, Transition transition, SceneParams params) {
  request({name, transition, std::move(params), /*keepPresent=*/true});
}

void SceneManager::request(Request request) {
  if (!isDefined(request.name)) return trace("No scene is called {}", request.name);
  // Replaces a request that is still waiting, so the last one asked for wins.
  pRequested = std::move(request);
  runRequests();
}

void SceneManager::runRequests() {
  // A request made from an event returns here, and the loop that is already running picks it up.
  if (std::exchange(pRunningEvents, true)) return;
  while (pRequested) {
    // Copied before `endChange`, whose events may store a request of their own. That one is
    // dropped below in favour of this.
    const Request request = *pRequested;
    if (pChange.active()) endChange();
    // Where the scene that was cut short wanted to go no longer matters.
    pRequested.reset();
    beginChange(request);
  }
  pRunningEvents = false;
}

SceneManager::Showing SceneManager::make(const std::string& name, Group& parent) {
  Group& frame = parent.add<Group>();
  // The scene is attached to its frame, so removing the frame destroys both. Callers check
  // `isDefined` first, as `at` throws for an unknown name.
  return {name, frame, frame.attach(pFactories.at(name)())};
}

void SceneManager::withoutNewOverlays(const Callback& events) {
  // Holds the scene rather than a flag, so a scene that replaces it meanwhile can show overlays at
  // once. The old value is put back because calls can nest, as when an overlay's `exit` changes
  // the scene.
  const Handle<Scene> before = std::exchange(pRefusesOverlays, pCurrent.scene);
  events();
  pRefusesOverlays = before;
}

void SceneManager::leaveScene() {
  pLeavingScene = true;
  withoutNewOverlays([this] {
    // At once, so an overlay that is already fading out is finished too, before the scene's own
    // `exit`.
    hideOverlay();
    if (pCurrent.scene) pCurrent.scene->exit();
  });
  pLeavingScene = false;
}

void SceneManager::beginChange(const Request& request) {
  gInput->abandonTouches();
  leaveScene();

  // After a visit from A to B, `pKept` is A. A change back to A takes it from here without
  // `create`; a change to C removes A, which has had its `afterExit` already.
  const Showing kept = std::exchange(pKept, request.keepPresent ? pCurrent : Showing{});
  pLeaving = pCurrent;
  if (pLeaving.frame && !request.keepPresent) pLeaving.frame->silence();
  if (kept.name == request.name) {
    pCurrent = kept;
  } else {
    kept.frame.remove();
    pCurrent = make(request.name, pRoot);
    pCurrent.scene->create(request.params);
  }

  const Effect effect = request.transition.effect;
  if (effect == Effect::None) return endChange();
  if (effect == Effect::Fade)
    pVeil = pRoot.add<Rectangle>(gStage->contentArea(), gStage->background);
  pChange = animate(
      request.transition.time, [this, effect](float share) { showChange(effect, share); },
      [this] {
        // This runs from a frame, not from `runRequests`, so it sets the flag itself. Requests
        // from `afterExit` or `enter` then wait until the change is complete.
        pRunningEvents = true;
        endChange();
        pRunningEvents = false;
        runRequests();
      });
  updateBlocking();
}

// A fade goes through the background colour, since a half-transparent scene would show its
// objects through one another.
void SceneManager::showChange(Effect effect, float share) {
  if (effect == Effect::Fade) {
    // The veil is clear at 0, half there at 0.25, solid at 0.5 and clear again at 1. The scenes
    // are swapped while it is solid.
    pVeil->alpha = 1 - std::abs(2 * share - 1);
    pCurrent.frame->visible = share >= 0.5f;
    if (!pLeaving.frame) return;
    // Behind the veil for good, the old scene makes room for the textures of the new.
    if (share >= 0.5f && pLeaving.frame->visible && pLeaving.scene != pKept.scene)
      gScreen->freeUndrawnNext();
    // Set only after the test above, which needs the old value to ask for the freeing just once.
    pLeaving.frame->visible = share < 0.5f;
    return;
  }
  const float way = effect == Effect::SlideLeft ? -gStage->width() : gStage->width();
  pCurrent.frame->visible = true;
  // A scene that is wider than the screen must not cover the one that slides out beside it.
  pCurrent.frame->clip = gStage->contentArea();
  // To the left on a stage 1334 wide, the new scene goes from 1334 to 0 and the old from 0 to
  // -1334, always one width apart.
  pCurrent.frame->x = way * (easeInOutQuad(share) - 1);
  if (pLeaving.frame) pLeaving.frame->x = way * easeInOutQuad(share);
}

// Also runs for changes without an effect and for those cut short, so it sets the final state
// whatever `showChange` has reached. A kept scene gets its `afterExit` too, but stays, hidden.
void SceneManager::endChange() {
  pChange.cancel();
  pVeil.remove();
  pCurrent.frame->visible = true;
  pCurrent.frame->x = 0;
  pCurrent.frame->clip.reset();
  if (const Showing old = std::exchange(pLeaving, {}); old.scene) {
    old.frame->visible = false;
    old.scene->afterExit();
    if (old.scene != pKept.scene) old.frame.remove();
  }
  updateBlocking();
  pCurrent.scene->enter();
  pEntered.emit(pCurrent.name);
}

void SceneManager::showOverlay(const std::string& name, Transition transition,
                               const SceneParams& params) {
  const Handle<Scene> host = pCurrent.scene;
  if (!isDefined(name) || !host || host == pRefusesOverlays) {
    return trace("Cannot show the overlay {}", name);
  }
  // The old overlay's events may change the scene, in which case the new overlay has lost its host
  // and is given up.
  withoutNewOverlays([this] { hideOverlay(); });
  if (host != pCurrent.scene) return;

  const Showing overlay = pOverlay = make(name, *pCurrent.frame);
  // False once the overlay is gone, hidden or replaced, which its own `create` and `enter` can
  // bring about.
  const auto stillUp = [this, overlay] { return overlay.scene && overlay.scene == pOverlay.scene; };
  // Lies behind the overlay's objects and catches the touches that miss them, which would
  // otherwise reach the scene.
  auto& shield = overlay.frame->add<Rectangle>(gStage->contentArea(), kTransparent);
  shield.swallowInput();
  shield.toBack();
  overlay.scene->create(params);
  if (!stillUp()) return;

  const auto enter = [this, overlay, stillUp] {
    pOverlayFade.cancel();
    updateBlocking();
    overlay.scene->enter();
    if (stillUp()) pCurrent.scene->overlayBegan(overlay.name);
  };
  if (transition.effect == Effect::None) return enter();
  pOverlayFade = animate(
      transition.time, [overlay](float share) { overlay.frame->alpha = share; }, enter);
  updateBlocking();
}

void SceneManager::hideOverlay(Transition transition) {
  const bool atOnce = transition.effect == Effect::None;
  // With no overlay open, a call without an effect finishes one that is fading out, while a call
  // with an effect lets it fade on.
  if (!pOverlay.scene) return atOnce ? closeOverlay() : void();
  pOverlayFade.cancel();
  // Moved before `exit`, so that an `exit` which hides the overlay again closes it instead of
  // running twice. The check after it covers that case.
  const Showing overlay = pClosingOverlay = std::exchange(pOverlay, {});
  overlay.scene->exit();
  if (!overlay.scene) return;
  overlay.frame->silence();
  if (atOnce) return closeOverlay();
  pOverlayFade = animate(
      transition.time,
      [overlay, from = overlay.frame->alpha](float share) {
        // Starts from the alpha reached so far: hidden at 0.4 while fading in, it is at 0.2
        // halfway, without a jump.
        overlay.frame->alpha = from * (1 - share);
      },
      [this] { closeOverlay(); });
  updateBlocking();
}

/// Destroys the overlay that has had its `exit`, if there is one, ending its fade.
void SceneManager::closeOverlay() {
  const Showing overlay = std::exchange(pClosingOverlay, {});
  if (!overlay.scene) return;
  // `afterExit` may change the scene, and only the scene that had the overlay is to hear of its
  // end.
  const Handle<Scene> host = pCurrent.scene;
  pOverlayFade.cancel();
  updateBlocking();
  overlay.scene->afterExit();
  overlay.frame.remove();
  // The touch that closed the overlay is not meant for what it covered.
  gInput->abandonLooseTouches();
  if (host && host == pCurrent.scene) host->overlayEnded(overlay.name);
}

// Not a tween, so that cancelling every tween of the app leaves transitions running.
Ticket SceneManager::animate(Milliseconds time, const std::function<void(float)>& show,
                             const Callback& done) {
  // Shows the start at once, not a frame late. The ticket goes on until it is cancelled, so `done`
  // must do that or be called again. A time of 0 ends on the first frame without dividing by it.
  show(0);
  return pScope.everyFrame([=, start = gClock->now()] {
    const bool over = gClock->reached(start + time);
    show(over ? 1 : static_cast<float>((gClock->now() - start) / time));
    if (over) done();
  });
}

// Worked out from both tickets, so it must be called after either is started or cancelled.
void SceneManager::updateBlocking() { gInput->setBlocked(inTransition()); }

void SceneManager::clear() {
  // Keeps a scene change asked for in `exit` from starting; it is only stored, and dropped below.
  pRunningEvents = true;
  leaveScene();
  // Before the groups go, since the animations reach into their frames.
  pScope.cancelAll();
  pRoot.removeChildren();
  pCurrent = pLeaving = pKept = pOverlay = pClosingOverlay = {};
  pRequested.reset();
  pRunningEvents = false;
  updateBlocking();
}
