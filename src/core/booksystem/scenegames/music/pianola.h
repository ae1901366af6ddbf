#pragma once

#include <map>

#include "core/booksystem/scenegames/framework/game.h"
#include "platform/display/image.h"

class ProgressBar;

/// The notes of a song come to a mark, by themselves or one at a press, and the child presses
/// the key of each as it arrives. Good presses fill the bar; a song that ends with the bar at 70
/// per cent or more is won and played back. A lost song is tried again a level lower.
class Pianola final : public Game {
 public:
  Pianola();

 private:
  /// A note of a song: which key, and how many beats to the next.
  struct Entry {
    int key;
    float beats;
  };
  using Song = std::vector<Entry>;

  struct Note {
    Group* group;
    Image* picture;
    int key;
    bool played = false;
  };

  enum class Judgement { Perfect, WellDone, NotBad, TooSoon, TooLate };

  void buildGame(const XmlNode& item) override;
  void play() override;
  void loadPartitures();

  void nextIteration();
  void onEnterFrame();
  void scaleNotes();
  void movePartiture(float dx);
  /// The note nearest the mark, if it is near enough, and how far it still has to come.
  std::optional<std::pair<Note*, float>> getCurrentNote();
  void onTouchKey(int key, Image& picture);
  void showScoreMessage(const std::string& text, const char* colour, Vec2 at);
  void showFinalMessage();
  void endGame();
  void playSong(const Song& song, bool won);
  float markX() const { return pPartitureMark->x; }

  std::vector<SoundHandle> pKeySounds;
  std::vector<XmlNode*> pNotePictures;
  Handle<Image> pPartitureMark;
  std::map<std::string, Song> pPartitures;
  std::vector<std::string> pPartituresOrder;
  std::size_t pSongIndex = 0;
  std::vector<Note> pPartitureNotes;
  std::size_t pStep = 0;
  Handle<Group> pNotes;
  float pTempo = 0;
  bool pAutoplay = false;
  Handle<ProgressBar> pProgressBar;
  Handle<PlayCurtain> pCurtain;
};
