#pragma once

#include <string>

#include "platform/time/clock.h"

class Group;
class SceneLayer;

/// The panel that ends a jigsaw or a card game, over a dimmed screen. Its close button hides the
/// popup, its back button goes to `backTo`, its restart button calls `restart`, and the share, save
/// and cheering pictures, which neither game shows at first, are hidden. Null, traced, when the
/// layout is missing.
SceneLayer* loadFinishPanel(Group& parent, const std::string& backTo, Callback restart);
