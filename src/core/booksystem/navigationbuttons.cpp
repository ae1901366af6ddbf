/*
 * Places a back button 70 units in from the visible right edge; the book is read from gBackTo at
 * the press, not at construction.
 */
#include "core/booksystem/navigationbuttons.h"

#include "core/buttons.h"
#include "core/designarea.h"
#include "core/navigation.h"

NavigationButtons::NavigationButtons() {
  addButton(pScope, pDisplayGroup, "resource/common/backbutton.png", {visibleArea().right - 70, 70},
            [] { gotoBookMenu(gBackTo.bookId); }, {112, 112});
}

void NavigationButtons::toggleBackButton(bool visible) { pDisplayGroup.visible = visible; }
