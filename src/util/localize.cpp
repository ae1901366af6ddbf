/*
 * Loads translations from an XML file and looks texts up by their original wording. Localize::init
 * fills pStrings, which maps each original to its texts by language, and t reads it;
 * getTranslationFromXML works on a given node instead. Both rely on firstOf to try languages in
 * order.
 */
#include "util/localize.h"

#include "platform/widgets/alert.h"
#include "util/xmlparser.h"

Localize* _ = nullptr;

namespace {

using Texts = std::map<std::string, std::string>;

// If a language comes twice, the last text wins. A node without lang is filed under "", which
// firstOf skips.
Texts byLanguage(const std::vector<XmlNode*>& translations) {
  Texts texts;
  for (const XmlNode* node : translations)
    texts[node->attribute("lang", "")] = node->value().value_or("");
  return texts;
}

std::optional<std::string> firstOf(const Texts& texts,
                                   std::initializer_list<std::string> languages) {
  for (const std::string& language : languages) {
    if (!language.empty() && texts.contains(language)) return texts.at(language);
  }
  return std::nullopt;
}

}  // namespace

void Localize::init() {
  // Done before the file is loaded, so it holds even when loading fails.
  if (pCurrentLanguage == "ca") pCurrentLanguage = "es";
  const auto strings = XmlParser::loadElement(pFile, "strings");
  if (!strings) return;
  for (const XmlNode* string : strings->children("string")) {
    const auto original = string->childValue("original");
    if (!original) continue;
    Texts texts = byLanguage(string->listed("translations", "translation"));
    // Since emplace keeps what is there, a translation listed for the original language wins over
    // the original text. In the same way, the first of two entries with the same original stays.
    texts.emplace(strings->attribute("originallanguage", "en"), *original);
    pStrings.emplace(*original, std::move(texts));
  }
}

std::string Localize::t(const std::string& key, const std::string& language) const {
  const auto entry = pStrings.find(key);
  if (entry == pStrings.end()) return key;
  // An empty language means the current one; the default language comes next, then the key itself.
  return firstOf(entry->second, {language.empty() ? pCurrentLanguage : language, pDefaultLanguage})
      .value_or(key);
}

std::optional<std::string> Localize::getTranslationFromXML(const XmlNode& node,
                                                           const std::string& language) const {
  const auto translations = node.children("translation");
  if (translations.empty()) return std::nullopt;
  // A single translation is used whatever its language.
  if (translations.size() == 1) return translations.front()->value().value_or("");
  return firstOf(byLanguage(translations), {language, pCurrentLanguage, "en"}).value_or("");
}

void showWarning(const std::string& message) {
  showAlert({.title = _->t("Warning"), .message = _->t(message)});
}
