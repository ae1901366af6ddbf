/*
 * Lays out a song as a row of notes and scores each key press by how far the nearest note stands
 * from the mark. With autoplay the row moves left on every frame; otherwise a press brings the
 * next note to the mark. pGameFinished is the gate between the phases: while it is true, frames,
 * keys and score messages do nothing, and nextIteration opens it only when the row is complete.
 * endGame closes it and plays the song back, after which the game is either reported as completed
 * or started again.
 */
#include "core/booksystem/scenegames/music/pianola.h"

#include <algorithm>
#include <cmath>

#include "core/booksystem/scenegames/framework/dealing.h"
#include "core/booksystem/scenegames/framework/playcurtain.h"
#include "core/booksystem/sceneitems/progressbar.h"
#include "core/booksystem/soundmanager.h"
#include "core/buttons.h"
#include "core/designarea.h"
#include "platform/display/text.h"
#include "platform/system/jsontable.h"
#include "platform/system/trace.h"
#include "util/easing.h"
#include "util/globalfunctions.h"
#include "util/tablehelper.h"

namespace {

// The length of a beat when the song is played back; while the child plays, beats are distances on
// the staff instead.
constexpr Milliseconds kBeat = 400;
/// Beyond this a note counts for no key.
constexpr float kWindow = 150;
/// How far past the mark an unplayed note is missed, and the last note ends the song.
constexpr float kMissedAfter = 200;
// Has to stay above kMissedAfter: once the song has ended showScoreMessage shows nothing, so the
// last note could not be reported as missed.
constexpr float kEndsAfter = 300;
constexpr float kPassMark = 0.7f;
/// A note that has gone this far past the mark can no longer be pressed well, and fades away over
/// the rest of the window, so that it leaves the staff before the staff's own beginning.
constexpr float kFadesAfter = 70;
/// Autoplay never stands still, whatever a puzzle says.
constexpr float kSlowestTempo = 0.5f;
/// In beats; a longer one is taken for a slip in the song file.
constexpr float kLongestNote = 16;

// Points for a right key, rounded to the nearest whole: 10 on the mark, 7 at a distance of 34, 3
// just under 70.
int percentFor(float distance) { return static_cast<int>(std::floor(10 - distance / 10 + 0.5f)); }

}  // namespace

Pianola::Pianola()
    : Game({.area = kFullArea,
            .needs = {"keys/key", "partituremark", "partiture/note", "puzzles/puzzle/tempo"}}) {}

void Pianola::buildGame(const XmlNode& item) {
  const auto keys = item.listed("keys", "key");
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const XmlNode& key = *keys[i];
    auto& picture = pGameGroup.add<Image>(pResourcesPath + key.value().value_or(""), key.size(),
                                          key.position());
    // Added even when there is no sound to load, so that key n keeps its sound at n - 1; those who
    // play it test it first.
    pKeySounds.push_back(loadSound(pResourcesPath + key.attribute("soundfile", "")));
    const int number = static_cast<int>(i) + 1;
    pScope.listen(picture.touches(), [this, number, &picture](const Touch& touch) {
      if (touch.began()) onTouchKey(number, picture);
      return true;
    });
  }
  XmlNode& mark = *item.child("partituremark");
  pPartitureMark = pGameGroup.add<Image>(pResourcesPath + mark.value().value_or(""), mark.size(),
                                         mark.position());
  pNotePictures = item.child("partiture")->children("note");
  pCurtain = addCurtain();
  // Only after the key sounds and note pictures are collected, as the smaller of their two counts
  // limits the keys a song may use.
  loadPartitures();

  XmlNode* barXML = item.child("progressbar");
  auto bar = XmlNode::newNode("progressbar");
  // A clone, so that the default sizes added below do not change the item's own XML.
  if (barXML) bar = barXML->clone();
  if (!bar->attribute("width")) bar->addProperty("width", 58);
  if (!bar->attribute("height")) bar->addProperty("height", 480);
  ProgressBar& progress = buildItem<ProgressBar>(pGameGroup, *bar, pResourcesPath);
  progress.pDisplayGroup.setPosition(bar->position());
  progress.pDisplayGroup.rotation = bar->number("rotation", 0);
  progress.reset();
  pProgressBar = progress;
  pScope.everyFrame([this] { onEnterFrame(); });
}

// Reads an object of songs by name, each an array of pairs of key and beats: [3, 1.5] is the third
// key, with the next note one and a half beats later. Bad notes are counted, reported once for the
// song and skipped, and the rest of the song is kept.
void Pianola::loadPartitures() {
  const Path file = pResourcesPath + "pianola/partitures.json";
  const auto table = loadTable(file);
  if (!table || !table->is_object())
    return traceBadResource("Missing or broken songs: {}", file.name);
  const int keys = static_cast<int>(std::min(pKeySounds.size(), pNotePictures.size()));
  for (const auto& [name, notes] : table->items()) {
    Song song;
    if (!notes.is_array()) traceUnreadable(file.name, name, notes, "a song");
    int unplayable = 0;
    for (const Json& note : notes.is_array() ? notes : Json::array()) {
      // A note of a key that is not there, or of no length, is left out.
      const bool readable =
          note.is_array() && note.size() == 2 && note[0].is_number_integer() && note[1].is_number();
      const int key = readable ? note[0].get<int>() : 0;
      const float beats = readable ? note[1].get<float>() : 0;
      if (readable && key >= 1 && key <= keys && beats >= 0 && beats <= kLongestNote) {
        song.push_back({key, beats});
      } else {
        ++unplayable;
      }
    }
    if (unplayable > 0)
      traceBadResource("{}: {} of the notes of the song {} cannot be played", file.name, unplayable,
                       name);
    // Songs without a playable note are not stored; endGame's test in onEnterFrame needs a last
    // note to look at.
    if (song.empty()) continue;
    pPartitures[name] = std::move(song);
    // The map sorts by name, so the order of play is kept apart from it.
    pPartituresOrder.push_back(name);
  }
  if (pItemXML->flag("random") && !pPartituresOrder.empty())
    pPartituresOrder = th->unsortTable(pPartituresOrder);
}

void Pianola::play() {
  pGameFinished = true;
  pCurtain->raise([this] { nextIteration(); });
}

void Pianola::nextIteration() {
  if (pPartituresOrder.empty()) return;
  pProgressBar->reset();
  pNotes.remove();
  pNotes = pGameGroup.add<Group>();
  pStep = 0;
  const XmlNode& puzzle = *pPuzzles.next();
  pTempo = puzzle.number("tempo", 0);
  pAutoplay = puzzle.integer("autoplay") == 1;
  if (pAutoplay) pTempo = std::max(pTempo, kSlowestTempo);

  const XmlNode& partiture = *pItemXML->child("partiture");
  // With autoplay the row starts at the staff's left value and travels to the mark; otherwise its
  // first note already stands there.
  const float x0 = pAutoplay ? partiture.number("left", 0) : markX();
  const float distance = partiture.number("blackdistance", 100);
  float offset = 0;
  pPartitureNotes.clear();
  for (const Entry& entry : pPartitures[pPartituresOrder[pSongIndex]]) {
    Group& note = pNotes->add<Group>();
    note.setPosition({x0 + offset, partiture.number("top", 0)});
    XmlNode& picture = *pNotePictures[entry.key - 1];
    auto& image = note.add<Image>(pResourcesPath + picture.value().value_or(""), picture.size());
    pPartitureNotes.push_back({&note, &image, entry.key});
    // Beats become space before the next note: with a distance of 100, beats of 1, 0.5 and 2 put
    // three notes at 0, 100 and 150. The last note's beats place nothing.
    offset += entry.beats * distance;
  }
  scaleNotes();
  pPartitureMark->toFront();
  pGameFinished = false;
}

void Pianola::onEnterFrame() {
  if (pGameFinished) return;
  scaleNotes();
  if (!pAutoplay) return;
  for (Note& note : pPartitureNotes) {
    note.group->x -= pTempo;
    if (!note.played && note.group->x < markX() - kMissedAfter) {
      note.played = true;
      showScoreMessage("Missing!", "wrongcolor", note.group->position());
    }
  }
  if (pPartitureNotes.back().group->x < markX() - kEndsAfter) endGame();
}

// Notes shrink with distance on either side of the mark: 0.8 of their size at 400, and never under
// 0.6, reached at 800. Those still to come are opaque; past the mark, alpha is 1 up to 70, a half
// at 110 and 0 at 150.
void Pianola::scaleNotes() {
  for (const Note& note : pPartitureNotes) {
    const float d = note.group->x - markX();
    note.group->setScale(1 - std::min(std::abs(d) / 2000, 0.4f));
    note.group->alpha = std::clamp((d + kWindow) / (kWindow - kFadesAfter), 0.f, 1.f);
  }
}

// Moves the whole row by the same amount. Here pTempo is the time for ten units, so 100 units at a
// tempo of 20 take 200 ms; with autoplay it is the distance for each frame, and a larger one is
// faster. Running moves are cancelled first, and dx is measured from where the notes stand now, so
// quick presses still land on the mark.
void Pianola::movePartiture(float dx) {
  for (const Note& note : pPartitureNotes) {
    note.group->cancelTweens();
    pNotes->scope().tween(
        *note.group,
        {.x = note.group->x + dx, .time = std::abs(dx) / 10 * pTempo, .easing = easeInOut});
  }
}

// The distance is positive while the note is still to the right of the mark, which onTouchKey
// calls too soon. Of two notes equally near, the earlier is taken; at exactly 150 there is none.
std::optional<std::pair<Pianola::Note*, float>> Pianola::getCurrentNote() {
  Note* nearest = nullptr;
  for (Note& note : pPartitureNotes) {
    if (!nearest || std::abs(note.group->x - markX()) < std::abs(nearest->group->x - markX()))
      nearest = &note;
  }
  if (!nearest || std::abs(nearest->group->x - markX()) >= kWindow) return std::nullopt;
  return std::pair(nearest, nearest->group->x - markX());
}

void Pianola::onTouchKey(int key, Image& picture) {
  if (pGameFinished) return;
  gSoundManager->stopVoiceOff();
  picture.cancelTweens();
  springFrom(pScope, picture, 0.7f, 700);
  // Judged where the notes stand at the press, before the next one is brought to the mark.
  const auto current = getCurrentNote();
  if (!pAutoplay) {
    // Any press steps on, whether or not the key was right.
    if (++pStep >= pPartitureNotes.size()) {
      endGame();
    } else {
      movePartiture(markX() - pPartitureNotes[pStep].group->x);
    }
  }
  if (!current) {
    playSound("wrong");
    return showScoreMessage("Wrong Note!", "wrongcolor", pPartitureMark->position());
  }
  auto [note, d] = *current;
  note->picture->cancelTweens();
  springFrom(pNotes->scope(), *note->picture, 0.2f, 700);
  // Set for a wrong key as well, so that the note is not also reported as missed when it moves on.
  note->played = true;
  if (note->key != key) return playSound("wrong");
  // The right key sounds even when it comes too soon or too late; only the points depend on the
  // distance.
  if (pKeySounds[key - 1]) gAudio->play(pKeySounds[key - 1]);
  const float distance = std::abs(d);
  const Vec2 at = note->group->position();
  if (distance >= 70) return showScoreMessage(d > 0 ? "Too Soon!" : "Too Late!", "wrongcolor", at);
  pProgressBar->updatePercent(static_cast<float>(percentFor(distance)));
  showScoreMessage(distance < 10   ? "Perfect!"
                   : distance < 30 ? "Well Done!"
                                   : "Not Bad!",
                   distance < 10   ? "verygoodcolor"
                   : distance < 30 ? "welldonecolor"
                                   : "notbadcolor",
                   at);
}

void Pianola::showScoreMessage(const std::string& text, const char* colour, Vec2 at) {
  if (pGameFinished) return;
  const XmlNode* style = pItemXML->child("scoremessage");
  const TextStyle font{.font = style ? style->attribute("font", "") : "",
                       .size = style ? style->number("fontsize", 48) : 48,
                       .color = hex2rgb(style ? style->attribute(colour, "") : ""),
                       .align = Align::Center};
  Text& message = pGameGroup.add<Text>(text, font, at);
  message.setScale(0.5f);
  Scope& scope = message.scope();
  scope.tween(message, {.y = at.y - 140, .scale = 1, .time = 1500, .easing = easeOut});
  scope.tween(message,
              {.alpha = 0, .time = 500, .delay = 1500, .easing = easeOut, .onComplete = [&message] {
                 message.remove();
               }});
}

void Pianola::showFinalMessage() {
  const XmlNode* style = pItemXML->child("finalmessage");
  const auto score = static_cast<int>(std::floor(pProgressBar->fill() * 100 + 0.5f));
  const TextStyle font{.font = style ? style->attribute("font", "") : "",
                       .size = style ? style->number("fontsize", 72) : 72,
                       .color = hex2rgb(style ? style->attribute("color", "") : ""),
                       .align = Align::Center};
  Text& message = pGameGroup.add<Text>("Score: " + std::to_string(score), font, kDesignCenter);
  Scope& scope = message.scope();
  popIn(scope, message, 1000);
  scope.tween(message, {.scale = 0.0001f, .time = 500, .delay = 4000, .onComplete = [&message] {
                          message.remove();
                        }});
}

// The song is taken before pSongIndex moves on, so the playback is of the one just played. A win
// goes to the next song, and from the last back to the first; a loss keeps the same one.
void Pianola::endGame() {
  pGameFinished = true;
  showFinalMessage();
  const Song& song = pPartitures[pPartituresOrder[pSongIndex]];
  const bool won = pProgressBar->fill() >= kPassMark;
  playSong(song, won);
  if (won) {
    pSongIndex = (pSongIndex + 1) % pPartituresOrder.size();
    pDisplayGroup.dispatch({game_events::kRoundSolved, GameProgress{1, 1}});
  } else {
    report(GameEvent::Wrong);
  }
}

// Schedules the whole song at once: beats of 1, 2 and 0.5 sound at 400, 800 and 1600 ms, and what
// follows the song comes at 1800. The cancel drops an earlier playback that is still waiting.
void Pianola::playSong(const Song& song, bool won) {
  pPlayScope.cancelAll();
  Milliseconds at = kBeat;
  for (const Entry& entry : song) {
    pPlayScope.after(at, [this, key = entry.key] {
      if (pKeySounds[key - 1]) gAudio->play(pKeySounds[key - 1]);
    });
    at += entry.beats * kBeat;
  }
  if (won) return void(pPlayScope.after(at, [this] { reportCompleted(); }));
  // A set level goes down by one but not below 1, and is used when startGame runs after the
  // playback.
  if (pLevel && *pLevel > 1) pLevel = *pLevel - 1;
  pPlayScope.after(at, [this] {
    gSoundManager->directPlayVoiceOff("gamebetter.mp3");
    startGame(pLevel);
  });
}
