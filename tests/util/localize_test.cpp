/*
 * Checks which text Localize picks when the wanted language is missing, both from a loaded strings
 * file and from the translations inside one element.
 */
#include "util/localize.h"

#include "support/test.h"
#include "util/xmlparser.h"

namespace {

using Translations = PlatformTest;

TEST_F(Translations, FallBackToEnglishAndThenToTheKey) {
  // German is given twice for Hola, and the later Hallo wins. Hola itself has two entries, and the
  // French of the second is not merged into the first, so fr gets the English Hello and not Salut.
  addResource("strings.lan", R"(<strings originallanguage="es">
    <string><original>Hola</original><translations>
      <translation lang="de">Tag</translation><translation lang="de">Hallo</translation>
      <translation lang="en">Hello</translation></translations></string>
    <string><original>Hola</original><translations>
      <translation lang="fr">Salut</translation></translations></string>
    <string><original>Gato</original><translations>
      <translation lang="de">Katze</translation></translations></string>
    <string/></strings>)");
  Localize texts("ca");
  texts.init();
  // For ca the key itself comes back, although an English text exists.
  EXPECT_EQ(texts.t("Hola"), "Hola");
  EXPECT_EQ(texts.t("Hola", "de"), "Hallo");
  texts.setLanguage("fr");
  EXPECT_EQ(texts.t("Hola"), "Hello");
  EXPECT_EQ(texts.t("Gato"), "Gato");
  EXPECT_EQ(texts.t("Perro"), "Perro");
}

TEST_F(Translations, ABrokenFileLeavesTheKeys) {
  addResource("strings.lan", "<strings><string>");
  Localize texts("de");
  texts.init();
  expectBadResource("strings.lan");
  EXPECT_EQ(texts.t("Play"), "Play");
}

TEST_F(Translations, AnElementGivesTheBestThatItHas) {
  // Each translation has its own language as its text, so the result tells which one was picked.
  const auto pick = [](const std::vector<std::string>& languages, const std::string& asked = {}) {
    const auto node = XmlNode::newNode("text");
    for (const std::string& language : languages) {
      XmlNode& translation = node->addChild(XmlNode::newNode("translation"));
      translation.addProperty("lang", language);
      translation.setValue(language);
    }
    return Localize("de").getTranslationFromXML(*node, asked);
  };
  EXPECT_EQ(pick({}), std::nullopt);
  EXPECT_EQ(pick({"fr"}), "fr");
  EXPECT_EQ(pick({"en", "de", "it"}, "it"), "it");
  EXPECT_EQ(pick({"en", "de"}, "it"), "de");
  EXPECT_EQ(pick({"fr", "en"}), "en");
  // Several translations without a match give an empty text; nullopt means that there are none. A
  // single one is taken whatever its language, as with fr above.
  EXPECT_EQ(pick({"fr", "it"}), "");
}

}  // namespace
