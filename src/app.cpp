#include "app.h"

#include "platform/display/stage.h"
#include "platform/scene/scenemanager.h"
#include "screens.h"

struct App::Services {
  const BuildSettings settings;
};

App::App(const BuildSettings& settings) : pServices(std::make_unique<Services>(settings)) {
  defineScenes();
}

App::~App() {
  gScenes->clear();
  gStage->freeRemoved();
}

void App::start() {}
