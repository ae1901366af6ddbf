/*
 * Turns app events, scene entries and stays in book scenes into hits, and posts them as JSON.
 * AnalyticsManager decides what becomes a hit and hands it to its AnalyticsClient;
 * HttpAnalyticsClient builds the record and makes the request. The client has to be started first,
 * since its send drops hits while it has no settings. The clock, scene manager, device and network
 * are reached through globals, which must be set before they are used here.
 */
#include "util/analyticsmanager.h"

#include <nlohmann/json.hpp>

#include <charconv>

#include "platform/scene/scenemanager.h"
#include "platform/system/device.h"
#include "platform/system/network.h"
#include "platform/system/trace.h"

AnalyticsManager* gAnalytics = nullptr;

namespace {

/// A longer stay is someone who left the device lying.
constexpr long kLongestPlay = 600;
/// The service answers with a word or nothing.
constexpr std::size_t kMostReplyBytes = 4 << 10;
constexpr Milliseconds kLongestHit = 20'000;

using Type = AnalyticsHit::Type;

/// How a name becomes an event hit: the label and the value come from these parameters, or are
/// the fixed label.
struct Mapping {
  const char* name;
  const char* category;
  const char* action;
  // Null here or in valueField means that the event has no such parameter. A fixedLabel takes
  // precedence over labelField.
  const char* labelField;
  const char* valueField;
  const char* fixedLabel;
};

// A name that is not listed here is accepted by logEvent but sends nothing. The two share events
// have the same category and action, so only the fixed label tells them apart.
constexpr Mapping kMappings[] = {
    {"start_activity", "Games", "start_activity", "sceneName", "level", nullptr},
    {"end_activity", "Games", "end_activity", "scene", "level", nullptr},
    {"click_more_apps_button", "Marketing", "click_more_apps_button", "from", nullptr, nullptr},
    {"click_moreapps_popup", "Marketing", "click_moreapps_popup", "banner", nullptr, nullptr},
    {"click_single_banner", "Marketing", "click_single_banner", "banner_id", nullptr, nullptr},
    {"share_paint", "Share", "share", nullptr, nullptr, "paint"},
    {"share_puzzle", "Share", "share", nullptr, nullptr, "puzzle"},
};

// A null name gives none, just as a missing parameter does, so callers can pass a Mapping's fields
// unchecked.
std::optional<std::string> field(const AnalyticsParams& parameters, const char* name) {
  if (!name) return std::nullopt;
  const auto found = parameters.find(name);
  return found == parameters.end() ? std::nullopt : std::optional(found->second);
}

// The whole text has to be a number: "3" gives 3, while "3a", " 3" and empty text give none, and
// the hit then goes out without a value.
std::optional<double> number(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
  return value;
}

// The clock runs in milliseconds and the fraction is dropped, so 1999 gives 1.
long nowInSeconds() { return static_cast<long>(gClock->now() / 1000); }

std::string typeName(Type type) {
  switch (type) {
    case Type::Event: return "event";
    case Type::Timing: return "timing";
    case Type::ScreenView: return "screenview";
  }
  return "event";
}

}  // namespace

void HttpAnalyticsClient::start(const AnalyticsClientSettings& settings) { pSettings = settings; }

bool HttpAnalyticsClient::isTracked(const std::string& scene,
                                    const std::vector<std::string>& names) {
  // Without a dot, rfind gives npos, and adding one wraps to 0, so the whole name is kept. The
  // check for an empty part is needed because every string ends with the empty one, and a scene
  // name ending in a dot would match any tracked name.
  const std::string last = scene.substr(scene.rfind('.') + 1);
  return !last.empty() &&
         std::ranges::any_of(names, [&](const std::string& name) { return name.ends_with(last); });
}

void HttpAnalyticsClient::trackScenes(std::vector<std::string> names) {
  pTracked = std::move(names);
  // The handler reads pTracked when a scene is entered, so the names are stored before listening
  // starts. Screen views go through send like other hits and are dropped too if the client was not
  // started.
  pScope.listen(gScenes->entered(), [this](const std::string& scene) {
    if (isTracked(scene, pTracked)) send({.type = Type::ScreenView, .screen = scene});
  });
}

void HttpAnalyticsClient::send(const AnalyticsHit& hit) {
  if (!pSettings) return;
  // The fields depend on the type: a screen view adds its screen, an event its category and
  // action, a timing its category and its time in milliseconds. A label or value is added only
  // when the hit has one.
  nlohmann::json record = {
      {"tid", pSettings->live ? pSettings->productionId : pSettings->testingId},
      {"client", gDevice->info.id},
      {"type", typeName(hit.type)},
  };
  if (pSettings->debug) record["debug"] = true;
  if (hit.type == Type::ScreenView) record["screen"] = hit.screen;
  if (hit.type != Type::ScreenView) record["category"] = hit.category;
  if (hit.type == Type::Event) record["action"] = hit.action;
  if (hit.label) record["label"] = *hit.label;
  if (hit.value) record["value"] = *hit.value;
  if (hit.type == Type::Timing) record["time"] = hit.duration;
  // With the replace handler, invalid UTF-8 in a label or name becomes a replacement character; by
  // default dump would throw on it.
  HttpRequest request{.url = pUrl,
                      .method = "POST",
                      .headers = {{"Content-Type", "application/json"}},
                      .body = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                      .deadline = kLongestHit,
                      .maxBytes = kMostReplyBytes};
  gNetwork->request(std::move(request), pScope, {});
}

AnalyticsManager::AnalyticsManager(AnalyticsOptions options,
                                   std::unique_ptr<AnalyticsClient> client)
    : pEnabled(options.enabled), pOptions(std::move(options)), pClient(std::move(client)) {
  // The testing id is required even when there is a production id. Without it the client is not
  // started, yet pEnabled stays as it was, so the methods still return true.
  if (!pEnabled || !pOptions.gaTestingId || !pClient) return;
  // Having a production id is what makes the hits live.
  pClient->start({.live = pOptions.gaProductionId.has_value(),
                  .testingId = *pOptions.gaTestingId,
                  .productionId = pOptions.gaProductionId.value_or(""),
                  .debug = pOptions.developing});
  if (pOptions.sceneTrackingEnabled) pClient->trackScenes(pOptions.scenesToTrack);
}

// True means that analytics is on, not that a hit went out. For example, "start_activity" with
// sceneName "puzzle" and level "3" becomes a Games hit labelled "puzzle" with the value 3.
bool AnalyticsManager::logEvent(const std::string& name, const AnalyticsParams& parameters) {
  if (!pEnabled) return false;
  const auto mapping = std::ranges::find(kMappings, name, &Mapping::name);
  if (mapping == std::end(kMappings)) return true;
  AnalyticsHit hit{.category = mapping->category, .action = mapping->action};
  hit.label = mapping->fixedLabel ? std::optional<std::string>(mapping->fixedLabel)
                                  : field(parameters, mapping->labelField);
  hit.value = number(field(parameters, mapping->valueField));
  if (pClient) pClient->send(hit);
  return true;
}

// Replaces a stay that was not ended, whose time is then never sent.
bool AnalyticsManager::enterBookScene(const std::string& sceneId) {
  if (!pEnabled) return false;
  pCurrentScene = sceneId;
  pStartTime = nowInSeconds();
  return true;
}

bool AnalyticsManager::exitBookScene(const std::string& sceneId) {
  if (!pEnabled) return false;
  if (pCurrentScene == sceneId && pStartTime) {
    const long stay = nowInSeconds() - *pStartTime;
    // A stay of 599 seconds is sent as 599000 milliseconds; one of 600 is dropped.
    if (stay < kLongestPlay && pClient) {
      pClient->send({.type = Type::Timing,
                     .category = "Playing Time",
                     .label = pOptions.playingLabel ? pOptions.playingLabel() : "",
                     .duration = static_cast<Milliseconds>(stay) * 1000});
    }
  }
  pCurrentScene.reset();
  pStartTime.reset();
  return true;
}
