#pragma once

#include <string>
#include <vector>

/// Tells the scene manager every scene of the app.
void defineScenes();

/// Every screen that can be opened directly: scenes and overlays by their names, and the scenes of
/// books as "<book id>/<scene id>". The gallery, the monkey and the benchmark go through these.
std::vector<std::string> screenNames();

/// Opens one of `screenNames` in a running app. False when there is no such screen.
bool openScreen(const std::string& name);
