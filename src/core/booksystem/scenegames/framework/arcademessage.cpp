/*
 * Reuses one hidden label for each message: a call to `show` resets it, then queues a tween that
 * grows it in and a later one that fades it out and hides it.
 */
#include "core/booksystem/scenegames/framework/arcademessage.h"

#include "core/booksystem/sceneitems/sceneitem.h"
#include "core/booksystem/sceneitems/simpletextitem.h"
#include "platform/display/group.h"
#include "util/easing.h"
#include "util/xmlnode.h"

namespace {
constexpr Milliseconds kGrowTime = 500;
constexpr Milliseconds kFadeTime = 200;
constexpr float kUnseen = 0.0001f;
}  // namespace

ArcadeMessage::ArcadeMessage(Group& parent, XmlNode& style, const Path& resourcesPath) {
  SimpleTextItem& item = buildItem<SimpleTextItem>(parent, style, resourcesPath);
  item.pDisplayGroup.setPosition(style.position());
  item.pDisplayGroup.visible = false;
  pItem = item;
}

void ArcadeMessage::show(const std::string& text, Milliseconds hold, Milliseconds delay,
                         Callback onGrow) {
  if (!pItem) return;
  Group& group = pItem->pDisplayGroup;
  pItem->changeText(text);
  group.setScale(kUnseen);
  group.alpha = 0;
  group.visible = true;
  // Without this, the fade of an earlier message could still run and hide the new text.
  group.cancelTweens();
  pOnGrow.cancel();
  Scope& scope = group.scope();
  scope.tween(group,
              {.scale = 1, .alpha = 1, .time = kGrowTime, .delay = delay, .easing = easeOut});
  // Both delays count from the call: with `hold` 2000 and no delay, growth ends at 500, and the
  // fade runs from 2000 to 2200.
  scope.tween(group, {.alpha = 0,
                      .time = kFadeTime,
                      .delay = hold + delay,
                      .easing = easeOut,
                      .onComplete = [&group] { group.visible = false; }});
  group.toFront();
  if (!onGrow) return;
  if (delay == 0) {
    onGrow();
  } else {
    pOnGrow = scope.after(delay, std::move(onGrow));
  }
}
