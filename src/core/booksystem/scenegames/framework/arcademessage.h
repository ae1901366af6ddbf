#pragma once

#include <string>

#include "platform/system/handle.h"
#include "platform/system/path.h"
#include "platform/time/clock.h"
#include "platform/time/scope.h"

class Group;
class Scope;
class SimpleTextItem;
class XmlNode;

/// The big line that an arcade game shows in the middle of play: "Level 2", "Game Over". It grows
/// in, stays a while, and fades out.
class ArcadeMessage {
 public:
  /// Styled from a simple text element, centred on its `left` and `top`, and hidden.
  ArcadeMessage(Group& parent, XmlNode& style, const Path& resourcesPath);

  /// Shows the text after `delay`, and fades it `hold` later. `onGrow` runs as it starts growing.
  /// A later call takes the place of one still showing.
  void show(const std::string& text, Milliseconds hold = 2000, Milliseconds delay = 0,
            Callback onGrow = {});

 private:
  Handle<SimpleTextItem> pItem;
  Ticket pOnGrow;
};
