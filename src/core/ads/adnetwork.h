#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/path.h"
#include "platform/time/scope.h"

/// What an advertising network tells its listener: a phase ("init", "loaded", "displayed",
/// "clicked", "closed", "failed") and the kind of ad it concerns.
struct AdEvent {
  std::string phase;
  std::string kind;
};

/// An advertising network: it loads ads by itself once started, says whether one is ready, and
/// shows it.
class AdNetwork {
 public:
  using Listener = std::function<void(const AdEvent&)>;

  virtual ~AdNetwork() = default;

  virtual void start(Listener listener, const std::string& key, bool testMode,
                     const std::vector<std::string>& kinds) = 0;
  virtual bool isLoaded(const std::string& kind) const = 0;
  virtual void show(const std::string& kind, const std::string& placement) = 0;
};

/// The network of our own ad server. For each supported kind it fetches "<kind>.xml" from the
/// server with the application key, an `<ad>` with the address of a card picture in `card` and the
/// page that a tap on it opens in `link`, downloads the card, and shows it as a full-screen card
/// that the child closes. After each closed card it fetches the next.
class HttpAdNetwork final : public AdNetwork {
 public:
  /// The server's address ends in "/".
  explicit HttpAdNetwork(std::string server) : pServer(std::move(server)) {}

  void start(Listener listener, const std::string& key, bool testMode,
             const std::vector<std::string>& kinds) override;
  bool isLoaded(const std::string& kind) const override;
  void show(const std::string& kind, const std::string& placement) override;

 private:
  struct Ad {
    std::string kind;
    std::optional<std::string> link;
    bool loaded = false;
  };

  void fetch(const std::string& kind);
  void onCardLoaded(const std::string& kind, bool saved);
  void tell(const std::string& phase, const std::string& kind) const;
  static Path cardFile(const std::string& kind);

  std::string pServer;
  std::string pKey;
  bool pTestMode = false;
  bool pStarted = false;
  Listener pListener;
  std::vector<Ad> pAds;
  Scope pScope;
};
