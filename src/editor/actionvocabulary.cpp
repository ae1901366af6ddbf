/*
 * Holds the table of the actions that an item type offers and of the parameters they take, and
 * answers lookups in it by exact name. The table is built at the first lookup and then stays
 * unchanged until the program ends, so the spans and pointers handed out remain valid and callers
 * may keep them. The order within the lists matters: the dialog shows actions and editors in it,
 * and parameters are stored by position.
 */
#include "editor/actionvocabulary.h"

#include <algorithm>
#include <map>

namespace {

using Kind = ParamKind;
using Actions = std::vector<ActionEntry>;

const ParamEntry kAudioFile{"Audio File", Kind::AudioFiles};

// A stored value is known only by its place: "300", "100" means an effect time of 300 and a delay
// of 100. Putting a new entry before others would shift the meaning of records already written.
const ActionEntry kShow{"show", {{"Effect Time", Kind::Number, 0}, {"Delay", Kind::Number, 0}}};
const ActionEntry kHide{"hide", {{"Effect Time", Kind::Number, 0}, {"Delay", Kind::Number, 0}}};
// In the order that the code animation takes them.
const ActionEntry kFloat{"float",
                         {{"Min Amplitude", Kind::Number, 5},
                          {"Max Amplitude", Kind::Number, 7},
                          {"Min Angle Speed", Kind::Number, 3},
                          {"Max Angle Speed", Kind::Number, 4}}};
const ActionEntry kTicker{"ticker",
                          {{"Min Bound", Kind::Number, 0},
                           {"Max Bound", Kind::Number, 0},
                           {"Min Speed", Kind::Number, 0},
                           {"Max Speed", Kind::Number, 0},
                           {"Direction", Kind::Direction}}};
const ActionEntry kPlayTransition{"playTransition", {{"Transition", Kind::Transitions}}};
const ActionEntry kStopTransitions{"stopTransitions", {}};

const std::map<std::string_view, Actions, std::less<>>& vocabulary() {
  // The keys are views of string literals, which last as long as the program does.
  static const std::map<std::string_view, Actions, std::less<>> kVocabulary = [] {
    // Shared by the plain display types added below. Animation and emitter spell out their own
    // lists, which mix in further actions.
    const Actions shown{kShow, kHide, kFloat, kTicker, kPlayTransition, kStopTransitions};
    std::map<std::string_view, Actions, std::less<>> table{
        {"soundmanager",
         {{"playFX", {kAudioFile, {"Loops", Kind::Number, 0}, {"Force Channel", Kind::Boolean}}},
          {"stopFX", {}},
          {"playMusic", {kAudioFile, {"Loops", Kind::Number, -1}}},
          {"stopMusic", {}},
          {"pauseMusic", {}},
          {"resumeMusic", {}},
          // The ambience channel loops whatever the count says; the count is kept all the same.
          {"playAmbience", {kAudioFile, {"Loops", Kind::Number, -1}}},
          {"stopAmbience", {}},
          {"pauseAmbience", {}},
          {"resumeAmbience", {}},
          {"playVoiceOff", {kAudioFile}},
          {"stopVoiceOff", {}},
          {"pauseVoiceOff", {}},
          {"resumeVoiceOff", {}}}},
        {"storyboard", {{"gotoScene", {{"Scene", Kind::Scenes}}}, {"startReading", {}}}},
        {"sequencer",
         {{"playSequence", {{"Sequence", Kind::Sequences}}},
          {"stopSequence", {{"Sequence", Kind::Sequences}}},
          {"stopAllSequences", {{"Sequence", Kind::None}}}}},
        {"animation",
         {kShow,
          kHide,
          kFloat,
          kTicker,
          kPlayTransition,
          {"play",
           {{"Animation", Kind::Animations},
            {"Delay", Kind::Number, 0},
            {"Next Sequence", Kind::Animations, 0, true}}},
          {"stop", {}},
          {"playRandomLoop",
           {{"Animation", Kind::Animations},
            {"Min Time", Kind::Number, 1000},
            {"Max Time", Kind::Number, 2000},
            {"Next Sequence", Kind::Animations, 0, true}}},
          kStopTransitions}},
        {"emitter",
         {kShow,
          kHide,
          kFloat,
          kTicker,
          kPlayTransition,
          kStopTransitions,
          {"startEmitter", {}},
          {"pauseEmitter", {}},
          {"stopEmitter", {}}}},
        {"game", {{"startGame", {}}, {"notifyProgManager", {}}}},
        {"progressbar", {{"reset", {}}, {"update", {}}}},
    };
    for (const std::string_view type : {"image", "elasticbutton", "group", "simpletext"}) {
      // emplace leaves an existing key alone, so a type that is also listed above would keep the
      // list given there.
      table.emplace(type, shown);
    }
    return table;
  }();
  return kVocabulary;
}

}  // namespace

std::span<const ActionEntry> actionsFor(std::string_view type) {
  const auto found = vocabulary().find(type);
  // An unknown type gives an empty span, which the dialog reports to the author.
  if (found == vocabulary().end()) return {};
  return found->second;
}

const std::vector<ParamEntry>* getActionParams(std::string_view type, std::string_view id) {
  const auto actions = actionsFor(type);
  const auto found = std::ranges::find(actions, id, &ActionEntry::id);
  // Unknown type, unknown action and an action without parameters all come out as null. An entry
  // of kind None still counts as a parameter, so stopAllSequences returns a list of one, shown as
  // a label without an editor.
  if (found == actions.end() || found->params.empty()) return nullptr;
  return &found->params;
}
