#pragma once

#include "core/booksystem/scenegames/framework/roundgame.h"
#include "platform/display/image.h"

class PlayCurtain;

/// A few things that make sounds stand on the screen, and one of their sounds is played. The
/// child taps the thing that made it; each tap is judged when the tapped sound has been heard.
class ListenAndRecognize final : public RoundGame {
 public:
  ListenAndRecognize();

 private:
  /// A thing of the round, with its place in the shuffled list of things: the first is the answer.
  struct Object {
    Handle<Image> image;
    SoundHandle sound;
    bool isAnswer = false;
  };

  void buildGame(const XmlNode& item) override;
  void onStart() override;
  void dealRound(const XmlNode& puzzle) override;

  /// Stops every sound, and every throb with it; the completions of those sounds never run.
  void silence();
  void playStatement();
  void statementComplete();
  void onTapItem(std::size_t object);
  void checkResult(std::size_t object, bool heardToTheEnd);
  void onDestroy() override;

  std::vector<Vec2> pPositions;
  std::vector<XmlNode*> pXMLObjects;
  std::vector<Object> pObjects;
  Handle<Image> pPlayStatementButton;
  PlayCurtain* pCurtain = nullptr;
  /// True from a tap on the answer until the next round.
  /// The right thing has been tapped: the round takes no more taps while its sound plays.
  bool pAnswered = true;
  bool pFirstRound = true;
  /// The completion of the one sound that is being listened to.
  Scope pSounding{pPlayScope};
};
