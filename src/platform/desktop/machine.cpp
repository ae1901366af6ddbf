/*
 * Answers questions about the user's machine from the environment variables, from files under /etc
 * and /proc, and from the window it is given. Each call reads its sources afresh and nothing is
 * shared between calls. A setting that is missing gives way to a fallback: a folder below the
 * home, or English as the language.
 */
#include "platform/desktop/machine.h"

#include <fmt/core.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

#include "platform/desktop/window.h"

namespace {

/// The first of the environment variables that is set and not empty.
std::string environment(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    if (const char* value = std::getenv(name); value && *value) return value;
  }
  return {};
}

std::string xdgFolder(const char* variable, const char* belowHome) {
  const std::string folder = environment({variable});
  // A relative value counts as unset, as the XDG convention demands. With HOME=/home/me and no
  // XDG_CACHE_HOME, "/.cache" gives /home/me/.cache.
  return folder.starts_with('/') ? folder : environment({"HOME"}) + belowHome;
}

// A locale is named like "pt_BR.UTF-8"; "C" and "POSIX" name no language.
std::string languageOf(const std::string& locale) {
  // LANGUAGE may hold a list, so the cut at a colon turns "de:en" into "de". Whatever is not two
  // letters long, an empty locale included, becomes "en".
  const std::string language = locale.substr(0, locale.find_first_of("_.@:"));
  return language.size() == 2 ? language : "en";
}

std::string countryOf(const std::string& locale) {
  const std::size_t separator = locale.find('_');
  return separator == std::string::npos ? "" : locale.substr(separator + 1, 2);
}

/// The machine's own id is confidential, so this is only derived from it.
std::string deviceId() {
  std::string machineId;
  std::ifstream("/etc/machine-id") >> machineId;
  const std::hash<std::string> hash;
  return fmt::format("{:016x}{:016x}", hash("first" + machineId), hash("second" + machineId));
}

}  // namespace

std::string programFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

DirectoryRoots userDirectories(const std::string& appName, std::string resources) {
  return {.resources = {std::move(resources)},
          .documents = xdgFolder("XDG_DATA_HOME", "/.local/share") + "/" + appName,
          .temporary = xdgFolder("XDG_CACHE_HOME", "/.cache") + "/" + appName};
}

std::size_t residentBytes() {
  std::size_t pages = 0;
  // The first number is the program's whole address space and the second its resident part; the
  // second read overwrites the first. Both count pages, so 1000 pages of 4096 bytes give 4096000.
  std::ifstream("/proc/self/statm") >> pages >> pages;
  return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// The file has lines like XDG_PICTURES_DIR="$HOME/Bilder".
std::string picturesFolder() {
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
  constexpr std::string_view kHome = "$HOME";
  const std::string home = environment({"HOME"});
  std::ifstream settings(xdgFolder("XDG_CONFIG_HOME", "/.config") + "/user-dirs.dirs");
  for (std::string line; std::getline(settings, line);) {
    if (!line.starts_with(kKey)) continue;
    std::string folder;
    // This takes off the quotation marks and keeps spaces inside them, where a plain read would
    // stop at the first space.
    std::istringstream(line.substr(kKey.size())) >> std::quoted(folder);
    if (folder.starts_with(kHome)) folder.replace(0, kHome.size(), home);
    if (folder.starts_with('/')) return folder;
  }
  return home + "/Pictures";
}

DeviceInfo describeMachine(const Window& window) {
  const std::string locale = environment({"LC_ALL", "LC_MESSAGES", "LANG"});
  return {
      .id = deviceId(),
      .interfaceLanguage = languageOf(environment({"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})),
      .localeLanguage = languageOf(locale),
      .localeCountry = countryOf(locale),
      .pixelWidth = window.pixelSize().width,
      .pixelHeight = window.pixelSize().height,
      .inches = window.displayInches().value_or(DeviceInfo{}.inches)};
}
