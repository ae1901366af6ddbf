/*
 * Loads one of two layouts for the adults' page and ties its buttons and links to the main menu,
 * the rating page, mail and the web. Everything is wired once in create; the handlers run later on
 * a tap, and the links share onLink for the tap sound.
 */
#include "scenes/parentsarea.h"

#include "core/booksystem/config.h"
#include "core/booksystem/scenelayer.h"
#include "core/booksystem/soundhandlers.h"
#include "core/scenenames.h"
#include "platform/audio/audio.h"
#include "platform/display/image.h"
#include "platform/display/shape.h"
#include "platform/display/stage.h"
#include "platform/widgets/scrollview.h"
#include "scenes/lib/outside.h"
#include "util/localize.h"

namespace {

const Path kFolder = "resource/parentsarea/";
constexpr Rect kGuideWindow = Rect::at({50, 228}, {630, 589});
constexpr Rect kGuide = Rect::at({20, 0}, {612, 795});

// The picture is 795 high in a window of 589, so the guide has to scroll.
void addGuide(Group& page) {
  auto& view = page.attach<ScrollView>(ScrollViewOptions{.area = kGuideWindow, .paddingAfter = 15});
  view.content().add<Image>(kFolder + "educationalguide.jpg", kGuide.size(), kGuide.center());
  // Sent behind the layout's own items, which are drawn over it.
  view.pDisplayGroup.toBack();
}

}  // namespace

void ParentsArea::create(const SceneParams&) {
  _->setLanguage("en");
  const bool oem = gConfig->pPlatform == "OEM";
  SceneLayer* layer =
      loadLayout(pDisplayGroup, kFolder + (oem ? "parentsareaoem.xml" : "parentsarea.xml"));
  if (!layer) return trace("Error: Login XML file doesn't exist");

  // Copied into the link handlers, which run after create has returned.
  const std::string site = gConfig->settings().webSite;
  layer->onButton("homebutton", [] { gScenes->gotoScene(scenes::kMainMenu, kSceneFade); });
  onLink(layer->group("rateitbutton"), [this] { onRateItButton(); });
  if (!oem) {
    onLink(layer->group("supportlink"), [this] { onSendEmail(); });
    onLink(layer->group("weblink"), [this, site] { openLink(pScope, site); });
  }
  onLink(layer->group("legallink"), [this, site] { openLink(pScope, site + "/privacy-policy"); });
  addGuide(layer->pDisplayGroup);
  // Added last but sent to the back of the scene, behind both the layout and the guide.
  pDisplayGroup.add<Rectangle>(gStage->contentArea(), kWhite).toBack();
}

void ParentsArea::onLink(Group& link, Callback action) {
  link.onTap(pScope, [action = std::move(action)] {
    gAudio->play(gSoundHandlers->tap);
    action();
  });
}

void ParentsArea::onRateItButton() { openRatingPage(pScope); }

void ParentsArea::onSendEmail() {
  composeMail(pScope, {.to = gConfig->settings().supportAddress, .subject = "[Pompom]"});
}
