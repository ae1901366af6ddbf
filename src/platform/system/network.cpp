#include "platform/system/network.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <utility>

#include "platform/system/files.h"
#include "platform/system/trace.h"

Network* gNetwork = nullptr;

namespace {

using RealClock = std::chrono::steady_clock;

constexpr long kMostRedirects = 10;
/// A step takes in about one buffer, so this sets the top speed: 15 MB a second.
constexpr long kBufferSize = 512 << 10;

/// A line break or the like would let a text add to the request, or cut it short.
bool isOneLine(std::string_view text) {
  return std::ranges::none_of(text, [](unsigned char c) { return c < ' ' && c != '\t'; });
}

bool isWord(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_';
  });
}

bool isWellFormed(const HttpRequest& request) {
  return isOneLine(request.url) && isWord(request.method) &&
         std::ranges::all_of(request.headers, [](const auto& header) {
           return isWord(header.first) && isOneLine(header.second);
         });
}

}  // namespace

class Network::Client final {
 public:
  Client() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
  }
  ~Client() {
    curl_multi_cleanup(multi);
    curl_global_cleanup();
  }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  CURLM* multi;
};

/// One exchange with a server. Listeners are called from `report` only, never from inside curl.
class Network::Transfer : public Job {
 public:
  Transfer(Client& client, HttpRequest request) : pClient(client), pRequest(std::move(request)) {
    if (!isWellFormed(pRequest)) {
      finish("malformed request");
      return;
    }
    setUpConnection();
    setUpMessage();
    if (curl_multi_add_handle(pClient.multi, pEasy) != CURLM_OK) finish("cannot start");
  }

  ~Transfer() override {
    curl_multi_remove_handle(pClient.multi, pEasy);
    curl_easy_cleanup(pEasy);
    curl_slist_free_all(pHeaders);
  }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  void finish(std::optional<std::string> error) {
    pFinished = true;
    pReply.status = status();
    pReply.error = std::move(error);
    curl_multi_remove_handle(pClient.multi, pEasy);
    if (!pReply.error) return;
    trace("Network error: {}", *pReply.error);
    // Part of an answer is no answer, and may be large.
    std::string().swap(pReply.body);
  }

  void watchForSilence() {
    if (pFinished) return;
    const curl_off_t traffic = info<curl_off_t>(CURLINFO_SIZE_UPLOAD_T) +
                               info<long>(CURLINFO_HEADER_SIZE) + curl_off_t(pReceived);
    if (std::exchange(pTraffic, traffic) != traffic) pLastHeard = RealClock::now();
    const std::chrono::duration<double, std::milli> silence = RealClock::now() - pLastHeard;
    const std::chrono::duration<double, std::milli> age = RealClock::now() - pStarted;
    if (silence.count() > pRequest.timeout) {
      finish("timed out");
    } else if (pRequest.deadline && age.count() > *pRequest.deadline) {
      finish("took too long");
    }
  }

  /// Tells the listener what is new. The last report ends the job.
  virtual void report() = 0;
  /// Whether dropping it now would have to wait.
  virtual bool busy() const { return false; }

 protected:
  template <class T>
  T info(CURLINFO what) const {
    T value{};
    curl_easy_getinfo(pEasy, what, &value);
    return value;
  }
  int status() const { return static_cast<int>(info<long>(CURLINFO_RESPONSE_CODE)); }

  /// Takes in a piece of the body; false ends the transfer.
  virtual bool keep(const char* bytes, std::size_t count) {
    pReply.body.append(bytes, count);
    return true;
  }

  HttpReply pReply;
  bool pFinished = false;
  /// The bytes of the body so far.
  std::size_t pReceived = 0;

 private:
  void setUpConnection() {
    curl_easy_setopt(pEasy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(pEasy, CURLOPT_URL, pRequest.url.c_str());
    curl_easy_setopt(pEasy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(pEasy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(pEasy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(pEasy, CURLOPT_MAXREDIRS, kMostRedirects);
    curl_easy_setopt(pEasy, CURLOPT_NOSIGNAL, 1L);
    // Otherwise cancelling waits for a slow name lookup to end.
    curl_easy_setopt(pEasy, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(pEasy, CURLOPT_BUFFERSIZE, kBufferSize);
    curl_easy_setopt(pEasy, CURLOPT_WRITEFUNCTION, &Transfer::receive);
    curl_easy_setopt(pEasy, CURLOPT_WRITEDATA, this);
  }

  void setUpMessage() {
    for (const auto& [name, value] : pRequest.headers) {
      pHeaders = curl_slist_append(pHeaders, fmt::format("{}: {}", name, value).c_str());
    }
    curl_easy_setopt(pEasy, CURLOPT_HTTPHEADER, pHeaders);
    const std::string& method = pRequest.method;
    if (method == "GET") return;
    if (method == "HEAD") {
      curl_easy_setopt(pEasy, CURLOPT_NOBODY, 1L);
      return;
    }
    curl_easy_setopt(pEasy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{std::ssize(pRequest.body)});
    curl_easy_setopt(pEasy, CURLOPT_POSTFIELDS, pRequest.body.data());
    if (method != "POST") curl_easy_setopt(pEasy, CURLOPT_CUSTOMREQUEST, method.c_str());
  }

  static std::size_t receive(char* bytes, std::size_t, std::size_t count, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    if (transfer.pReceived + count > transfer.pRequest.maxBytes) return 0;
    if (!transfer.keep(bytes, count)) return 0;
    transfer.pReceived += count;
    return count;
  }

  Client& pClient;
  const HttpRequest pRequest;
  CURL* pEasy = curl_easy_init();
  curl_slist* pHeaders = nullptr;
  curl_off_t pTraffic = 0;
  const RealClock::time_point pStarted = RealClock::now();
  RealClock::time_point pLastHeard = pStarted;
};

class Network::Request final : public Transfer {
 public:
  Request(Client& client, HttpRequest request, ReplyListener listener)
      : Transfer(client, std::move(request)), pListener(std::move(listener)) {}

  void report() override {
    if (!pFinished) return;
    cancel();
    if (pListener) pListener(pReply);
  }

 private:
  ReplyListener pListener;
};

/// Writes the body as it comes into a draft beside the file, so that a large one is never held in
/// memory, and gives the draft the file's name only when all of it has come with status 200.
class Network::Download final : public Transfer {
 public:
  Download(Client& client, HttpRequest request, Path file, DownloadListener listener)
      : Transfer(client, std::move(request)),
        pFile(std::move(file)),
        pListener(std::move(listener)) {}

  ~Download() override {
    if (pWriting.valid()) pWriting.wait();
    discardDraft();
  }
  Download(const Download&) = delete;
  Download& operator=(const Download&) = delete;

  void report() override {
    if (pCannotStore) return end(Failure::Storage);
    if (pFinished && !pReply.ok()) return end(pReply.error ? Failure::Connection : Failure::Status);
    reportProgress();
    if (!pFinished || !live()) return;
    if (!pWriting.valid()) {
      if (pDraft < 0 && !openDraft()) return end(Failure::Storage);
      // Waiting for the disk would hold up the frame.
      pWriting = std::async(std::launch::async, commit, std::exchange(pDraft, -1),
                            std::exchange(pDraftName, {}), *gFiles->locate(pFile));
    }
    if (busy()) return;
    const Outcome written = pWriting.get();
    if (!written) trace("Cannot save {}: {}", pFile.name, *written.error);
    end(written ? std::nullopt : std::optional(Failure::Storage));
  }

  bool busy() const override {
    return pWriting.valid() &&
           pWriting.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
  }

 private:
  using Phase = DownloadReport::Phase;
  using Failure = DownloadReport::Failure;

  /// An error page is not kept.
  bool keep(const char* bytes, std::size_t count) override {
    if (status() != kHttpOk) return true;
    if (pDraft < 0 && !openDraft()) return !(pCannotStore = true);
    while (count > 0) {
      const ssize_t written = ::write(pDraft, bytes, count);
      if (written <= 0) return !(pCannotStore = true);
      bytes += written;
      count -= static_cast<std::size_t>(written);
    }
    return true;
  }

  bool openDraft() {
    const auto place =
        pFile.directory == Directory::Resource ? std::nullopt : gFiles->locate(pFile);
    if (!place) return false;
    std::string name = place->substr(0, place->rfind('/') + 1) + ".download-XXXXXX";
    pDraft = ::mkostemp(name.data(), O_CLOEXEC);
    if (pDraft >= 0) pDraftName = std::move(name);
    return pDraft >= 0;
  }

  static Outcome commit(int draft, const std::string& name, const std::string& place) {
    const bool synced = ::fsync(draft) == 0;
    ::close(draft);
    if (synced && ::rename(name.c_str(), place.c_str()) == 0) return {};
    ::unlink(name.c_str());
    return {"cannot write " + place};
  }

  void reportProgress() {
    if (status() != kHttpOk || (pReceived == 0 && !pFinished)) return;
    if (!std::exchange(pBegan, true)) tell(Phase::Began);
    if (live() && std::exchange(pReported, pReceived) != pReceived) tell(Phase::Progress);
  }

  void discardDraft() {
    if (pDraft >= 0) ::close(std::exchange(pDraft, -1));
    if (!pDraftName.empty()) ::unlink(std::exchange(pDraftName, {}).c_str());
  }

  void end(std::optional<Failure> failure) {
    if (failure == Failure::Status) trace("Download refused with status {}", pReply.status);
    discardDraft();
    cancel();
    tell(Phase::Ended, failure);
  }

  void tell(Phase phase, std::optional<Failure> failure = {}) const {
    const auto length = info<curl_off_t>(CURLINFO_CONTENT_LENGTH_DOWNLOAD_T);
    if (!pListener) return;
    const auto received = failure ? 0 : static_cast<std::int64_t>(pReceived);
    pListener({phase, failure, status(), received, std::max<curl_off_t>(length, 0)});
  }

  const Path pFile;
  DownloadListener pListener;
  bool pBegan = false;
  std::size_t pReported = 0;
  /// The draft's descriptor and name, until it is handed over to be committed.
  int pDraft = -1;
  std::string pDraftName;
  bool pCannotStore = false;
  std::future<Outcome> pWriting;
};

Network::Network() = default;
Network::~Network() = default;

Network::Client& Network::client() {
  if (!pClient) pClient = std::make_unique<Client>();
  ++pStarted;
  return *pClient;
}

bool Network::idle() const {
  return std::ranges::none_of(pTransfers, [](const auto& transfer) { return transfer->live(); });
}

Ticket Network::request(HttpRequest request, Scope& scope, ReplyListener listener) {
  return scope.adopt(pTransfers.emplace_back(
      std::make_shared<Request>(client(), std::move(request), std::move(listener))));
}

Ticket Network::download(HttpRequest request, Path file, Scope& scope, DownloadListener listener) {
  return scope.adopt(pTransfers.emplace_back(std::make_shared<Download>(
      client(), std::move(request), std::move(file), std::move(listener))));
}

void Network::step() {
  std::erase_if(pTransfers, [](const auto& old) { return !old->live() && !old->busy(); });
  if (pTransfers.empty()) return;

  int count = 0;
  curl_multi_perform(pClient->multi, &count);
  while (const CURLMsg* message = curl_multi_info_read(pClient->multi, &count)) {
    void* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    const CURLcode result = message->data.result;
    static_cast<Transfer*>(transfer)->finish(
        result == CURLE_OK ? std::nullopt : std::optional<std::string>(curl_easy_strerror(result)));
  }
  for (const auto& transfer : std::vector(pTransfers)) {
    if (!transfer->live()) continue;
    transfer->watchForSilence();
    transfer->report();
  }
}
