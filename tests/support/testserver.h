#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Driver;

/// A web server on this machine, for as long as it lives. Unknown paths get status 404.
class TestServer final {
 public:
  enum class Delivery {
    Whole,
    /// Half of the body, and the rest after `release`.
    Held,
    /// Half of the body, and then the connection drops.
    Cut,
    /// The body over and over, for as long as the client listens.
    Endless,
  };

  struct Answer {
    std::string body;
    int status = 200;
    /// Where a redirect leads.
    std::string location;
    Delivery delivery = Delivery::Whole;
  };

  struct Visit {
    std::string method;
    /// The path with its query.
    std::string target;
    std::map<std::string, std::string> headers;
    std::string body;
  };

  TestServer();
  ~TestServer();

  /// Sets the answer for a path such as "/list.xml", and gives its address.
  std::string serve(const std::string& path, Answer answer);
  std::string url(const std::string& path) const;
  /// An address where nothing listens.
  static std::string deadUrl() { return "http://127.0.0.1:1/"; }

  void release();
  std::vector<Visit> visits() const;

 private:
  struct State;

  std::unique_ptr<State> pState;
};

/// Steps until the condition holds, leaving real time for transfers. False when it never does.
bool waitForNetwork(Driver& driver, const std::function<bool()>& condition);
