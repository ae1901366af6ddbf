/*
 * Places objects in their groups, finds what a point hits, and ends objects when they are removed.
 * Drawing and hit testing both go through `toParent()` and the mask, so that an object is hit
 * where it is drawn. Content coordinates come from chaining the same transforms up through the
 * parents. Removal takes the object out of its group before its scope closes and its listeners go,
 * while the stage keeps the memory for later.
 */
#include "platform/display/displayobject.h"

#include "platform/display/pictures.h"
#include "platform/display/stage.h"
#include "platform/render/painter.h"

Transform Mask::toPicture() const {
  const Vec2 size{picture->size().x * scale.x, picture->size().y * scale.y};
  const Transform fromPicture = Transform::placement(position - size / 2, 0, size);
  // A mask scaled to zero has no inverse. This transform sends every point to (-1, -1), outside
  // the picture, so nothing shows.
  const Transform allOutside{{}, {}, {-1, -1}};
  return fromPicture.inverse().value_or(allOutside);
}

bool Mask::letsThrough(Vec2 point) const {
  const Vec2 share = toPicture()(point);
  if (!Rect{0, 0, 1, 1}.contains(share)) return false;
  const Bitmap& pixels = picture->pixels();
  const Color color = pixels.at(static_cast<int>(share.x * pixels.width),
                                static_cast<int>(share.y * pixels.height));
  // The mean of the colours times the opacity must reach one half: white at opacity 0.6 lets a
  // point through, while a grey of 0.8 at opacity 0.5 gives 0.4 and does not.
  return (color.r + color.g + color.b) / 3 * color.a >= 0.5f;
}

void DisplayObject::setPosition(Vec2 position) {
  x = position.x;
  y = position.y;
}

void DisplayObject::setScale(float horizontal, float vertical) {
  xScale = horizontal;
  yScale = vertical;
}

void DisplayObject::setMask(const Path& file) {
  // The old mask goes even when the new picture fails to load.
  mask.reset();
  if (auto picture = gPictures->load(file)) mask = Mask{std::move(picture)};
}

void DisplayObject::toFront() {
  if (pParent) pParent->insert(*this);
}

void DisplayObject::toBack() {
  if (pParent) pParent->insert(*this, 0);
}

void DisplayObject::remove() {
  if (gone() || !pParent) return;
  // The stage takes over ownership here, so the object outlives the call even when one of its own
  // listeners asked for the removal.
  gStage->freeLater(pParent->release(*this));
  retire();
}

void DisplayObject::retire() {
  // Marked first, so that whatever the closing of the scope sets off already finds the object
  // gone.
  markGone();
  pScope.close();
  pTouches.clear();
  pTaps.clear();
  pEvents.clear();
}

Transform DisplayObject::toParent() const {
  return toParent(anchoredByBox() ? box() : std::nullopt);
}

// Takes the box, so that a group asks each child for its box once: asking twice at every level
// of groups in groups would take twice as long with each level.
Transform DisplayObject::toParent(const std::optional<Rect>& ownBox) const {
  Transform placed = Transform::placement(position(), rotation, {xScale, yScale});
  // `placed` still maps the own origin to (x, y), so mapping the negated anchor point gives the
  // origin that puts the anchor there. With x = 10, scale 2, no rotation and a box from -50 to 50
  // anchored at its left edge, the origin becomes 10 + 2 * 50 = 110, and the edge lands on 110 -
  // 100 = 10.
  if (anchoredByBox()) placed.origin = placed(-ownBox.value_or(Rect{}).pointAt(anchor));
  return placed;
}

Transform DisplayObject::toContent() const {
  return pParent ? pParent->toContent() * toParent() : toParent();
}

Rect DisplayObject::contentBounds() const { return toContent()(box().value_or(Rect{})); }

Vec2 DisplayObject::contentToLocal(Vec2 point) const {
  const auto toLocal = toContent().inverse();
  // An object scaled to zero cannot be inverted; the answer is then its origin.
  return toLocal ? (*toLocal)(point) : Vec2{};
}

Vec2 DisplayObject::contentPosition() const {
  // (x, y) is already where the anchor lies in the parent's coordinates, so the box is not needed.
  return pParent ? pParent->localToContent(position()) : position();
}

bool DisplayObject::shown() const { return !gone() && seen() && (!pParent || pParent->shown()); }

bool DisplayObject::takesInput() const {
  const DisplayObject* object = this;
  for (; object->pParent; object = object->pParent) {
    if (!object->seen() && !object->hitWhenUnseen) return false;
  }
  // The walk ends at whatever has no parent, which for an object off the display list is not the
  // stage.
  return object == gStage && !gone();
}

bool DisplayObject::isHitBefore(const DisplayObject& other) const {
  const auto chain = [](const DisplayObject& object) {
    std::vector<const DisplayObject*> outwards;
    for (const DisplayObject* at = &object; at; at = at->pParent) outwards.push_back(at);
    return outwards;
  };
  const auto mine = chain(*this);
  const auto theirs = chain(other);
  // From the outermost group inwards, to the first one that they do not share.
  auto own = mine.rbegin();
  auto their = theirs.rbegin();
  while (own != mine.rend() && their != theirs.rend() && *own == *their) ++own, ++their;
  // The chains ran out or never met. The result is true only when the other's chain alone ended,
  // which puts this object inside it; an object compared with itself gives false.
  if (own == mine.rend() || their == theirs.rend() || own == mine.rbegin()) {
    // One holds the other, which comes first; or they lie on no common stage.
    return their == theirs.rend() && own != mine.rend();
  }
  // `own` and `their` are now different children of one group. Later children lie on top, so the
  // search runs from the last and the first one found wins.
  const Group& shared = *(*own)->pParent;
  for (std::size_t index = shared.numChildren(); index-- > 0;) {
    const DisplayObject* child = &shared.child(index);
    if (child == *own) return true;
    if (child == *their) return false;
  }
  return false;
}

Ticket DisplayObject::onTap(Scope& scope, Callback action) {
  return scope.listen(pTaps, [action = std::move(action)](const Tap&) {
    action();
    return true;
  });
}

Ticket DisplayObject::onEvent(Scope& scope, std::string name,
                              std::function<void(const Event&)> action) {
  return scope.listen(pEvents,
                      [name = std::move(name), action = std::move(action)](const Event& event) {
                        if (event.name == name) action(event);
                      });
}

void DisplayObject::swallowInput() {
  // Listening in the object's own scope keeps this in force until the object is removed.
  pScope.listen(pTouches, [](const Touch&) { return true; });
  pScope.listen(pTaps, [](const Tap&) { return true; });
}

void DisplayObject::draw(Painter& painter) const {
  if (!seen()) return;
  Painter inner = painter.within(toParent(), alpha);
  // Added to the inner painter, since the mask lies in the object's own coordinates.
  if (mask) inner.addMask(mask->picture, mask->toPicture());
  paint(inner);
}

bool DisplayObject::collectHits(Vec2 point, std::vector<Handle<DisplayObject>>& hits) {
  if (!seen() && !hitWhenUnseen) return false;
  const auto toLocal = toParent().inverse();
  if (!toLocal) return false;
  const Vec2 local = (*toLocal)(point);
  // The mask is asked before `hitTest`, so that children of a masked group cannot be hit where it
  // hides them.
  if ((mask && !mask->letsThrough(local)) || !hitTest(local, hits)) return false;
  // Appended after `hitTest` has added the children, which puts a group behind what it holds.
  hits.emplace_back(this);
  return true;
}

bool DisplayObject::hitTest(Vec2 point, std::vector<Handle<DisplayObject>>&) {
  const auto extent = box();
  return extent && extent->contains(point);
}
