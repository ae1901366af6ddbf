#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/scene.h"

enum class Effect { None, Fade, SlideLeft, SlideRight };

struct Transition {
  Effect effect = Effect::None;
  Milliseconds time = 0;
};

constexpr Transition fade(Milliseconds time) { return {Effect::Fade, time}; }
inline constexpr Transition kAtOnce{};

/// Shows one scene at a time, with at most one modal overlay over it.
///
/// A change of scene runs: close the overlay, old `exit`, new `create`, the transition, old
/// `afterExit`, old destroyed, new `enter`. Touches are blocked while it lasts. One asked for
/// during another cuts that one's transition short, and starts when that one has run its events.
class SceneManager {
 public:
  using Factory = std::function<std::unique_ptr<Scene>()>;

  SceneManager();

  void define(std::string name, Factory factory);
  bool isDefined(const std::string& name) const { return pFactories.contains(name); }

  /// An unknown name gives a trace line and changes nothing.
  void gotoScene(const std::string& name, Transition transition = kAtOnce, SceneParams params = {});
  /// Like `gotoScene`, but the present scene is hidden rather than destroyed. If the very next
  /// change leads back to it, it is entered again as it was; any other change destroys it.
  void visitScene(const std::string& name, Transition transition = kAtOnce,
                  SceneParams params = {});

  /// Replaces any other overlay. Without an effect, its `create` and `enter` and the scene's
  /// `overlayBegan` all run inside this call. Any effect is a fade. It is refused while the scene
  /// is being left, and from the events of an overlay that is being replaced.
  void showOverlay(const std::string& name, Transition transition = kAtOnce,
                   const SceneParams& params = {});
  /// Without an effect, its `exit` and the scene's `overlayEnded` run inside this call.
  void hideOverlay(Transition transition = kAtOnce);

  /// The scene under any overlay. Names are empty, and pointers null, when there is none.
  const std::string& sceneName() const { return pCurrent.name; }
  Scene* scene() const { return pCurrent.scene.get(); }
  const std::string& overlayName() const { return pOverlay.name; }
  Scene* overlay() const { return pOverlay.scene.get(); }

  /// Whether a scene or an overlay is on its way in or out.
  bool inTransition() const { return pChange.active() || pOverlayFade.active(); }
  /// True while the present scene is being left, which also closes its overlay.
  bool isLeavingScene() const { return pLeavingScene; }

  /// Emitted with a scene's name once it has been entered.
  Signal<void(const std::string&)>& entered() { return pEntered; }

  /// Leaves and destroys everything, for the end of the app.
  void clear();

 private:
  /// A scene and the group around its view, which the transitions move and which holds the overlay.
  struct Showing {
    std::string name;
    Handle<Group> frame;
    Handle<Scene> scene;
  };

  struct Request {
    std::string name;
    Transition transition;
    SceneParams params;
    bool keepPresent = false;
  };

  void request(Request request);
  void runRequests();
  void withoutNewOverlays(const Callback& events);
  void leaveScene();
  void beginChange(const Request& request);
  void showChange(Effect effect, float share);
  void endChange();
  void closeOverlay();
  Showing make(const std::string& name, Group& parent);
  Ticket animate(Milliseconds time, const std::function<void(float)>& show, const Callback& done);
  void updateBlocking();

  std::map<std::string, Factory> pFactories;
  Group& pRoot;
  Showing pCurrent;
  Showing pLeaving;
  Showing pKept;
  Showing pOverlay;
  Showing pClosingOverlay;
  /// The scene that is being left, or whose overlay is making way for another.
  Handle<Scene> pRefusesOverlays;
  Handle<DisplayObject> pVeil;
  std::optional<Request> pRequested;
  /// Set while a change's events run; changes asked for then wait their turn.
  bool pRunningEvents = false;
  bool pLeavingScene = false;
  Ticket pChange;
  Ticket pOverlayFade;
  Signal<void(const std::string&)> pEntered;
  Scope pScope;
};

extern SceneManager* gScenes;
