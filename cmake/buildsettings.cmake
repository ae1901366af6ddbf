# The build settings. Change one with, for example:  cmake --preset release -DPOMPOM_EDITING=ON
# They end in the BuildSettings record that src/thisbuild.cpp fills.

set(POMPOM_PLATFORM "OEM" CACHE STRING "OEM, android, apple, amazon or amazonunderground")
set(POMPOM_LANGUAGES "de;en;es;la;fr;it;pt;ru" CACHE STRING "The languages on offer")
option(POMPOM_DEBUG "Print trace lines" OFF)
option(POMPOM_EDITING "Open book scenes in the editor" OFF)
option(POMPOM_ANALYTICS "Report to the analytics service" OFF)
option(POMPOM_CAMERA "Offer photo avatars and photo puzzles" OFF)
option(POMPOM_DISABLE_ADS "Never show an advertisement" ON)

set(POMPOM_BUNDLE_ID "org.example.pompom" CACHE STRING "The app's package identifier")
set(POMPOM_IOS_APP_ID "" CACHE STRING "The app's numeric App Store id")
set(POMPOM_IOS_DEVELOPER_ID "" CACHE STRING "The maker's numeric App Store id")
set(POMPOM_DEVELOPER_NAME "Moonbrook" CACHE STRING "The maker's name in Google Play")
set(POMPOM_MARKETING_URL "https://files.example.org/marketing/" CACHE STRING
  "The folder of the marketing lists and banners, ending in a slash")
set(POMPOM_CROSS_SELLING_URL "https://files.example.org/" CACHE STRING
  "The maker's file host, whose shared folder holds the lists of its apps; ends in a slash")
set(POMPOM_VERSION_URL "https://files.example.org/versions/" CACHE STRING
  "The folder of the version files, ending in a slash")
set(POMPOM_AD_SERVER "https://ads.example.org/" CACHE STRING
  "The ad server, ending in a slash")
set(POMPOM_AD_ANDROID_KEY "0f3a9c2e7b41d8856e0c93a17f2b4d6e9a1c05b87e3f6d24" CACHE STRING
  "The ad server's application key for Android devices: 48 hexadecimal digits")
set(POMPOM_AD_IOS_KEY "6b1e04d9a7c35f28e90b4c17d3a86f52b0e9c41a7d2f8e36" CACHE STRING
  "The ad server's application key for iOS devices: 48 hexadecimal digits")
set(POMPOM_ANALYTICS_URL "https://analytics.example.org/collect" CACHE STRING
  "Where analytics hits are posted")
set(POMPOM_ANALYTICS_TESTING_ID "pompom-testing" CACHE STRING "The analytics property for testing")
set(POMPOM_ANALYTICS_PRODUCTION_ID "" CACHE STRING
  "The analytics property of the released app; with none, hits go to the testing one")
set(POMPOM_WEB_SITE "https://www.example.org" CACHE STRING "The maker's web site")
set(POMPOM_SUPPORT_ADDRESS "support@example.org" CACHE STRING "Where support mail goes")
set(POMPOM_DEBUG_DEVICE "" CACHE STRING "The id of a device that starts in the town, tracing")
set(POMPOM_PLAYER_DEVICE "" CACHE STRING "The id of a device on which the editor stays off")

list(JOIN POMPOM_LANGUAGES "\", \"" quoted_languages)
configure_file(cmake/buildoptions.h.in generated/buildoptions.h)
