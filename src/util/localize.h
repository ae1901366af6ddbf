#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/system/path.h"

class XmlNode;

/// Translates the app's fixed texts, and picks among an element's `<translation>` children.
/// Wherever a language is left out, the current one is meant.
class Localize {
 public:
  explicit Localize(std::string language) : pCurrentLanguage(std::move(language)) {}

  const std::string& language() const { return pCurrentLanguage; }
  void setLanguage(std::string code) { pCurrentLanguage = std::move(code); }
  void setDefaultLanguage(std::string code) { pDefaultLanguage = std::move(code); }
  void setPath(Path file) { pFile = std::move(file); }

  /// Reads the translations file. Without it, every text stays as its key.
  void init();

  /// The text in that language, else in the default language, else the key itself.
  std::string t(const std::string& key, const std::string& language = {}) const;

  /// None for an element without translations. A lone one serves every language; of several, the
  /// one in that language, else the current one, else the English one, else the empty text.
  std::optional<std::string> getTranslationFromXML(const XmlNode& node,
                                                   const std::string& language = {}) const;

 private:
  /// Texts by language.
  using Translations = std::map<std::string, std::string>;

  std::string pDefaultLanguage = "en";
  std::string pCurrentLanguage;
  Path pFile = "strings.lan";
  std::map<std::string, Translations> pStrings;
};

extern Localize* _;

/// An alert with the title "Warning", as the app tells of a facility that fails or is missing. The
/// message is a key of the localizer.
void showWarning(const std::string& message);
