#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/time/scope.h"

/// The fields that come with an event, by name. Numbers are written as text.
using AnalyticsParams = std::map<std::string, std::string>;

/// One report to the analytics service.
struct AnalyticsHit {
  enum class Type { Event, Timing, ScreenView };

  Type type = Type::Event;
  /// Of an event or a timing.
  std::string category;
  /// Of an event.
  std::string action;
  std::optional<std::string> label;
  std::optional<double> value;
  /// Of a timing.
  Milliseconds duration = 0;
  /// Of a screen view: the scene's name.
  std::string screen;

  bool operator==(const AnalyticsHit&) const = default;
};

struct AnalyticsClientSettings {
  /// Whether hits go to the production property rather than the testing one.
  bool live = false;
  std::string testingId;
  std::string productionId;
  /// Marks the hits of a development machine.
  bool debug = false;
};

/// Where the hits go. It sends nothing until it is started.
class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;

  virtual void start(const AnalyticsClientSettings& settings) = 0;
  /// Reports a screen view whenever a scene of one of these names is entered.
  virtual void trackScenes(std::vector<std::string> names) = 0;
  virtual void send(const AnalyticsHit& hit) = 0;
};

/// Posts every hit as a small JSON record to an address, and forgets it: a hit that cannot be
/// delivered is lost.
class HttpAnalyticsClient final : public AnalyticsClient {
 public:
  explicit HttpAnalyticsClient(std::string url) : pUrl(std::move(url)) {}

  void start(const AnalyticsClientSettings& settings) override;
  void trackScenes(std::vector<std::string> names) override;
  void send(const AnalyticsHit& hit) override;

  /// Whether a scene's name is one of those tracked: its last part is the name, or the end of it
  /// ("scenes.activities" is the book menu, "bookactivities").
  static bool isTracked(const std::string& scene, const std::vector<std::string>& names);

 private:
  std::string pUrl;
  std::optional<AnalyticsClientSettings> pSettings;
  std::vector<std::string> pTracked;
  Scope pScope;
};

struct AnalyticsOptions {
  /// The build setting; when off, nothing is ever sent and the client is never started.
  bool enabled = false;
  std::optional<std::string> gaTestingId;
  std::optional<std::string> gaProductionId;
  bool sceneTrackingEnabled = false;
  std::vector<std::string> scenesToTrack;
  /// Whether this is a developer's run, whose hits the service keeps apart: a build made to develop
  /// on, on the desktop. The desktop stands in for a phone in every build, so that alone says
  /// nothing.
  bool developing = false;
  /// The book and the scene being played, as in "maths-gamescene3".
  std::function<std::string()> playingLabel;
};

/// Turns the app's own event names into hits: only the names that it maps are sent. It also has
/// the client report screen views, and times a stay in a book scene.
class AnalyticsManager final {
 public:
  AnalyticsManager(AnalyticsOptions options, std::unique_ptr<AnalyticsClient> client);

  /// False when analytics is off.
  bool logEvent(const std::string& name, const AnalyticsParams& parameters = {});
  bool enterBookScene(const std::string& sceneId);
  /// Sends the time spent in that scene, unless it was another or the stay was too long to be
  /// play. Ends the timing either way.
  bool exitBookScene(const std::string& sceneId);

  const bool pEnabled;
  std::optional<std::string> pCurrentScene;
  /// In whole seconds of the app's clock.
  std::optional<long> pStartTime;

 private:
  AnalyticsOptions pOptions;
  std::unique_ptr<AnalyticsClient> pClient;
};

extern AnalyticsManager* gAnalytics;
