#pragma once

#include "core/booksystem/buildsettings.h"

/// The settings that this program was configured with; see cmake/buildsettings.cmake.
BuildSettings thisBuild();

/// Where the content build puts the resources: beside the folder of the running program.
std::string resourceFolder();
