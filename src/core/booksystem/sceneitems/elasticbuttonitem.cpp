/*
 * Shows the picture and puts a timer between the press feedback and the callback; the ticket in
 * pTimer lets a new press call off the pending run.
 */
#include "core/booksystem/sceneitems/elasticbuttonitem.h"

#include "core/buttons.h"

namespace {

constexpr Milliseconds kCallbackDelay = 300;

}  // namespace

void ElasticButtonItem::onBuild(const XmlNode& xml) {
  pMainImage = addPicture(xml);
  addPressFeedback(
      pScope, pDisplayGroup,
      [this] { pTimer = pScope.after(kCallbackDelay, [this] { animationEnd(); }); },
      [this] { pTimer.cancel(); });
}

// Without a callback the button springs and nothing else happens.
void ElasticButtonItem::animationEnd() const {
  // A copy, since the callback may replace itself.
  if (const Callback callback = pCallback) callback();
}
