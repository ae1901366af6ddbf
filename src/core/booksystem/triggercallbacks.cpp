/*
 * Maps the callback names used in action strings to the code that carries them out. runCallback
 * looks the name up in kCallbacks and calls the handler found there with the TriggerCall, which
 * holds the event, the action and the item. Small adapters build most handlers: on checks the
 * item's class, withId takes an id from the first parameter, and sound forwards to a SoundManager
 * method. Handlers get one call for each affected id, so even a callback that ignores the item
 * runs twice for an action that lists two ids.
 */
#include "core/booksystem/triggercallbacks.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/codeanimationsmanager.h"
#include "core/booksystem/progressmanager.h"
#include "core/booksystem/scenegames/gameevents.h"
#include "core/booksystem/scenegames/gameitem.h"
#include "core/booksystem/sceneitems/animationitem.h"
#include "core/booksystem/sceneitems/emitteritem.h"
#include "core/booksystem/sceneitems/progressbar.h"
#include "core/booksystem/sceneitems/textitem.h"
#include "core/booksystem/soundmanager.h"
#include "core/booksystem/triggersmanager.h"
#include "platform/system/trace.h"

namespace {

using Call = const TriggerCall&;
using Handler = std::function<void(Call)>;

/// A callback for items of one class. `act` takes the item, and the call if it needs it.
template <class Item, class Act>
Handler on(Act act) {
  // The class is checked when the action runs, since an action string can aim a callback at an
  // item of any class. Items of a derived class pass too.
  return [act](Call call) {
    if (!call.item) return;
    auto* item = dynamic_cast<Item*>(call.item);
    if (!item) {
      trace("{} cannot act on the {} {}", call.action.callback, call.item->pType, call.item->pId);
    } else if constexpr (std::invocable<Act, Item&, Call>) {
      act(*item, call);
    } else {
      // std::invoke also accepts a pointer to a member function, so entries such as
      // &TextItem::reset need no lambda.
      std::invoke(act, *item);
    }
  };
}

/// A callback whose first parameter is the id of a sound, a sequence or a scene.
Handler withId(void (*act)(const std::string& id, Call)) {
  // The item is not checked here and may be null, so a handler that uses it must test it first.
  return [act](Call call) {
    const auto id = call.action.text(0);
    id ? act(*id, call) : call.action.traceBadParameters();
  };
}

Handler sound(void (SoundManager::*act)()) {
  // gSoundManager is read at each call, not when the table is built during static initialisation,
  // when it may still be null.
  return [act](Call) { (gSoundManager->*act)(); };
}

Tween fadeTo(float alpha, const TriggerAction& action) {
  // A parameter that is not a number is only traced; the fade still runs, with the default in its
  // place.
  for (std::size_t i = 0; i < action.params.size(); ++i) {
    if (!action.number(i)) action.traceBadParameters();
  }
  // The first parameter is the time and the second the delay, each 1 by default: "[0.5]" fades for
  // 0.5 after a delay of 1.
  return {
      .alpha = alpha, .time = action.number(0).value_or(1), .delay = action.number(1).value_or(1)};
}

void show(SceneItem& item, Call call) {
  Group& group = item.pDisplayGroup;
  // Must be set before the tween, or the fade in would run on a group that is not drawn.
  group.visible = true;
  group.scope().tween(group, fadeTo(1, call.action));
}

void hide(SceneItem& item, Call call) {
  Group& group = item.pDisplayGroup;
  Tween tween = fadeTo(0, call.action);
  // The group stays visible until the fade is over, or it would vanish at once. The handler holds
  // a plain reference to the group, so the tween is started in that group's own scope.
  tween.onComplete = [&group] { group.visible = false; };
  group.scope().tween(group, tween);
}

void playTransition(const std::string& id, Call call) {
  // This handler is wrapped by withId and not by on, so it has to deal with a null item itself.
  if (!call.item) return trace("Trying to play a transition of a non existing item {}", id);
  const auto& transitions = call.item->pTransitions;
  if (transitions.empty()) return trace("Item has no transitions {}", call.item->pId);
  // Checked before the lookup below, where at needs an existing key.
  if (!transitions.contains(id)) return trace("Item han no transition with id {}", id);
  Group& group = call.item->pDisplayGroup;
  group.scope().tween(group, transitions.at(id));
}

void nextParagraph(TextItem& text, Call call) {
  // The text moves through its own paragraphs first; the page turns only when nextParagraph
  // reports that it could not move.
  if (!text.nextParagraph()) call.triggers.turnPage(TriggersManager::Turn::Forward);
}

void previousParagraph(TextItem& text, Call call) {
  if (!text.previousParagraph()) call.triggers.turnPage(TriggersManager::Turn::Back);
}

void animate(SceneItem& item, Call call) {
  // "ticker", "thunder" and "float" all come here, so the action is passed along: its callback
  // name is what tells them apart.
  gCodeAnimationsManager->addAnimation(item.pDisplayGroup, call.action);
}

template <class Payload>
Payload payloadOf(Call call) {
  // An event without this payload, such as the nameless one of a sequence's task, gives a
  // default-constructed value.
  const auto* payload = call.event.as<Payload>();
  return payload ? *payload : Payload{};
}

void update(ProgressBar& bar, Call call) {
  const auto progress = payloadOf<GameProgress>(call);
  bar.update(progress.iteration, progress.maxiterations);
}

void reset(Call call) {
  // One callback name serves two classes. Whatever is not a text goes to the progress bar handler,
  // which passes over a null item and traces one of another class.
  if (auto* text = dynamic_cast<TextItem*>(call.item)) return text->reset();
  on<ProgressBar> (&ProgressBar::reset)(call);
}

void notifyProgManager(GameItem& game, Call call) {
  gProgressManager->gameCompleted(game, payloadOf<GameCompletedParams>(call));
}

void playMusic(const std::string& id, Call call) {
  // Parameter 0 is the id, so the loop count is parameter 1. Music without one repeats forever.
  gSoundManager->playMusic(id, call.action.integer(1).value_or(kForever));
}

void playFX(const std::string& id, Call call) {
  // "[pop|2|1]" plays "pop" with 2 loops and force; "[pop]" plays it with 0 loops and no force,
  // because a missing parameter does not equal 1.
  gSoundManager->playFX(id, call.action.integer(1).value_or(0), call.action.integer(2) == 1);
}

// clang-format off
const std::map<std::string, Handler> kCallbacks = {
    {"show", on<SceneItem>(show)},
    {"hide", on<SceneItem>(hide)},
    {"playTransition", withId(playTransition)},
    {"stopTransitions", on<SceneItem>([](auto& item) { item.pDisplayGroup.cancelTweens(); })},
    {"ticker", on<SceneItem>(animate)},
    {"thunder", on<SceneItem>(animate)},
    {"float", on<SceneItem>(animate)},

    {"play", on<AnimationItem>([](auto& item, Call call) { item.playAnimation(call.action); })},
    {"playRandomLoop",
     on<AnimationItem>([](auto& item, Call call) { item.playAnimationRandomLoop(call.action); })},
    {"stop", on<AnimationItem>(&AnimationItem::stopAnimation)},
    {"startEmitter", on<EmitterItem>(&EmitterItem::start)},
    {"pauseEmitter", on<EmitterItem>(&EmitterItem::pause)},
    {"stopEmitter", on<EmitterItem>(&EmitterItem::stop)},
    {"nextParagraph", on<TextItem>(nextParagraph)},
    {"previousParagraph", on<TextItem>(previousParagraph)},
    {"resetText", on<TextItem>(&TextItem::reset)},

    {"startGame", on<GameItem>([](auto& game) { game.startGame(); })},
    {"notifyProgManager", on<GameItem>(notifyProgManager)},
    {"update", on<ProgressBar>(update)},
    {"reset", reset},

    {"playSequence", withId([](auto& id, Call call) { call.triggers.pSequencer.playSequence(id); })},
    {"stopSequence", withId([](auto& id, Call call) { call.triggers.pSequencer.stopSequence(id); })},
    {"stopAllSequences", [](Call call) { call.triggers.pSequencer.stopAllSequences(); }},

    {"playMusic", withId(playMusic)},
    {"stopMusic", sound(&SoundManager::stopMusic)},
    {"pauseMusic", sound(&SoundManager::pauseMusic)},
    {"resumeMusic", sound(&SoundManager::resumeMusic)},
    {"playAmbience", withId([](auto& id, Call) { gSoundManager->playAmbience(id); })},
    {"stopAmbience", sound(&SoundManager::stopAmbience)},
    {"pauseAmbience", sound(&SoundManager::pauseAmbience)},
    {"resumeAmbience", sound(&SoundManager::resumeAmbience)},
    {"playFX", withId(playFX)},
    {"stopFX", sound(&SoundManager::stopFX)},
    {"playVoiceOff", withId([](auto& id, Call) { gSoundManager->playVoiceOff(id); })},
    {"playVoiceOffSequence",
     [](Call call) { gSoundManager->playVoiceOffSequence(call.action.params); }},
    {"stopVoiceOff", sound(&SoundManager::stopVoiceOff)},
    {"pauseVoiceOff", sound(&SoundManager::pauseVoiceOff)},
    {"resumeVoiceOff", sound(&SoundManager::resumeVoiceOff)},

    {"gotoScene", withId([](auto& id, Call) { gBookManager->gotoScene(id); })},
    {"startReading", [](Call) { gBookManager->startReading(); }},
    {"gotoPage", withId([](auto& id, Call) { trace("No item can go to the page {}", id); })},
};
// clang-format on

}  // namespace

void runCallback(const TriggerCall& call) {
  // Names must match exactly, including case.
  const auto found = kCallbacks.find(call.action.callback);
  if (found == kCallbacks.end()) return trace("Unknown callback: {}", call.action.callback);
  found->second(call);
}
