#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "util/analyticsmanager.h"
#include "util/xmlnode.h"

/// The two sets of more-apps widgets: the live one, on the maker's shared lists, and the one of
/// the marketing folder, on lists for each platform.
enum class MoreAppsKind { Live, Marketing };

/// One app of a popup's list, as the popup shows it.
struct MoreApp {
  std::string id;
  std::shared_ptr<XmlNode> title;
  std::string icon;
  /// What a tap opens.
  std::optional<std::string> link;
};

/// What differs between the two sets. Each reads the same kinds of list and draws the same
/// button and popup.
struct MoreAppsSet {
  MoreAppsKind kind;
  /// The button's list of icons, and the popup's list of apps.
  std::string buttonList;
  std::string popupList;
  /// The scene name of its popup.
  const char* popup;
  /// Where the button stands unless it is told: its centre from the screen's edges.
  bool fromRight;
  float inset;
  /// Whether the popup keeps its list for the rest of the run once it was read.
  bool keepsList;
  /// Whether an entry stands by the count of entries built, rather than by its place in the list.
  bool placesByCount;
  /// The app as an entry, or none to leave it out.
  std::optional<MoreApp> (*readApp)(const XmlNode& app);
  /// The report of a tap on the button.
  const char* buttonTap;
  /// How the reports of a tap on the button, of an opened popup and of a tap on an app are sent.
  void (*report)(const std::string& event, const std::string& field, const std::string& value);
};

/// The set for this build, as the build settings and the platform make it.
MoreAppsSet moreAppsSet(MoreAppsKind kind);

/// The live popup's list, once it was read in this run.
extern std::shared_ptr<XmlNode> gMoreAppsXML;
