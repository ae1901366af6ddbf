#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/path.h"
#include "platform/time/scope.h"

inline constexpr int kHttpOk = 200;

struct HttpRequest {
  std::string url;
  std::string method = "GET";
  std::map<std::string, std::string> headers;
  std::string body;
  /// The longest that the server may stay silent, in real time.
  Milliseconds timeout = 30'000;
  /// The longest that the whole exchange may take, in real time, so that a server which trickles
  /// out an answer that never ends is given up too. None lets it run as long as it keeps talking.
  std::optional<Milliseconds> deadline;
  /// A longer answer is a failure. A request holds all of it in memory; a download holds none.
  std::size_t maxBytes = 256 << 20;
};

struct HttpReply {
  /// Whether the whole answer came, with status 200.
  bool ok() const { return !error && status == kHttpOk; }

  /// Why no whole answer came. An answer with an error status is still an answer.
  std::optional<std::string> error;
  int status = 0;
  std::string body;
};

struct DownloadReport {
  enum class Phase { Began, Progress, Ended };
  enum class Failure {
    /// No whole answer came.
    Connection,
    /// The status was not 200.
    Status,
    /// The file could not be written.
    Storage,
  };

  /// Whether the file now holds the download.
  bool saved() const { return phase == Phase::Ended && !failure; }

  Phase phase;
  std::optional<Failure> failure;
  int status = 0;
  std::int64_t bytesTransferred = 0;
  /// 0 when the server does not say.
  std::int64_t bytesEstimated = 0;
};

/// HTTP in the background. Only "http" and "https" addresses are followed, redirects included.
/// Every outcome, even that of a senseless request, is reported in a later step, and failures are
/// traced. A cancelled transfer reports nothing more.
class Network final {
 public:
  using ReplyListener = std::function<void(const HttpReply&)>;
  using DownloadListener = std::function<void(const DownloadReport&)>;

  Network();
  ~Network();

  Ticket request(HttpRequest request, Scope& scope, ReplyListener listener);

  /// Replaces the file whole, or leaves it alone. `Began` and `Progress` are reported once the
  /// server has answered with status 200; `Ended` always is, and last.
  Ticket download(HttpRequest request, Path file, Scope& scope, DownloadListener listener);

  void step();

  /// How many transfers were ever started, and how many are still under way.
  int started() const { return pStarted; }
  bool idle() const;

 private:
  class Client;
  class Transfer;
  class Request;
  class Download;

  Client& client();

  /// Made for the first transfer, so that a run without any pays nothing.
  std::unique_ptr<Client> pClient;
  std::vector<std::shared_ptr<Transfer>> pTransfers;
  int pStarted = 0;
};

extern Network* gNetwork;
