#pragma once

#include <string>
#include <vector>

#include "core/booksystem/buildsettings.h"
#include "platform/system/files.h"

/// How a scrolling text is read: aloud, by the child alone, or aloud and on to the next scene.
enum class TaleMode { ReadAloud, ReadByMyself, Autoplay };

/// The build settings, and the user's options, which are saved at once on every change.
class Config {
 public:
  explicit Config(const BuildSettings& settings);

  /// Reads the options file. At the first start, picks the language from the device and writes it.
  void init();
  Outcome save() const;
  void setFileName(std::string name) { pFileName = std::move(name); }

  /// Of the interface's texts and spoken lines.
  const std::string& getLanguage() const { return pLanguage; }
  void setLanguage(const std::string& code) { change(pLanguage, code); }
  const std::string& getTextLanguage() const { return pTextLanguage; }
  void setTextLanguage(const std::string& code) { change(pTextLanguage, code); }
  /// Of the books' spoken lines.
  const std::string& getVoiceLanguage() const { return pVoiceLanguage; }
  void setVoiceLanguage(const std::string& code) { change(pVoiceLanguage, code); }

  bool getMusicOn() const { return pMusicOn; }
  void setMusicOn(bool on) { change(pMusicOn, on); }
  bool getVoiceOn() const { return pVoiceOn; }
  void setVoiceOn(bool on) { change(pVoiceOn, on); }
  bool getTextOn() const { return pTextOn; }
  void setTextOn(bool on) { change(pTextOn, on); }

  const std::vector<std::string>& getAvailableLanguages() const {
    return pSettings.availableLanguages;
  }
  const BuildSettings& settings() const { return pSettings; }

  std::string pPlatform;
  bool pDebugMode;
  bool pEditingMode;
  bool pAnalyticsEnabled;
  bool pCameraEnabled;
  bool pDisableAds;
  /// Not saved, and no screen changes it.
  TaleMode pTaleMode = TaleMode::ReadAloud;

 private:
  template <class T>
  void change(T& option, const T& value) {
    option = value;
    save();
  }

  std::string languageOfDevice() const;

  BuildSettings pSettings;
  std::string pFileName = "options.cfg";
  std::string pLanguage;
  std::string pTextLanguage;
  std::string pVoiceLanguage;
  bool pMusicOn = true;
  bool pVoiceOn = true;
  bool pTextOn = true;
};

extern Config* gConfig;

/// Sets the localizer to the user's language, as a screen does when it is created.
void useConfiguredLanguage();
