/*
 * Keeps the tree of display objects: adopt and release are where children change hands, and insert
 * joins the two to move an object between groups. Boxes, painting, hits, silencing and retiring
 * all pass from a group down to its children.
 */
#include "platform/display/group.h"

#include <ranges>

#include "platform/render/painter.h"

// The component goes first, while the children that it refers to still exist.
Group::~Group() { pComponent.reset(); }

void Group::adopt(std::unique_ptr<DisplayObject> object, std::size_t index) {
  DisplayObject& child = *object;
  child.pParent = this;
  // An index past the end puts the object on top.
  pChildren.insert(pChildren.begin() + std::min(index, pChildren.size()), std::move(object));
  // A newcomer catches up with the state of its new group, which may already be silent or gone.
  if (scope().silent()) child.silence();
  if (gone()) child.retire();
}

// The object must be a child of this group, as the place found is used unchecked.
std::unique_ptr<DisplayObject> Group::release(DisplayObject& object) {
  const auto place = std::ranges::find(pChildren, &object, &std::unique_ptr<DisplayObject>::get);
  auto released = std::move(*place);
  pChildren.erase(place);
  released->pParent = nullptr;
  return released;
}

void Group::attachComponent(std::unique_ptr<Component> component) {
  // Ownership turns round here: the component held its group until now, and from here the group
  // holds the component.
  auto group = std::move(component->pUnattached);
  group->pComponent = std::move(component);
  adopt(std::move(group), pChildren.size());
}

bool Group::liesIn(const DisplayObject& object) const {
  return this == &object || (parent() && parent()->liesIn(object));
}

void Group::insert(DisplayObject& object) { insert(object, pChildren.size()); }

void Group::insert(DisplayObject& object, std::size_t index) {
  // A group cannot move into itself or its own descendants, which would make a ring of owners.
  if (object.gone() || !object.pParent || liesIn(object)) return;
  // The object leaves its old group first, so within one group the index counts the others: moving
  // A of A, B, C to 1 gives B, A, C.
  adopt(object.pParent->release(object), index);
}

void Group::removeChildren() {
  while (!gone() && !pChildren.empty()) pChildren.back()->remove();
}

std::optional<Rect> Group::box() const {
  if (pFrozenBox) return pFrozenBox;
  if (clip) return clip;
  std::optional<Rect> all;
  for (const auto& child : pChildren) {
    const auto childBox = child->box();
    if (!childBox) continue;
    const Rect placed = child->toParent(childBox)(*childBox);
    all = all ? all->united(placed) : placed;
  }
  return all;
}

void Group::freezeBox() {
  // An earlier frozen box would otherwise be returned by box() and kept.
  pFrozenBox.reset();
  pFrozenBox = box();
}

bool Group::anchoredByBox() const { return contentAnchored; }

void Group::silence() {
  DisplayObject::silence();
  for (const auto& child : pChildren) child->silence();
}

void Group::retire() {
  DisplayObject::retire();
  // The component is marked before its children retire, and told of its end only after them.
  if (pComponent) pComponent->markGone();
  // By index: a component that is being destroyed may remove or move its neighbours.
  for (std::size_t i = pChildren.size(); i-- > 0;) {
    if (i < pChildren.size() && !pChildren[i]->gone()) pChildren[i]->retire();
  }
  if (pComponent) pComponent->onDestroy();
}

void Group::paint(Painter& painter) const {
  if (clip) painter.addClip(*clip);
  for (const auto& child : pChildren) child->draw(painter);
}

bool Group::hitTest(Vec2 point, std::vector<Handle<DisplayObject>>& hits) {
  if (clip && !clip->contains(point)) return false;
  bool hit = false;
  // Topmost children come first, and `|=` asks the rest even after a hit.
  for (const auto& child : pChildren | std::views::reverse) hit |= child->collectHits(point, hits);
  return hit;
}
