#pragma once

#include <optional>
#include <vector>

#include "core/booksystem/scenegames/arcade/catchfallingobjects.h"
#include "core/booksystem/scenegames/framework/arcademessage.h"

class PlayCurtain;

/// The catch game with a bucket of one kind at every level: only balls of its kind score. The
/// child starts each game from a curtain; a game that runs out of time in the first level begins
/// anew, and one that gets further is won.
class CatchFallingObjectsPlus final : public CatchFallingObjects {
 public:
  CatchFallingObjectsPlus();

 private:
  void buildGame(const XmlNode& item) override;
  void onDestroy() override;
  void startPlay() override;
  void setUpBucket() override;
  const XmlNode& chooseBall() override;
  void onBallInBucket(Ball& ball) override;
  void onGoal() override;
  void onLevelSetUp() override;
  void onClockOut() override;

  void removeBalls();
  void showMessage(const std::string& text);

  std::vector<XmlNode*> pXMLBuckets;
  std::size_t pIndex = 0;
  std::string pBucketId;
  std::optional<ArcadeMessage> pMessage;
  Handle<PlayCurtain> pCurtain;
};
