/*
 * Builds every page of the story as a group in the same place and shows one at a time. Turning a
 * page cross-fades two of these groups and plays the new page's spoken line, while a reset jumps
 * to the first page without a fade. Building alone reads nothing aloud.
 */
#include "core/booksystem/sceneitems/textitem.h"

#include "core/booksystem/bookmanager.h"
#include "core/booksystem/sceneitems/textelement.h"
#include "core/booksystem/soundmanager.h"
#include "platform/display/image.h"
#include "util/localize.h"

namespace {

constexpr Milliseconds kTurnTime = 300;

}  // namespace

void TextItem::onBuild(const XmlNode& xml) {
  pDisplayGroup.contentAnchored = true;
  pDisplayGroup.setPosition(xml.position());
  for (const XmlNode* page : xml.listed("pages", "page")) createPage(*page);
  showFirstPage();
}

void TextItem::createPage(const XmlNode& xml) {
  auto& page = pDisplayGroup.add<Group>();
  page.contentAnchored = true;
  const auto voiceoff = xml.childValue("voiceoff");
  if (voiceoff) {
    const std::string folder = gBookManager->pSceneId + "/sound/" + _->language() + "/";
    // The language counts only here, in the path; later the line is played by its id alone.
    gSoundManager->preload(*voiceoff, gBookManager->pResourcesPath + folder + *voiceoff);
  }
  if (const XmlNode* icon = xml.child("icon")) {
    page.add<Image>(fileOf(*icon), icon->size(), icon->position());
  }
  for (const bool isTitle : {true, false}) {
    const XmlNode* text = xml.child(isTitle ? "title" : "paragraph");
    if (!text) continue;
    TextStyle style = readTextStyle(*text, {.color = kTransparent});
    // Overrides any `align` in the element, so titles and paragraphs are both set to the left.
    style.align = Align::Left;
    if (isTitle) style.height = text->number("height", 0);
    page.add<Text>(_->getTranslationFromXML(*text).value_or(""), style, text->position());
  }
  pPages.push_back({&page, voiceoff});
}

bool TextItem::turnTo(std::size_t page) {
  // This also stops a story without pages, so the lookups below have a page to find.
  if (page >= pPages.size()) return false;
  Group& from = *pPages[pCurrentPage].displayGroup;
  Group& to = *pPages[page].displayGroup;
  // A fade that is still running would go on to hide the page that is coming back.
  from.cancelTweens();
  to.cancelTweens();
  pScope.tween(from,
               {.alpha = 0, .time = kTurnTime, .onComplete = [&from] { from.visible = false; }});
  to.visible = true;
  // The fade starts from the opacity the page has now, so a page called back halfway through its
  // fade-out brightens from there without a jump.
  pScope.tween(to, {.alpha = 1, .time = kTurnTime});
  pCurrentPage = page;
  speak();
  return true;
}

void TextItem::reset() {
  showFirstPage();
  if (!pPages.empty()) speak();
}

void TextItem::showFirstPage() {
  pCurrentPage = 0;
  for (const TextPage& page : pPages) {
    // A running fade would otherwise change the opacity set below, or hide the first page when it
    // completes.
    page.displayGroup->cancelTweens();
    page.displayGroup->visible = &page == &pPages.front();
    // Hidden pages rest at 0, which is where `turnTo` begins to fade them in.
    page.displayGroup->alpha = page.displayGroup->visible ? 1 : 0;
  }
}

// Needs at least one page, which both callers check. A page without a spoken line starts no sound.
void TextItem::speak() const {
  if (const auto& voiceoff = pPages[pCurrentPage].voiceoff) gSoundManager->playVoiceOff(*voiceoff);
}
