/*
 * Turns finger events into touches and taps for the display objects. Moves are only noted, and the
 * latest is delivered by `deliverMoves` or ahead of a release or cancel. A touch goes to the
 * object with its focus, else through the objects hit until one takes it, and then to the general
 * listeners; a tap may follow its end. Listeners can cancel fingers or change the scene, so
 * fingers are looked up anew after each call to them. Keys and typing go to the newest live
 * keyboard holder.
 */
#include "platform/input/input.h"

#include "platform/display/stage.h"

Input* gInput = nullptr;

namespace {

// Generous, because a small child's tap is slow and wobbly.
constexpr Milliseconds kLongestTap = 800;
constexpr float kTapWobble = 20;

/// Whether `object` lies inside `group`, however deep.
bool holds(const DisplayObject& group, const DisplayObject& object) {
  // Starts at the parent, so an object does not hold itself.
  for (const Group* around = object.parent(); around; around = around->parent()) {
    if (around == &group) return true;
  }
  return false;
}

}  // namespace

void Input::press(int finger, Vec2 position) {
  // A finger pressed again without a release first has its old touch cancelled.
  cancel(finger);
  if (pBlocked || (!pMultiTouch && !pFingers.empty())) return;
  if (!gStage->contentArea().contains(position)) return;
  if (const auto holder = keyboardHolder(); holder.onPress) holder.onPress(position);
  pFingers[finger] = {
      .start = position, .delivered = position, .latest = position, .pressedAt = gClock->now()};
  // Noted before any listener hears of the touch, as `tapTargets` needs what lay under the finger
  // at the press.
  pFingers[finger].pressed = hitsAt(position);
  deliver(finger, TouchPhase::Began);
}

void Input::move(int finger, Vec2 position) {
  const auto down = pFingers.find(finger);
  if (down == pFingers.end()) return;
  down->second.latest = position;
  // Stays set: a finger that wanders off and comes back makes no tap.
  down->second.strayed |= distance(position, down->second.start) > kTapWobble;
}

void Input::release(int finger, Vec2 position) {
  move(finger, position);
  deliverMove(finger);
  // A listener to the last move may have cancelled the finger.
  if (!pFingers.contains(finger)) return;
  // Found first, so that the tap cannot land on what the release brings up.
  const auto hits = tapTargets(finger, position);
  deliver(finger, TouchPhase::Ended);
  deliverTap(finger, {position}, hits);
  pFingers.erase(finger);
}

void Input::cancel(int finger) {
  // Sends the outstanding move first, so that the cancelled touch carries the latest position.
  deliverMove(finger);
  if (pFingers.contains(finger)) deliver(finger, TouchPhase::Cancelled);
  pFingers.erase(finger);
}

void Input::cancelAll() {
  while (!pFingers.empty()) cancel(pFingers.begin()->first);
}

// Touches without a focus are dropped with no further event to anyone. Those with a focus go on to
// their object, but can no longer become taps.
void Input::abandonLooseTouches() {
  std::erase_if(pFingers, [](const auto& entry) { return !entry.second.focus; });
  for (auto& [id, finger] : pFingers) finger.strayed = true;
}

bool Input::key(KeyEvent event) {
  const auto holder = keyboardHolder();
  // The general listeners get only the keys that the holder did not take.
  return (holder.onKey && holder.onKey(event)) || pKeys.emit(event);
}

void Input::type(const std::string& text) {
  if (const auto holder = keyboardHolder(); holder.onTyping) holder.onTyping(text);
}

Ticket Input::holdKeyboard(Scope& scope, KeyboardHolder holder) {
  return scope.adopt(pKeyboardHolders.emplace_back(
      std::make_shared<CallbackJob<KeyboardHolder>>(std::move(holder))));
}

// Holders whose ticket has ended are dropped here, so an earlier one takes over again when a later
// one goes. Gives a copy, which outlasts a callback that ends its own hold.
KeyboardHolder Input::keyboardHolder() {
  std::erase_if(pKeyboardHolders, [](const auto& holder) { return !holder->live(); });
  return pKeyboardHolders.empty() ? KeyboardHolder{} : pKeyboardHolders.back()->callback;
}

void Input::deliverMoves() {
  // Goes through a copy, since listeners may add or remove fingers meanwhile; `deliverMove` passes
  // over those that have gone.
  for (const auto& [id, finger] : std::map(pFingers)) deliverMove(id);
}

void Input::deliverMove(int id) {
  const auto down = pFingers.find(id);
  if (down == pFingers.end() || down->second.latest == down->second.delivered) return;
  // Set first, because `deliver` builds the touch from this position.
  down->second.delivered = down->second.latest;
  deliver(id, TouchPhase::Moved);
}

void Input::deliver(int id, TouchPhase phase) {
  // A copy, since a listener may remove the finger while the loop below still uses it.
  const Finger finger = pFingers.at(id);
  // While input is blocked, only touches that already have a focus go on.
  if (pBlocked && !finger.focus) return;
  const Touch touch{id, phase, finger.delivered, finger.start, finger.strayed};
  for (const auto& target : finger.focus ? std::vector{finger.focus} : hitsAt(touch.position)) {
    if (target && target->touches().emit(touch)) {
      // Remembered for `deliverTap`. Each later phase that is taken overwrites it.
      if (const auto down = pFingers.find(id); down != pFingers.end()) down->second.taker = target;
      return;
    }
    // The listener cancelled this finger, so nobody else hears of the old touch.
    if (!pFingers.contains(id)) return;
  }
  pTouches.emit(touch);
}

void Input::deliverTap(int id, const Tap& tap, const std::vector<Handle<DisplayObject>>& hits) {
  // Asked anew for each listener, since one may change the scene or close an overlay.
  const auto counts = [&] {
    const auto down = pFingers.find(id);
    return !pBlocked && down != pFingers.end() && !down->second.strayed &&
           gClock->now() - down->second.pressedAt <= kLongestTap;
  };
  if (!counts()) return;
  // The focus ends before the tap, so its listeners no longer find the finger held by an object.
  pFingers.at(id).focus = {};
  // What took the touch takes its tap from what lies beneath it, though not from its own groups.
  const Handle<DisplayObject> taker = pFingers.at(id).taker;
  bool beneathTaker = false;
  for (const auto& target : hits) {
    // Say a button in a group takes the touch and a backdrop lies behind. The button and then its
    // group are offered the tap, but the backdrop is not.
    if (beneathTaker && !(target && taker && holds(*target, *taker))) continue;
    if ((target && target->taps().emit(tap)) || !counts()) return;
    // Set only after the taker itself was offered the tap. If the taker is not among the hits,
    // nothing is held back.
    beneathTaker |= taker && target.get() == taker.get();
  }
  pTaps.emit(tap);
}

// What is under the finger now, and also what was under it at the press, so that a small wobble
// off a button still taps it. Objects that have gone or take no input since are left out.
std::vector<Handle<DisplayObject>> Input::tapTargets(int id, Vec2 position) const {
  auto targets = hitsAt(position);
  const auto targeted = [&](const Handle<DisplayObject>& object) {
    return std::ranges::count(targets, object.get(), &Handle<DisplayObject>::get) > 0;
  };
  bool added = false;
  for (const auto& object : pFingers.at(id).pressed) {
    if (!object || !object->takesInput() || targeted(object)) continue;
    targets.push_back(object);
    added = true;
  }
  if (added) {
    // The added objects stand at the end and have to be put back in hit order, on which
    // `deliverTap` relies.
    std::ranges::stable_sort(targets,
                             [](const auto& a, const auto& b) { return a->isHitBefore(*b); });
  }
  return targets;
}

std::vector<Handle<DisplayObject>> Input::hitsAt(Vec2 position) const {
  std::vector<Handle<DisplayObject>> hits;
  gStage->collectHits(position, hits);
  return hits;
}

void Input::setFocus(DisplayObject& object, const Touch& touch) {
  // Does nothing once the finger is up or cancelled.
  if (const auto down = pFingers.find(touch.id); down != pFingers.end())
    down->second.focus = object;
}

void Input::releaseFocus(const Touch& touch) {
  // Later phases of the touch go by what lies under the finger again.
  if (const auto down = pFingers.find(touch.id); down != pFingers.end()) down->second.focus = {};
}

bool Input::hasFocus(const DisplayObject& object, const Touch& touch) const {
  const auto down = pFingers.find(touch.id);
  return down != pFingers.end() && down->second.focus.get() == &object;
}

// Whether any finger at all is held by the object.
bool Input::hasFocus(const DisplayObject& object) const {
  return std::ranges::any_of(pFingers,
                             [&](const auto& f) { return f.second.focus.get() == &object; });
}
