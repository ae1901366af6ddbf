#pragma once

#include <string>

#include "support/testserver.h"
#include "support/testshell.h"

/// A build for a store, with ads and analytics on and every outside address on a loopback
/// server, which answers 404 to all that a test does not serve.
class OnlineTest : public ShellTest {
 protected:
  static constexpr char kBundleId[] = "org.example.pompom";

  /// Launches the app anew for that store, on a device of that platform.
  void launchFor(const std::string& platform = "android", const std::string& device = "Android");

  /// Steps until no transfer is under way any more.
  void settleNetwork();
  /// The hits that reached the analytics address, as JSON texts.
  std::vector<std::string> hits() const;
  /// How often the server was asked for that path.
  int visitsTo(const std::string& path) const;
  /// A small picture, as the server sends it.
  static std::string pictureBytes(Color color = Color::hex(0x59c6f2));

  TestServer server;
};
