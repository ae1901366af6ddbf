#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "core/booksystem/navigationbuttons.h"
#include "core/booksystem/scenecontent.h"
#include "platform/scene/scene.h"

struct Acceleration;

/// Plays one scene of a book: its layers in parallax, its pages and its actions.
class BookScene final : public Scene {
 public:
  void create(const SceneParams& params) override;
  void enter() override;
  void exit() override;
  void afterExit() override;
  void overlayBegan(const std::string& name) override;
  void overlayEnded(const std::string& name) override;

  /// Glides to the next page for a positive speed, in units a second, and else to the one before.
  /// Where there is none, only a turn that comes from a text goes on to the neighbouring scene.
  void changePage(float speed, bool fromText);
  /// Slides the layers to the left by `delta` times their depth.
  void moveScene(float delta);

  TriggersManager& getTriggersManager() { return pContent.pTriggersManager; }
  float scroll() const { return pScroll; }

 private:
  /// A page move, which slows evenly and comes to rest on the new page.
  struct Glide {
    float from;
    float to;
    Milliseconds start;
    Milliseconds duration;
  };

  void buildScene(XmlNode& xml);
  void addEditButton();
  void listenForSwipes();
  void endSwipe();
  void onFrame();
  void onTilt(const Acceleration& reading);
  void turnFromText(TriggersManager::Turn turn);
  /// Stops listening to the finger, the frames and the tilt.
  void stopListening();

  /// Its scene item's group holds the layers and the back button.
  SceneContent pContent{pScope, pDisplayGroup, [this](auto turn) { turnFromText(turn); }};
  Handle<NavigationButtons> pNavigationButtons;
  /// The frames, the swipe and the tilt, which end when the scene is left.
  Scope pListeners{pScope};

  float pScroll = 0;
  std::optional<Glide> pGlide;
  /// The finger's x in each of the last frames of a swipe, and now.
  std::deque<float> pSwipeTrail;
  float pFingerPosition = 0;

  bool pFollowsTilt = false;
  float pPadding = 0;
  Vec2 pTiltOffset;
};
