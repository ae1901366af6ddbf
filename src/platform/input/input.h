#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/display/displayobject.h"
#include "platform/input/touch.h"

/// The keys that the app tells apart. Of the letters, only those of the editing shortcuts.
enum class Key {
  Back,
  Enter,
  Tab,
  Backspace,
  Delete,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  A,
  C,
  V,
  X,
  Other
};
enum class KeyPhase { Down, Up };

/// What is held down with a key.
struct KeyModifiers {
  bool shift = false;
  bool control = false;
};

struct KeyEvent {
  Key key;
  KeyPhase phase;
  KeyModifiers modifiers;
};

/// What holds the keyboard, such as a text field or an alert, is told. Each may be left out.
struct KeyboardHolder {
  /// A key that it consumes never reaches the screen-wide listeners.
  std::function<bool(const KeyEvent&)> onKey;
  /// Characters typed, in UTF-8.
  std::function<void(const std::string&)> onTyping;
  /// A finger comes down anywhere; the touch is delivered afterwards.
  std::function<void(Vec2)> onPress;
};

/// Delivers touches, taps and keys.
///
/// Touches and taps are separate streams. An event goes to the objects under the finger, topmost
/// first and each group after what is inside it, and last to the screen-wide listeners, until one
/// of them consumes it. Every phase is hit-tested anew, unless an object has the touch's focus:
/// then no other object sees it, wherever the finger is. A tap goes to what lies under the finger
/// at its release and to what lay under it at its press, so that a button that squashes under the
/// finger, or a card that slides from under it, is still the one tapped. An object that consumed
/// the touch keeps its tap from what lies beneath it, but for the groups that hold it: a sticker
/// that is only dragged is no way through to the page under it.
class Input {
 public:
  // What the window, or a test, reports. Positions are in content coordinates.

  void press(int finger, Vec2 position);
  /// Moves are gathered, and delivered at the next step or before the release.
  void move(int finger, Vec2 position);
  void release(int finger, Vec2 position);
  void cancel(int finger);
  void cancelAll();
  /// True when a listener consumed it.
  bool key(KeyEvent event);
  void type(const std::string& text);
  void deliverMoves();

  // What the app uses.

  Signal<bool(const Touch&)>& touches() { return pTouches; }
  Signal<bool(const Tap&)>& taps() { return pTaps; }
  Signal<bool(const KeyEvent&)>& keys() { return pKeys; }
  /// Takes the keyboard until the ticket or the scope ends; then the holder before has it again.
  Ticket holdKeyboard(Scope& scope, KeyboardHolder holder);
  bool keyboardHeld() const { return std::ranges::any_of(pKeyboardHolders, &Job::live); }

  /// Sends the rest of a touch to `object`, which need not have seen it begin. The focus ends by
  /// itself after the touch's last phase, and when the object is removed.
  void setFocus(DisplayObject& object, const Touch& touch);
  void releaseFocus(const Touch& touch);
  bool hasFocus(const DisplayObject& object, const Touch& touch) const;
  /// Whether any touch is focused on the object.
  bool hasFocus(const DisplayObject& object) const;

  /// While it is off, as at first, a second finger is ignored.
  void setMultiTouch(bool on) { pMultiTouch = on; }

  /// While input is blocked no touch begins, and only touches with a focus go on.
  void setBlocked(bool blocked) { pBlocked = blocked; }
  /// Forgets the fingers that are down, telling nobody. They count again once they are lifted.
  void abandonTouches() { pFingers.clear(); }
  /// The same, but a touch that has a focus goes on to its end, though not to a tap.
  void abandonLooseTouches();

  /// What a touch at that point would be offered to, in order.
  std::vector<Handle<DisplayObject>> hitsAt(Vec2 position) const;

 private:
  struct Finger {
    Vec2 start;
    Vec2 delivered;
    Vec2 latest;
    Milliseconds pressedAt = 0;
    bool strayed = false;
    Handle<DisplayObject> focus;
    /// What lay under the finger as it came down, before anything answered the press.
    std::vector<Handle<DisplayObject>> pressed;
    /// What consumed the touch last.
    Handle<DisplayObject> taker;
  };

  /// A copy, so that the holder may let go from inside its own callbacks.
  KeyboardHolder keyboardHolder();
  void deliverMove(int id);
  void deliver(int id, TouchPhase phase);
  void deliverTap(int id, const Tap& tap, const std::vector<Handle<DisplayObject>>& hits);
  /// What a tap of that finger goes to, in order.
  std::vector<Handle<DisplayObject>> tapTargets(int id, Vec2 position) const;

  std::map<int, Finger> pFingers;
  bool pMultiTouch = false;
  bool pBlocked = false;
  Signal<bool(const Touch&)> pTouches;
  Signal<bool(const Tap&)> pTaps;
  Signal<bool(const KeyEvent&)> pKeys;
  std::vector<std::shared_ptr<CallbackJob<KeyboardHolder>>> pKeyboardHolders;
};

extern Input* gInput;
