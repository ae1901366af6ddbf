/*
 * Runs an HTTP server on a thread of its own, and lets a test set its answers and read its visits
 * from another. Each request is first recorded and matched to an answer under the mutex, then
 * answered without it, so a slow or held body does not block `serve` or `visits`. The flags
 * `released` and `stopping` are atomic because body providers read them while the test sets them.
 */
#include "support/testserver.h"

#include <fmt/core.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "support/driver.h"

using namespace std::chrono_literals;

namespace {

constexpr char kHost[] = "127.0.0.1";

}  // namespace

struct TestServer::State {
  Answer record(const httplib::Request& request) {
    const std::scoped_lock lock(mutex);
    visits.push_back({request.method,
                      request.target,
                      {request.headers.begin(), request.headers.end()},
                      request.body});
    // Looks up the path without its query, though the visit keeps both. The answer is returned as
    // a copy, so a later `serve` cannot change it while it is being sent.
    return answers.contains(request.path) ? answers.at(request.path) : Answer{"Not found", 404};
  }

  void respond(const Answer& answer, httplib::Response& response) {
    response.status = answer.status;
    if (!answer.location.empty()) response.set_header("Location", answer.location);
    if (answer.delivery == Delivery::Whole) return response.set_content(answer.body, "text/plain");
    if (answer.delivery == Delivery::Endless) {
      return response.set_chunked_content_provider(
          "text/plain", [this, answer](std::size_t, auto& sink) {
            // A pause now and then lets the server stop while a client still listens.
            std::this_thread::sleep_for(1ms);
            return !stopping && sink.write(answer.body.data(), answer.body.size());
          });
    }
    // The full size is announced before any of the body, so a client can tell that a `Cut` answer
    // is incomplete. The provider runs after this method returns, and therefore holds its own copy
    // of the answer.
    response.set_content_provider(answer.body.size(), "text/plain",
                                  [this, answer](std::size_t, std::size_t, auto& sink) {
                                    return sendInHalves(answer, sink);
                                  });
  }

  bool sendInHalves(const Answer& answer, httplib::DataSink& sink) const {
    const std::size_t half = answer.body.size() / 2;
    sink.write(answer.body.data(), half);
    if (answer.delivery == Delivery::Cut) return false;
    // Blocks only while the flag is false. It is never set back, so after one `release` later
    // `Held` answers go out without a pause.
    released.wait(false);
    return sink.write(answer.body.data() + half, answer.body.size() - half);
  }

  std::mutex mutex;
  std::map<std::string, Answer> answers;
  std::vector<Visit> visits;
  std::atomic<bool> released = false;
  std::atomic<bool> stopping = false;
  httplib::Server server;
  int port = 0;
  std::thread thread;
};

TestServer::TestServer() : pState(std::make_unique<State>()) {
  // A proxy named in the environment could not reach this server.
  ::setenv("no_proxy", kHost, 1);
  const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
    pState->respond(pState->record(request), response);
  };
  httplib::Server& server = pState->server;
  server.Get(".*", handler).Post(".*", handler).Put(".*", handler);
  // Stopping would wait for connections that are kept open.
  server.set_keep_alive_max_count(1);
  // Bound before the thread starts, so the port is known to `url` as soon as the constructor
  // returns.
  pState->port = server.bind_to_any_port(kHost);
  if (pState->port < 0) throw std::runtime_error("the test server has no port");
  pState->thread = std::thread([&server] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(1ms);
}

TestServer::~TestServer() {
  pState->stopping = true;
  // A provider still waiting in `sendInHalves` would keep the server's thread from ending, and the
  // join below would hang.
  release();
  pState->server.stop();
  pState->thread.join();
}

std::string TestServer::serve(const std::string& path, Answer answer) {
  const std::scoped_lock lock(pState->mutex);
  pState->answers[path] = std::move(answer);
  return url(path);
}

std::string TestServer::url(const std::string& path) const {
  return fmt::format("http://{}:{}{}", kHost, pState->port, path);
}

void TestServer::release() {
  pState->released = true;
  pState->released.notify_all();
}

std::vector<TestServer::Visit> TestServer::visits() const {
  const std::scoped_lock lock(pState->mutex);
  return pState->visits;
}

bool waitForNetwork(Driver& driver, const std::function<bool()>& condition) {
  // Real time, not the app's, as transfers take as long as they take. A condition that already
  // holds returns true without a step.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    driver.step();
    std::this_thread::sleep_for(1ms);
  }
  return true;
}
