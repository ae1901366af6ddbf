/*
 * Creates the group first, because the two references initialised after it point into it.
 */
#include "platform/display/component.h"

#include "platform/display/group.h"

Component::Component()
    : pUnattached(std::make_unique<Group>()),
      pDisplayGroup(*pUnattached),
      pScope(pDisplayGroup.scope()) {}

Component::~Component() = default;

void Component::destroy() { pDisplayGroup.remove(); }
