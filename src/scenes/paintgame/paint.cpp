#include "scenes/paintgame/paint.h"

#include "core/booksystem/scenelayer.h"
#include "core/booksystem/soundmanager.h"
#include "core/designarea.h"
#include "core/scenenames.h"
#include "platform/display/stage.h"
#include "scenes/lib/optionsmenu.h"
#include "scenes/lib/parentalgate.h"
#include "scenes/paintgame/paintcanvas.h"
#include "scenes/paintgame/paintmenu.h"
#include "util/analyticsmanager.h"
#include "util/xmlparser.h"

namespace {

const Path kFolder = "resource/paintgame/";
/// The options menu's main button lies this far from the bottom and the right of what is seen.
constexpr float kOptionsInset = 70;

}  // namespace

void Paint::create(const SceneParams&) {
  const auto scene = XmlParser::loadElement(kFolder + "paintgame.xml", "scene");
  const XmlNode* layerXML = scene ? scene->child("layer") : nullptr;
  if (!layerXML) return trace("Error: Scene XML file doesn't exist");

  // The layer's origin becomes the screen's corner: the board and the panel work in screen
  // coordinates, and only the home button keeps its place in the design area.
  pLayer = &pDisplayGroup.attach<SceneLayer>();
  Group& group = pLayer->build(*layerXML, kFolder);
  const Vec2 origin = designOrigin();
  pCanvas = &group.attach<PaintCanvas>(kFolder);
  pMenu = &group.attach<PaintMenu>(*pCanvas, kFolder, [this] { onShareDrawing(); });
  if (const XmlNode* tools = scene->child("tools")) pMenu->build(*tools);
  pCanvas->setMenu(*pMenu);
  if (Group* home = &pLayer->group("homebutton")) {
    home->toFront();
    home->setPosition(home->position() + origin);
  }
  pLayer->onButton("homebutton", [] { gScenes->gotoScene(scenes::kMainMenu, kSceneFade); });
  group.setPosition(group.position() - origin);

  auto& options = group.attach<OptionsMenu>(std::vector<OptionsMenu::Option>{
      {"musicon"}, {"savebutton", [this] { pCanvas->saveCanvas(); }}, {"resetbutton", [this] {
                                                                         pMenu->onResetCanvas();
                                                                       }}});
  options.pDisplayGroup.setPosition(
      {gStage->width() - gWideScreenCorrection - kOptionsInset, gStage->height() - kOptionsInset});

  pGate = &group.attach<ParentalGate>();
  pGate->pDisplayGroup.setPosition(origin);
  if (gAnalytics) gAnalytics->logEvent("enter_paint");
}

void Paint::enter() {
  playMainMusic("maintheme");
  gSoundManager->directPlayVoiceOff("intropaint.mp3");
}

void Paint::exit() { gSoundManager->stopVoiceOff(); }

void Paint::onShareDrawing() {
  if (!pGate) return;
  pGate->pDisplayGroup.toFront();
  pGate->show([this] { pCanvas->onShareCanvas(); });
}
