/*
 * Drives the platform at a fixed step rate from SDL's events and a steady clock. Each round
 * handles input until the next step is due, runs the steps that are due, applies the wish to keep
 * the screen awake and presents the picture. Events go to `gInput`, `gScreen` or the platform,
 * with positions first converted from window or touch coordinates to content coordinates. While
 * the platform is suspended, events are still handled, but nothing is stepped or drawn.
 */
#include "platform/desktop/eventloop.h"

#include <SDL.h>

#include <chrono>

#include "platform/desktop/tiltsource.h"
#include "platform/desktop/window.h"
#include "platform/input/input.h"
#include "platform/platform.h"
#include "platform/render/screen.h"

namespace {

using RealClock = std::chrono::steady_clock;

constexpr auto kStep = std::chrono::nanoseconds(std::chrono::seconds(1)) / kStepsPerSecond;
/// A machine that falls further behind than this slows the app down instead of skipping frames.
constexpr int kMostStepsAtOnce = 4;
// The mouse goes to `gInput` under this one id, for presses, moves and releases alike.
constexpr int kMouseFinger = -1;

// Keys without a case here still reach the app, as `Key::Other`.
Key keyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_a: return Key::A;
    case SDLK_c: return Key::C;
    case SDLK_v: return Key::V;
    case SDLK_x: return Key::X;
    default: return Key::Other;
  }
}

class EventLoop {
 public:
  EventLoop(Platform& platform, Window& window) : pPlatform(platform), pWindow(window) {}

  void run() {
    while (!gDevice->exitRequested) {
      waitForNextStep();
      stepUntilNow();
      followWishes();
      if (!pPlatform.suspended()) gScreen->present();
    }
  }

 private:
  /// Input is handled as it comes, so that a touch is heard without waiting for the step.
  void waitForNextStep() {
    SDL_Event event;
    do {
      // Rounded up: with 0.4 ms left, rounding down would give a timeout of 0 and spin until the
      // step is due.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(pNextStep - RealClock::now());
      // On a timeout, `continue` goes to the loop's condition, which ends the wait if the step is
      // due. The body runs at least once, so events are handled even when the app is behind.
      if (!SDL_WaitEventTimeout(&event, std::max(static_cast<int>(left.count()), 0))) continue;
      do handle(event);
      while (SDL_PollEvent(&event));
    } while (RealClock::now() < pNextStep);
  }

  void stepUntilNow() {
    const auto now = RealClock::now();
    // Limits the backlog. At ten steps behind, the next step moves up to three steps before now,
    // so four run and the rest are dropped.
    pNextStep = std::max(pNextStep, now - kStep * (kMostStepsAtOnce - 1));
    for (; pNextStep <= now; pNextStep += kStep) {
      // Time moves on while suspended, so no steps pile up to be caught up on after resuming.
      if (pPlatform.suspended()) continue;
      pTilt.update();
      pPlatform.step();
    }
  }

  void followWishes() const {
    const bool awake = gDevice->keepAwake && !pPlatform.suspended();
    awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
  }

  void handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT: gDevice->exitRequested = true; break;
      case SDL_WINDOWEVENT: handleWindow(event.window); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: handleKey(event.key); break;
      // Typed text comes apart from the key events, since a keyboard layout or input method
      // decides what a key press writes.
      case SDL_TEXTINPUT: gInput->type(event.text.text); break;
      case SDL_MOUSEMOTION: gInput->move(kMouseFinger, at(event.motion.x, event.motion.y)); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: handleButton(event.button); break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: handleFinger(event.tfinger); break;
      default: break;
    }
  }

  void handleWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
      case SDL_WINDOWEVENT_MINIMIZED: return pPlatform.suspend();
      case SDL_WINDOWEVENT_RESTORED:
      // A minimised window can also come back straight into the maximised state.
      case SDL_WINDOWEVENT_MAXIMIZED: return pPlatform.resume();
      case SDL_WINDOWEVENT_EXPOSED: return gScreen->invalidate();
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        // Asks the window for pixels, because the event gives its size in window points, which
        // differ on a high-density display.
        return gScreen->resize(pWindow.pixelSize().width, pWindow.pixelSize().height);
      default: return;
    }
  }

  static void handleKey(const SDL_KeyboardEvent& event) {
    const bool down = event.state == SDL_PRESSED;
    // The key press is still passed on below; the loop ends after the current round.
    if (down && event.keysym.sym == SDLK_q && (event.keysym.mod & KMOD_CTRL)) {
      gDevice->exitRequested = true;
    }
    const KeyModifiers modifiers{.shift = (event.keysym.mod & KMOD_SHIFT) != 0,
                                 .control = (event.keysym.mod & KMOD_CTRL) != 0};
    gInput->key({keyOf(event.keysym.sym), down ? KeyPhase::Down : KeyPhase::Up, modifiers});
  }

  void handleButton(const SDL_MouseButtonEvent& event) const {
    if (event.button != SDL_BUTTON_LEFT) return;
    const Vec2 position = at(event.x, event.y);
    event.state == SDL_PRESSED ? gInput->press(kMouseFinger, position)
                               : gInput->release(kMouseFinger, position);
  }

  static void handleFinger(const SDL_TouchFingerEvent& event) {
    // Only touch screens count. A touchpad's finger positions are not places on the screen, and it
    // already moves the mouse.
    if (SDL_GetTouchDeviceType(event.touchId) != SDL_TOUCH_DEVICE_DIRECT) return;
    const Viewport& viewport = gScreen->viewport();
    // SDL gives finger positions as fractions of the window: 0.5 across a viewport 1280 wide is
    // 640.
    const Vec2 position = viewport.toContent({event.x * viewport.width, event.y * viewport.height});
    const auto finger = static_cast<int>(event.fingerId);
    if (event.type == SDL_FINGERDOWN) gInput->press(finger, position);
    if (event.type == SDL_FINGERMOTION) gInput->move(finger, position);
    if (event.type == SDL_FINGERUP) gInput->release(finger, position);
  }

  Vec2 at(int x, int y) const {
    const Vec2 point{static_cast<float>(x), static_cast<float>(y)};
    // Mouse positions come in window points; at two pixels per point, (100, 50) becomes (200, 100)
    // before the viewport converts it.
    return gScreen->viewport().toContent(point * pWindow.pixelsPerPoint());
  }

  Platform& pPlatform;
  Window& pWindow;
  TiltSource pTilt;
  // The first step is due at once.
  RealClock::time_point pNextStep = RealClock::now();
};

}  // namespace

void runEventLoop(Platform& platform, Window& window) { EventLoop(platform, window).run(); }
