/*
 * Builds the pages of a scene in the order of their elements and moves a current-page pointer
 * among them. Turning goes by page number, and the distance returned is left to the caller to
 * scroll by.
 */
#include "core/booksystem/pagesmanager.h"

#include <utility>

#include "core/booksystem/triggersmanager.h"

void PagesManager::build(const XmlNode* pagesXML, TriggersManager& triggersManager) {
  if (!pagesXML) return;
  for (XmlNode* xml : pagesXML->children("page")) {
    auto& page = buildItem<BookPage>(pDisplayGroup, *xml, {});
    pPages.push_back(&page);
    // Taken after the push, so the first page gets 1 and lies at index 0.
    page.number = static_cast<int>(pPages.size());
    page.leftbound = xml->number("bound1", 0);
    page.rightbound = xml->number("bound2", 0);
    if (const auto actions = xml->attribute("actions")) triggersManager.addActions(page, *actions);
  }
  if (!pPages.empty()) pCurrentPage = pPages.front();
}

float PagesManager::turnTo(int number) {
  if (number < 1 || number > std::ssize(pPages)) return 0;
  // From a leftbound of 0 to one of 1024 this gives 1024, and the way back gives -1024.
  const BookPage* old = std::exchange(pCurrentPage, pPages[number - 1]);
  return pCurrentPage->leftbound - old->leftbound;
}

BookPage* PagesManager::getPageById(std::string_view id) const {
  const auto found = std::ranges::find(pPages, id, &BookPage::pId);
  return found == pPages.end() ? nullptr : *found;
}

std::optional<std::pair<float, float>> PagesManager::getCurrentBounds() const {
  if (!pCurrentPage) return std::nullopt;
  return std::pair{pCurrentPage->leftbound, pCurrentPage->rightbound};
}
