/*
 * Keeps one downloaded card ready for each kind of ad and reports every step to a single listener.
 * `start` fetches a list for each kind, the list leads to a picture download, and `onCardLoaded`
 * then marks the kind as ready. `show` uses that card up, and its closing starts the next fetch.
 * Replies arrive later, so they find their entry in `pAds` again by kind instead of holding on to
 * it.
 */
#include "core/ads/adnetwork.h"

#include "core/ads/adcard.h"
#include "core/libs/crossselling/remotelist.h"
#include "core/scenenames.h"
#include "platform/system/network.h"
#include "platform/system/trace.h"

void HttpAdNetwork::start(Listener listener, const std::string& key, bool testMode,
                          const std::vector<std::string>& kinds) {
  pListener = std::move(listener);
  pKey = key;
  pTestMode = testMode;
  pAds.clear();
  for (const std::string& kind : kinds) {
    pAds.push_back({kind});
    fetch(kind);
  }
}

bool HttpAdNetwork::isLoaded(const std::string& kind) const {
  return std::ranges::any_of(pAds, [&](const Ad& ad) { return ad.kind == kind && ad.loaded; });
}

void HttpAdNetwork::show(const std::string& kind, const std::string& placement) {
  const auto ad = std::ranges::find(pAds, kind, &Ad::kind);
  if (ad == pAds.end() || !ad->loaded) return tell("failed", kind);
  // Cleared before the card opens, so `isLoaded` denies this kind until another download has been
  // saved.
  ad->loaded = false;
  trace("Showing an ad at {}", placement);
  const auto onEvent = [this, kind](const std::string& phase) {
    tell(phase, kind);
    // The next card waits for the closing because it is saved under the same file name as the one
    // on show.
    if (phase == "closed") fetch(kind);
  };
  gScenes->showOverlay(scenes::kAdCard, kSceneFade,
                       AdCardParams{cardFile(kind), ad->link, onEvent});
  tell("displayed", kind);
}

void HttpAdNetwork::fetch(const std::string& kind) {
  const std::string url =
      fmt::format("{}{}.xml?key={}{}", pServer, kind, pKey, pTestMode ? "&test=1" : "");
  gNetwork->request(listRequest(url), pScope, [this, kind](const HttpReply& reply) {
    const auto ad = readList(reply, "ad");
    // "init" goes out once, with the first readable list of whichever kind. It comes before the
    // card is checked, so a list without a usable card tells "init" and then "failed".
    if (ad && !std::exchange(pStarted, true)) tell("init", kind);
    const auto card = ad ? ad->childValue("card") : std::nullopt;
    if (!card || !isFetchable(*card)) return tell("failed", kind);
    const auto entry = std::ranges::find(pAds, kind, &Ad::kind);
    if (entry != pAds.end()) entry->link = ad->childValue("link");
    gNetwork->download(pictureRequest(*card), cardFile(kind), pScope,
                       [this, kind](const DownloadReport& report) {
                         if (report.phase == DownloadReport::Phase::Ended)
                           onCardLoaded(kind, report.saved());
                       });
  });
}

void HttpAdNetwork::onCardLoaded(const std::string& kind, bool saved) {
  const auto ad = std::ranges::find(pAds, kind, &Ad::kind);
  if (ad == pAds.end()) return;
  ad->loaded = saved;
  tell(saved ? "loaded" : "failed", kind);
}

void HttpAdNetwork::tell(const std::string& phase, const std::string& kind) const {
  if (pListener) pListener({phase, kind});
}

Path HttpAdNetwork::cardFile(const std::string& kind) { return inTemporary("ad-" + kind + ".jpg"); }
