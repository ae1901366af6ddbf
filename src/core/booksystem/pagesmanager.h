#pragma once

#include <string_view>
#include <vector>

#include "core/booksystem/sceneitems/sceneitem.h"

class TriggersManager;

/// A stretch of a wide scene. Its group shows nothing: it only carries the page's events.
struct BookPage final : SceneItem {
  BookPage() : SceneItem("page") {}

  /// From 1.
  int number = 0;
  /// The scroll position at which the page is shown.
  float leftbound = 0;
  float rightbound = 0;
};

/// The pages of a book scene, and which of them is current.
class PagesManager final : public Component {
 public:
  /// Takes the scene's `<pages>` element, which may be null. The first page becomes current.
  void build(const XmlNode* pagesXML, TriggersManager& triggersManager);

  /// Each makes another page current, and gives how far its `leftbound` lies from the old one's;
  /// 0, changing nothing, when there is no such page.
  float nextPage() { return turnTo(pCurrentPage ? pCurrentPage->number + 1 : 0); }
  float previousPage() { return turnTo(pCurrentPage ? pCurrentPage->number - 1 : 0); }
  float lastPage() { return turnTo(static_cast<int>(pPages.size())); }

  BookPage* getPageById(std::string_view id) const;
  /// The current page's `leftbound` and `rightbound`.
  std::optional<std::pair<float, float>> getCurrentBounds() const;

  static void dispatchEnterEvent(BookPage& page) {
    page.pDisplayGroup.dispatch({"enterPage", &page});
  }
  static void dispatchLeaveEvent(BookPage& page) {
    page.pDisplayGroup.dispatch({"leavePage", &page});
  }

  std::vector<BookPage*> pPages;
  /// Null when there are no pages.
  BookPage* pCurrentPage = nullptr;

 private:
  float turnTo(int number);
};
