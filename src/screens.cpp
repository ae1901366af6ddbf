#include "screens.h"

void defineScenes() {}

std::vector<std::string> screenNames() { return {}; }

bool openScreen(const std::string&) { return false; }
