/*
 * Checks how the languages and switches of the player are first chosen, saved and read back from
 * the options file. Without a file the device decides the language; with one the saved values win.
 * The tests set the device, write or remove the file, start again and compare the values or the
 * exact text.
 */
#include "core/booksystem/config.h"

#include "support/test.h"
#include "util/localize.h"

namespace {

using Options = PlatformTest;

const Path kFile = inDocuments("options.cfg");

TEST_F(Options, TheFirstLanguageComesFromTheDevice) {
  const std::vector<std::string> all = thisBuild().availableLanguages;
  const struct {
    const char* language;
    const char* country;
    std::vector<std::string> offered;
    const char* chosen;
    const char* platform = "Linux";
  } cases[] = {
      {"es", "MX", all, "la"},          {"es", "ES", all, "es"},
      {"es", "MX", {"en", "es"}, "es"}, {"ca", "AD", all, "es"},
      {"ja", "JP", all, "en"},          {"en", "GB", all, "en"},
      {"fr", "GB", {"fr", "uk"}, "uk"}, {"de", "DE", all, "it", "iPhone OS"},
  };
  for (const auto& [language, country, offered, chosen, platform] : cases) {
    options.device = {.platformName = platform,
                      .interfaceLanguage = "it",
                      .localeLanguage = language,
                      .localeCountry = country};
    reboot();
    // A file from the case before would settle the language, so it has to go before init(), which
    // then writes a new one.
    gFiles->remove(kFile);
    Config config({.availableLanguages = offered});
    config.init();
    EXPECT_THAT(
        (std::vector{config.getLanguage(), config.getTextLanguage(), config.getVoiceLanguage()}),
        testing::Each(chosen))
        << language << "_" << country;
    EXPECT_TRUE(gFiles->exists(kFile));
  }
}

TEST_F(Options, AreSavedInTheirExactFormAndOutliveTheDevicesLanguage) {
  launch();
  gConfig->setLanguage("ru");
  gConfig->setTextLanguage("de");
  gConfig->setVoiceLanguage("fr");
  gConfig->setMusicOn(false);
  gConfig->setTextOn(false);
  const std::string saved =
      "<?xml version=\"1.0\"?>\n<config>\n  <language>ru</language>\n"
      "  <textlanguage>de</textlanguage>\n  <voicelanguage>fr</voicelanguage>\n"
      "  <music>false</music>\n  <voice>true</voice>\n  <text>false</text>\n</config>";
  EXPECT_EQ(gFiles->read(kFile), saved);

  options.settings.availableLanguages = {"en", "it"};
  options.device.localeLanguage = "it";
  launch();
  // ru is no longer offered and the device now speaks it, yet the saved choice stands.
  EXPECT_EQ(_->language(), "ru");
  // With the file gone, the same text can come only from the values that the launch read into
  // memory.
  ASSERT_TRUE(gFiles->remove(kFile));
  ASSERT_TRUE(gConfig->save());
  EXPECT_EQ(gFiles->read(kFile), saved);
}

TEST_F(Options, OddValuesCountAsAbsentAndOnlyTrueIsOn) {
  options.device.localeLanguage = "it";
  // A path, an empty element and an overlong word are no languages, so the device's it is used.
  // True and 1 are not the word true and count as off, while the missing text element leaves its
  // switch on.
  ASSERT_TRUE(gFiles->write(kFile,
                            "<config><language>../en</language><textlanguage/>"
                            "<voicelanguage>averyverylongword</voicelanguage>"
                            "<music>True</music><voice>1</voice></config>"));
  launch();
  EXPECT_EQ(gConfig->getLanguage(), "it");
  EXPECT_EQ(gConfig->getTextLanguage(), "it");
  EXPECT_EQ(gConfig->getVoiceLanguage(), "it");
  EXPECT_FALSE(gConfig->getMusicOn());
  EXPECT_FALSE(gConfig->getVoiceOn());
  EXPECT_TRUE(gConfig->getTextOn());
  for (const char* odd : {"<language>", "<textlanguage>", "<voicelanguage>", "<music>", "<voice>"})
    expectBadResource(std::string("options.cfg: ") + odd);
}

}  // namespace
