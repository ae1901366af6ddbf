#pragma once

#include <vector>

#include "core/booksystem/sceneitems/imageitem.h"
#include "core/booksystem/scenes/wholescene.h"

/// A counting game: the child drags things out of a source into buckets, and out again, until
/// each bucket holds as many as its number says.
class SimpleBuckets final : public WholeScene {
 public:
  void exit() override { gAudio->stopAll(); }

 private:
  struct Bucket {
    ImageItem* pImage = nullptr;
    Vec2 pPosition;
    int pTarget = 0;
    std::vector<ImageItem*> pContents;
  };
  struct Label {
    ImageItem* pImage = nullptr;
    Vec2 pOffset;
  };

  const char* gameElement() const override { return "game"; }
  void buildGame(XmlNode* gameXML) override;
  void startGame() override { nextGame(); }
  void nextGame();
  bool onCreateItem(const Touch& touch);
  bool onDropAreaTouch(Bucket& bucket, const Touch& touch);
  bool onItemTouch(ImageItem& thing, const Touch& touch);
  void dropItem(ImageItem& thing);
  void checkResult();
  void sortLayers();
  void destroyItem(ImageItem& thing);
  ImageItem& makeItem(Vec2 at);

  XmlNode* pGameXML = nullptr;
  int pMaxNumber = 10;
  ImageItem* pCreator = nullptr;
  XmlNode* pItemXML = nullptr;
  std::vector<Label> pLabels;
  std::vector<Vec2> pItemPositions;
  XmlNode* pBucketsXML = nullptr;

  Scope pGame{pScope};
  std::vector<std::unique_ptr<Bucket>> pBuckets;
  std::vector<ImageItem*> pItems;
  bool pInputOpen = false;
};
