#pragma once

#include <cstddef>
#include <string>

#include "platform/system/device.h"
#include "platform/system/files.h"

class Window;

/// The folder that the running program lies in.
std::string programFolder();

/// The documents and temporary directories where the XDG convention puts them.
DirectoryRoots userDirectories(const std::string& appName, std::string resources);

/// Where the user keeps pictures, by the XDG convention. The folder need not exist.
std::string picturesFolder();

/// The memory that the program holds in the machine's memory now.
std::size_t residentBytes();

/// The device as the locale settings and the window describe it.
DeviceInfo describeMachine(const Window& window);
