/*
 * Plays a random tune that grows by one note each time the child repeats it without a mistake.
 * pSequence holds the whole tune and pIndex how many of its notes are in play. playSequenceNote
 * calls itself through a timer up to that note and then opens the buttons; onTapButton compares
 * each tap with the tune and leads to a replay or to the end of the game. pPlaying closes the
 * buttons during the playback and the pause before it.
 */
#include "core/booksystem/scenegames/memory/repeatsequence.h"

#include "core/booksystem/scenegames/framework/playcurtain.h"
#include "core/booksystem/soundmanager.h"
#include "platform/audio/audio.h"

namespace {

constexpr Milliseconds kDefaultGap = 300;
/// A longer gap between notes is no tune any more.
constexpr int kLongestGap = 3000;
constexpr Milliseconds kBeforeFirstPlay = 1000;
/// How long a button of the tune stays dark before the next note lights one, so that a button
/// played twice flashes twice.
constexpr Milliseconds kDarkGap = 250;

}  // namespace

RepeatSequence::RepeatSequence()
    : RoundGame({.area = kFullArea,
                 .needs = {"buttons/button/muteimage", "buttons/button/soundimage",
                           "puzzles/puzzle/buttonpos"},
                 .completion = {.hasSticker = false},
                 .module = "repeatsequence",
                 .rounds = 1,
                 .puzzles = PuzzleOrder::AsItemSays,
                 .report = RoundReport::BareExceptLast}) {}

void RepeatSequence::buildGame(const XmlNode& item) {
  // The whole game is one tune: its steps are reported here, not by the rounds.
  pIterations = 1;
  pXMLButtons = item.listed("buttons", "button");
  pCurtain = &addCurtain();
}

void RepeatSequence::dealRound(const XmlNode& puzzle) {
  pButtons.clear();
  pTimer.cancel();
  pDelayBetweenNotes = readClamped(puzzle, "delaybetweennotes", kDefaultGap, 0, kLongestGap);
  const auto kinds = th->unsortTable(pXMLButtons);
  const auto places = puzzle.children("buttonpos");
  // A button needs both a kind and a place, so whichever list is longer is cut short.
  for (std::size_t i = 0; i < std::min(places.size(), kinds.size()); ++i) {
    Group& group = round().add<Group>();
    group.setPosition(readPoint(*places[i], "x", "y"));
    XmlNode& playing = *kinds[i]->child("soundimage");
    Button button{group, addImage(group, *kinds[i]->child("muteimage")), addImage(group, playing),
                  loadSound(pResourcesPath + kinds[i]->childValue("audiofile").value_or(""))};
    button.playing->visible = false;
    pButtons.push_back(std::move(button));
    group.scope().listen(group.touches(), [this, i](const Touch& touch) {
      if (touch.began()) onTapButton(i);
      return true;
    });
  }
  const int length = readClamped(puzzle, "numiterations", 1, 1, kMostThings);
  pSequence.clear();
  // Each note is drawn on its own, so the same button may come twice in a row.
  for (int i = 0; i < length; ++i)
    pSequence.push_back(gRandom->upTo(static_cast<int>(pButtons.size())) - 1);
  pIndex = 1;
  pPlaying = false;
  pCurtain->raise([this] {
    // Keeps a second call from starting the tune again over the first.
    if (pPlaying) return;
    pPlaying = true;
    pTimer = pPlayScope.after(kBeforeFirstPlay, [this] { playSequenceNote(1); });
  });
}

void RepeatSequence::playSequenceNote(std::size_t note) {
  gSoundManager->stopVoiceOff();
  pPlaying = true;
  // With pIndex at 3, notes 1 and 2 each schedule the next one. Note 3 falls through: it sounds
  // without a time limit, and the buttons open at once with an empty answer.
  if (note < pIndex) {
    // The dark time is at most half the gap: a gap of 300 ms lights the button for 150, a gap of
    // 1000 for 750.
    sound(pSequence[note - 1], pDelayBetweenNotes - std::min(kDarkGap, pDelayBetweenNotes / 2));
    pTimer = pPlayScope.after(pDelayBetweenNotes, [this, note] { playSequenceNote(note + 1); });
    return;
  }
  sound(pSequence[note - 1]);
  pPlaying = false;
  pUserSequence.clear();
}

void RepeatSequence::sound(std::size_t index, std::optional<Milliseconds> longest) {
  Button& button = pButtons[index];
  button.muted->visible = false;
  button.playing->visible = true;
  const auto rest = [this, index, flash = ++button.flashes] {
    Button& ended = pButtons[index];
    // Only the latest flash may darken the button. If it is pressed again while lit, the end of
    // the earlier sound finds a higher count and leaves it alone.
    if (ended.flashes != flash) return;
    ended.muted->visible = true;
    ended.playing->visible = false;
  };
  const auto end = [rest](const SoundEnd&) { rest(); };
  // A result of 0 is taken as no sound started, so the button is darkened here instead of by the
  // end of a sound.
  if (gAudio->play(button.sound, {}, button.group->scope(), end) == 0) rest();
  if (longest) button.group->scope().after(*longest, rest);
}

void RepeatSequence::onTapButton(std::size_t button) {
  if (pPlaying || !playing()) return;
  sound(button);
  pUserSequence.push_back(button);
  const std::size_t tapped = pUserSequence.size();
  // The index stays inside the tune, because the buttons close as soon as pIndex taps have been
  // made.
  if (pSequence[tapped - 1] != button) {
    playSound("wrong");
    report(GameEvent::Wrong);
    // pIndex is left as it was, so a mistake replays the same notes and the child starts over from
    // the first.
    return replayLater();
  }
  if (tapped < pIndex) return;
  const auto length = static_cast<int>(pSequence.size());
  pDisplayGroup.dispatch(
      {game_events::kRoundSolved, GameProgress{static_cast<int>(pIndex), length}});
  // After the last note of a tune of 5, pIndex becomes 6 and the game ends; until then the replay
  // is one note longer.
  if (++pIndex > pSequence.size()) {
    pPlaying = true;
    return finishRound();
  }
  replayLater();
}

void RepeatSequence::replayLater() {
  // Set now and not when the tune starts, so taps during the pause are ignored.
  pPlaying = true;
  pTimer = pPlayScope.after(pOptions.pause, [this] { playSequenceNote(1); });
}
