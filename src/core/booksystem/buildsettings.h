#pragma once

#include <string>
#include <vector>

/// What is fixed when the app is built. The defaults are for a setting that a build leaves out.
struct BuildSettings {
  /// The store and ad platform served: "OEM", "android", "apple", "amazon" or "amazonunderground".
  std::string platform = "Android";
  std::vector<std::string> availableLanguages{"de", "en", "es", "la", "fr", "it", "ru"};
  bool debugMode = false;
  bool editingMode = false;
  bool analyticsEnabled = false;
  bool cameraEnabled = false;
  bool disableAds = false;

  std::string bundleId;
  std::string iosAppId;
  std::string iosDeveloperId;
  std::string developerName;
  std::string marketingUrl;
  /// The maker's file host, ending in "/".
  std::string crossSellingUrl;
  std::string versionUrl;
  /// The ad server, and its application keys for Android and iOS devices.
  std::string adServer;
  std::string androidAdKey;
  std::string iosAdKey;
  std::string analyticsUrl;
  std::string analyticsTestingId;
  /// Empty: hits go to the testing property.
  std::string analyticsProductionId;
  std::string webSite;
  std::string supportAddress;
  /// Developers' devices, by id. The first starts in the town and traces; the second never edits.
  std::string debugDevice;
  std::string playerDevice;
};
