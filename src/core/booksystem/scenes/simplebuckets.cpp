/*
 * Runs a counting game in rounds. buildGame reads the layout once and makes the creator and the
 * hidden labels; nextGame clears the board and sets up buckets with different targets. A touch on
 * the creator or on a filled bucket hands an item to the finger, onItemTouch drags it, and
 * dropItem files it in a bucket or sends it back. checkResult follows each glide and opens the
 * input again or ends the round. pGame holds what lasts for a round, while the creator's listener
 * lives in pScope.
 */
#include "core/booksystem/scenes/simplebuckets.h"

#include "core/booksystem/soundmanager.h"
#include "platform/input/input.h"
#include "platform/system/trace.h"
#include "util/tablehelper.h"

namespace {

constexpr Milliseconds kGlide = 300;

Vec2 centreOf(const XmlNode& xml) {
  return {xml.number("left", 0) + xml.number("width", 0) / 2,
          xml.number("top", 0) + xml.number("height", 0) / 2};
}

Vec2 offsetOf(const XmlNode& xml) { return {xml.number("left", 0), xml.number("top", 0)}; }

}  // namespace

void SimpleBuckets::buildGame(XmlNode* gameXML) {
  pGameXML = gameXML;
  if (!gameXML) return traceBadResource("A buckets scene lacks its game element");
  pMaxNumber = std::max(gameXML->integer("maxnumber", 10), 1);
  XmlNode& creator = orEmpty(gameXML->child("creator"));
  pCreator = &addImage(creator, "creatorObj", centreOf(creator));
  pScope.listen(pCreator->pDisplayGroup.touches(),
                [this](const Touch& touch) { return onCreateItem(touch); });
  pItemXML = gameXML->child("item");
  for (XmlNode* number : gameXML->listed("numbers", "number")) {
    Label& label = pLabels.emplace_back(Label{
        &addImage(*number, fmt::format("number{}", pLabels.size() + 1), {}), offsetOf(*number)});
    label.pImage->pDisplayGroup.visible = false;
  }
  pBucketsXML = gameXML->child("buckets");
  // The places form one list that all buckets share: the item at index n of any bucket lies at
  // offset n.
  for (const XmlNode* place : orEmpty(pBucketsXML).listed("bucket", "itempositions")) {
    for (const XmlNode* position : place->children("itemposition")) {
      pItemPositions.push_back(offsetOf(*position));
    }
  }
  if (std::ssize(pLabels) < pMaxNumber || std::ssize(pItemPositions) < pMaxNumber) {
    traceBadResource("A buckets scene has fewer numbers or item places than {}", pMaxNumber);
  }
}

void SimpleBuckets::nextGame() {
  // Comes first, because the listeners and tweens refer to the buckets and items removed below.
  pGame.cancelAll();
  for (const auto& bucket : pBuckets) bucket->pImage->pDisplayGroup.remove();
  pBuckets.clear();
  for (const Label& label : pLabels) label.pImage->pDisplayGroup.visible = false;
  for (ImageItem* thing : pItems) thing->pDisplayGroup.remove();
  pItems.clear();
  if (!pBucketsXML) return;

  // No bucket may ask for more than there are labels to show, or places to put things.
  const int largest = std::min(
      {pMaxNumber, static_cast<int>(pLabels.size()), std::max<int>(std::ssize(pItemPositions), 1)});
  // A shuffle of the numbers from 0 to largest - 1, so no two buckets share a target. With a
  // maximum of 10, 8 labels and 10 places, the targets come from 1 to 8.
  const std::vector<int> numbers = TableHelper::unsortedTable(largest);
  // Capped at largest, so that every bucket finds a number in the shuffle.
  const int count = std::min(pBucketsXML->integer("numbuckets", 0), largest);
  const Vec2 start{pBucketsXML->number("startleft", 0), pBucketsXML->number("starttop", 0)};
  const Vec2 step{pBucketsXML->number("xoffset", 0), pBucketsXML->number("yoffset", 0)};
  XmlNode& dropArea = orEmpty(orEmpty(pBucketsXML->child("bucket")).child("droparea"));
  for (int i = 0; i < count; ++i) {
    auto& bucket = *pBuckets.emplace_back(std::make_unique<Bucket>());
    // With startleft 200 and xoffset 250, the third bucket stands at x 700.
    bucket.pPosition = start + step * static_cast<float>(i);
    bucket.pTarget = numbers[i] + 1;
    bucket.pImage = &addImage(dropArea, "creatorObj", bucket.pPosition);
    pGame.listen(bucket.pImage->pDisplayGroup.touches(),
                 [this, &bucket](const Touch& touch) { return onDropAreaTouch(bucket, touch); });
    // The labels follow the order of the layout, so the label for target 3 is at index 2.
    const Label& label = pLabels[bucket.pTarget - 1];
    label.pImage->pDisplayGroup.setPosition(bucket.pPosition + label.pOffset);
    label.pImage->pDisplayGroup.visible = true;
  }
  sortLayers();
  pInputOpen = true;
}

ImageItem& SimpleBuckets::makeItem(Vec2 at) {
  ImageItem& thing = addImage(orEmpty(pItemXML), "creatorObj", at);
  pItems.push_back(&thing);
  pGame.listen(thing.pDisplayGroup.touches(),
               [this, &thing](const Touch& touch) { return onItemTouch(thing, touch); });
  return thing;
}

bool SimpleBuckets::onCreateItem(const Touch& touch) {
  // Without buckets no item is made; checkResult would take an empty list for a win.
  if (!touch.began() || !pInputOpen || pBuckets.empty()) return false;
  ImageItem& thing = makeItem(layerGroup().contentToLocal(touch.position));
  // The new item takes over the touch that made it, so the same finger drags it on without
  // lifting.
  gInput->setFocus(thing.pDisplayGroup, touch);
  return true;
}

bool SimpleBuckets::onDropAreaTouch(Bucket& bucket, const Touch& touch) {
  if (!touch.began() || !pInputOpen || bucket.pContents.empty()) return false;
  // The last item goes out first, so those that stay still fill the places from 0 without a gap.
  ImageItem& thing = *bucket.pContents.back();
  bucket.pContents.pop_back();
  thing.pDisplayGroup.toFront();
  gInput->setFocus(thing.pDisplayGroup, touch);
  return true;
}

bool SimpleBuckets::onItemTouch(ImageItem& thing, const Touch& touch) {
  Group& group = thing.pDisplayGroup;
  // A thing that lies in a bucket lets the touch through to its bucket.
  if (!gInput->hasFocus(group, touch)) return false;
  if (!pInputOpen) return true;
  if (touch.moved()) {
    group.setPosition(layerGroup().contentToLocal(touch.position));
    group.toFront();
    return true;
  }
  if (touch.over()) {
    gInput->releaseFocus(touch);
    // Closed until the glide ends and checkResult runs, so no other item can be made or taken out
    // meanwhile.
    pInputOpen = false;
    dropItem(thing);
  }
  return true;
}

void SimpleBuckets::dropItem(ImageItem& thing) {
  const Rect bounds = thing.pDisplayGroup.contentBounds();
  for (const auto& bucket : pBuckets) {
    // The limit is pMaxNumber and the number of places, not the target: a bucket may be overfilled
    // and must then be emptied down to its number. Where an item overlaps several buckets, the
    // first with room takes it.
    if (std::ssize(bucket->pContents) >= pMaxNumber ||
        bucket->pContents.size() >= pItemPositions.size() ||
        !bucket->pImage->pDisplayGroup.contentBounds().overlaps(bounds)) {
      continue;
    }
    // The index is the count before this item is added: a bucket at (200, 300) with two items and
    // a third offset of (10, 40) gives (210, 340).
    const Vec2 place = bucket->pPosition + pItemPositions[bucket->pContents.size()];
    bucket->pContents.push_back(&thing);
    gSoundManager->playFX("drop");
    // Dragging brought the item to the front, so the labels are raised above it again.
    sortLayers();
    pGame.tween(thing.pDisplayGroup,
                {.position = place, .time = kGlide, .easing = easeOutQuad, .onComplete = [this] {
                   checkResult();
                 }});
    return;
  }
  pGame.tween(thing.pDisplayGroup, {.position = pCreator->pDisplayGroup.position(),
                                    .time = kGlide,
                                    .easing = easeOutQuad,
                                    .onComplete = [this, &thing] {
                                      // A miss can win too: a bucket with target 3 holding 4 is
                                      // right once one item is taken out and dropped elsewhere.
                                      checkResult();
                                      destroyItem(thing);
                                    }});
}

// Each count must equal its target exactly. After a win the input stays closed until nextGame
// opens it.
void SimpleBuckets::checkResult() {
  const bool won = std::ranges::all_of(pBuckets, [](const auto& bucket) {
    return std::ssize(bucket->pContents) == bucket->pTarget;
  });
  pInputOpen = !won;
  if (won) showGamePopup();
}

void SimpleBuckets::sortLayers() {
  for (const Label& label : pLabels) {
    if (label.pImage->pDisplayGroup.visible) label.pImage->pDisplayGroup.toFront();
  }
}

void SimpleBuckets::destroyItem(ImageItem& thing) {
  // Taken off the list first, so that nextGame does not remove the same item again.
  std::erase(pItems, &thing);
  thing.pDisplayGroup.remove();
}
