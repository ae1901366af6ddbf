/*
 * Holds the player's language, sound and text options, starting from the device's language and
 * then taking over what the options file states. The constructor and the field defaults give each
 * option a value, init replaces those that the file holds, and save writes them back from the same
 * members. An entry missing from the file leaves its option alone, so a partial file still loads.
 * gDevice has to exist before a Config is constructed, and gConfig before useConfiguredLanguage is
 * called.
 */
#include "core/booksystem/config.h"

#include <fmt/core.h>

#include "platform/system/device.h"
#include "platform/system/trace.h"
#include "util/localize.h"
#include "util/xmlparser.h"

Config* gConfig = nullptr;

namespace {

/// Codes become parts of file names, so nothing else may pass for one.
bool isLanguageCode(const std::string& text) {
  // Eight characters leave room for a region, as in "pt-BR"; "en_US" fails on its underscore.
  constexpr std::size_t kLongest = 8;
  return !text.empty() && text.size() <= kLongest &&
         std::ranges::all_of(text, [](unsigned char c) { return std::isalpha(c) || c == '-'; });
}

void traceUnreadable(const XmlNode& options, const char* name, std::string_view what) {
  traceBadResource("{}: <{}> holds \"{}\", which is not {}", options.source(), name,
                   options.childValue(name).value_or(""), what);
}

void read(const XmlNode& options, const char* name, std::string& language) {
  if (!options.child(name)) return;
  const auto code = options.childValue(name);
  // An unreadable code leaves the language as it was, whereas an unreadable switch below ends up
  // off.
  if (code && isLanguageCode(*code)) {
    language = *code;
  } else {
    traceUnreadable(options, name, "a language");
  }
}

void read(const XmlNode& options, const char* name, bool& on) {
  if (!options.child(name)) return;
  const auto text = options.childValue(name);
  on = text == "true";
  if (!on && text != "false") traceUnreadable(options, name, "true or false");
}

}  // namespace

Config::Config(const BuildSettings& settings)
    : pPlatform(settings.platform),
      pDebugMode(settings.debugMode),
      pEditingMode(settings.editingMode),
      pAnalyticsEnabled(settings.analyticsEnabled),
      pCameraEnabled(settings.cameraEnabled),
      pDisableAds(settings.disableAds),
      pSettings(settings) {
  // Runs once pSettings is filled, since languageOfDevice takes the available languages from it.
  pLanguage = pTextLanguage = pVoiceLanguage = languageOfDevice();
}

std::string Config::languageOfDevice() const {
  const DeviceInfo& device = gDevice->info;
  const auto available = [this](const std::string& code) {
    return std::ranges::count(getAvailableLanguages(), code) > 0;
  };
  std::string code =
      device.platformName == "iPhone OS" ? device.interfaceLanguage : device.localeLanguage;
  // The order matters: "es" outside Spain turns into "la" where that is available, but "ca"
  // becomes "es" only afterwards, and so is never turned into "la". A code that is not available
  // ends as "en".
  if (device.localeCountry == "GB" && available("uk")) code = "uk";
  if (device.localeCountry != "ES" && code == "es" && available("la")) code = "la";
  if (code == "ca") code = "es";
  return available(code) ? code : "en";
}

void Config::init() {
  const auto options = XmlParser::loadSavedElement(inDocuments(pFileName), "config");
  if (!options) {
    save();
    return;
  }
  read(*options, "language", pLanguage);
  read(*options, "textlanguage", pTextLanguage);
  read(*options, "voicelanguage", pVoiceLanguage);
  read(*options, "music", pMusicOn);
  read(*options, "voice", pVoiceOn);
  read(*options, "text", pTextOn);
}

Outcome Config::save() const {
  static constexpr char kForm[] = R"(<?xml version="1.0"?>
<config>
  <language>{}</language>
  <textlanguage>{}</textlanguage>
  <voicelanguage>{}</voicelanguage>
  <music>{}</music>
  <voice>{}</voice>
  <text>{}</text>
</config>)";
  return XmlParser::saveFile(
      fmt::format(kForm, pLanguage, pTextLanguage, pVoiceLanguage, pMusicOn, pVoiceOn, pTextOn),
      inDocuments(pFileName));
}

void useConfiguredLanguage() { _->setLanguage(gConfig->getLanguage()); }
