/*
 * Runs requests and downloads against a local TestServer and checks what reaches the server, the
 * listener and the disk. fetch() returns one whole reply, while startDownload() gathers the
 * reports of a transfer in a shared list. Both depend on waitForNetwork to move things along, and
 * their results are complete only once the ticket is inactive. Routes that hold back, cut off or
 * never end their answer produce the stalled and broken transfers.
 */
#include "platform/system/network.h"

#include "support/test.h"
#include "support/testserver.h"

namespace {

using Phase = DownloadReport::Phase;
using Failure = DownloadReport::Failure;
using Delivery = TestServer::Delivery;

class Http : public PlatformTest {
 protected:
  HttpReply fetch(HttpRequest request) {
    std::optional<HttpReply> reply;
    const Ticket ticket =
        gNetwork->request(std::move(request), scope, [&](const HttpReply& got) { reply = got; });
    EXPECT_FALSE(reply) << "answered before the next step";
    finish(ticket);
    // Throws if the ticket ended without an answer, so a lost reply cannot pass for an empty one.
    return reply.value();
  }

  Ticket startDownload(HttpRequest request, const Path& target) {
    // Empties the list first, so that front() and back() speak of this download and not of an
    // earlier one.
    reports.clear();
    return gNetwork->download(std::move(request), target, scope,
                              [this](const DownloadReport& report) { reports.push_back(report); });
  }

  void finish(const Ticket& ticket) {
    EXPECT_TRUE(waitForNetwork(*this, [&] { return !ticket.active(); }));
  }

  TestServer server;
  Scope scope;
  std::vector<DownloadReport> reports;
  const Path file = inTemporary("banner.png");
};

TEST_F(Http, ARequestCarriesItsMethodHeadersAndBody) {
  // The length is given because the bytes include a zero, at which the text would otherwise end;
  // 0xff checks that nothing treats the body as UTF-8.
  const std::string bytes("a\0b\xff", 4);
  const std::string url = server.serve("/hit", {bytes});
  for (const std::string method : {"GET", "POST", "PUT"}) {
    const std::string body = method == "GET" ? "" : bytes;
    const HttpReply reply = fetch({url + "?v=1", method, {{"X-Toy", "ball"}}, body});
    EXPECT_TRUE(reply.ok());
    EXPECT_EQ(reply.body, bytes);
    const TestServer::Visit visit = server.visits().back();
    EXPECT_EQ(visit.method, method);
    EXPECT_EQ(visit.target, "/hit?v=1");
    EXPECT_EQ(visit.headers.at("X-Toy"), "ball");
    EXPECT_EQ(visit.body, body);
  }
}

TEST_F(Http, RedirectsAreFollowedAndAnErrorStatusIsAnAnswer) {
  const std::string target = server.serve("/new", {"here"});
  // The reply must be that of the second address, without the "moved" of the first.
  EXPECT_EQ(fetch({server.serve("/old", {"moved", 302, target})}).body, "here");

  const HttpReply missing = fetch({server.url("/nothing")});
  EXPECT_FALSE(missing.ok());
  // `error` stands for a request that got no answer. A 404 is an answer, so it shows in ok() and
  // in the status instead.
  EXPECT_FALSE(missing.error);
  EXPECT_EQ(missing.status, 404);
}

TEST_F(Http, UnsafeAndSenselessRequestsFailWithoutReachingAnything) {
  // The file exists and can be read, so an empty reply below means that it was refused, not that
  // it was missing.
  ASSERT_TRUE(gFiles->write(file, "secret"));
  const std::string local = "file://" + *gFiles->locate(file);
  const std::string url = server.serve("/page", {"page"});
  // In order: no address, a local file, a redirect to that file, a scheme other than http, a
  // redirect to itself, a zero byte in the address, and line breaks in the method and in a header,
  // which would add lines to the request. Replacing the first four characters of the served
  // address changes just its scheme.
  const HttpRequest requests[] = {
      {""},
      {local},
      {server.serve("/tofile", {"", 302, local})},
      {"gopher" + url.substr(4)},
      {server.serve("/loop", {"", 302, "/loop"})},
      {url + std::string("\0x", 2)},
      {url, "GET /page HTTP/1.1\r\nX:"},
      {url, "GET", {{"X-Toy", "ball\r\nX-Other: 1"}}},
  };
  for (const HttpRequest& request : requests) {
    const HttpReply reply = fetch(request);
    EXPECT_TRUE(reply.error) << request.url;
    EXPECT_EQ(reply.body, "") << request.url;
  }
  // The two redirecting routes may be visited, but the requests that name /page itself must be
  // stopped before they are sent.
  for (const auto& visit : server.visits()) EXPECT_NE(visit.target, "/page");
}

TEST_F(Http, ADownloadReportsItsProgressAndReplacesTheFileOnlyAtItsEnd) {
  const std::string body(2'000'000, 'x');
  ASSERT_TRUE(gFiles->write(file, "old"));
  const Ticket ticket =
      startDownload({server.serve("/big", {.body = body, .delivery = Delivery::Held})}, file);
  // The held answer stops at half of its 2,000,000 bytes, which gives a fixed moment to look at
  // the unfinished download.
  ASSERT_TRUE(waitForNetwork(
      *this, [&] { return !reports.empty() && reports.back().bytesTransferred == 1'000'000; }));
  EXPECT_EQ(reports.front().phase, Phase::Began);
  EXPECT_EQ(reports.back().phase, Phase::Progress);
  EXPECT_EQ(reports.back().bytesEstimated, 2'000'000);
  // Until the end, readers still get the old contents, so the new bytes must be gathered
  // elsewhere.
  EXPECT_EQ(gFiles->read(file), "old");

  server.release();
  finish(ticket);
  EXPECT_TRUE(reports.back().saved());
  EXPECT_EQ(std::ranges::count(reports, Phase::Began, &DownloadReport::phase), 1);
  // Compared inside EXPECT_TRUE so that a mismatch does not print two texts of two million
  // characters.
  EXPECT_TRUE(gFiles->read(file) == body);
}

TEST_F(Http, AFailedDownloadSaysSoAndLeavesTheFileAlone) {
  const std::string good = server.serve("/good", {"new bytes"});
  // The limits are picked to be just missed: "new bytes" has 9 bytes against a maximum of 8.
  // `timeout` ends a server that falls silent, while `deadline` ends one that keeps sending and so
  // never falls silent. Status 206 is a success code but brings only a part, so it must not be
  // saved as the whole. The Storage cases name a missing folder and a path that climbs out of its
  // own.
  const struct {
    HttpRequest request;
    Path target;
    Failure failure;
  } cases[] = {
      {{TestServer::deadUrl()}, file, Failure::Connection},
      {{server.serve("/cut", {.body = "new bytes", .delivery = Delivery::Cut})},
       file,
       Failure::Connection},
      {{.url = server.serve("/silent", {.body = "new bytes", .delivery = Delivery::Held}),
        .timeout = 100},
       file,
       Failure::Connection},
      {{.url = good, .maxBytes = 8}, file, Failure::Connection},
      {{.url = server.serve("/endless", {.body = "more ", .delivery = Delivery::Endless}),
        .deadline = 300},
       file,
       Failure::Connection},
      {{server.url("/nothing")}, file, Failure::Status},
      {{server.serve("/part", {"new", 206})}, file, Failure::Status},
      {{good}, inTemporary("nowhere/banner.png"), Failure::Storage},
      {{good}, inDocuments("../temporary/banner.png"), Failure::Storage},
  };
  ASSERT_TRUE(gFiles->write(file, "old"));
  for (const auto& [request, target, failure] : cases) {
    SCOPED_TRACE(request.url + " to " + target.name);
    finish(startDownload(request, target));
    EXPECT_EQ(reports.back().phase, Phase::Ended);
    EXPECT_EQ(reports.back().failure, failure);
    EXPECT_EQ(std::ranges::count_if(reports, &DownloadReport::saved), 0);
    EXPECT_EQ(gFiles->read(file), "old");
    // The old file must be the only one in the folder, so a failed download may leave no partial
    // file behind.
    EXPECT_THAT(gFiles->list(inTemporary("")), ElementsAre("banner.png"));
  }
}

TEST_F(Http, AnAnswerThatNeverEndsIsGivenUpWithoutHoldingUpAStep) {
  const std::string url =
      server.serve("/endless", {.body = std::string(64 << 10, 'x'), .delivery = Delivery::Endless});
  std::optional<HttpReply> reply;
  // 4 << 20 is 4 MiB, 64 times the 64 KiB body, so plenty of data passes through before the limit
  // ends it.
  gNetwork->request({.url = url, .maxBytes = 4 << 20}, scope,
                    [&](const HttpReply& got) { reply = got; });
  std::chrono::duration<double, std::milli> longest{0};
  // The condition does a step of its own in order to time it, and keeps the longest. That shows
  // whether the flood of data is handled in portions or blocks the app for one long step.
  ASSERT_TRUE(waitForNetwork(*this, [&] {
    const auto began = std::chrono::steady_clock::now();
    step();
    longest = std::max<std::chrono::duration<double, std::milli>>(
        longest, std::chrono::steady_clock::now() - began);
    return reply.has_value();
  }));
  EXPECT_TRUE(reply->error);
  EXPECT_EQ(reply->body, "");
  EXPECT_LT(longest.count(), 250);
}

TEST_F(Http, AListenerMayCancelItsOwnTransferAndStartAnother) {
  const std::string url = server.serve("/small", {"bytes"});
  auto owner = std::make_unique<Scope>();
  int heard = 0;
  std::string next;
  // Resetting `owner` destroys the scope that this very listener belongs to. The lines after it
  // still use the captures, so the network must keep the listener alive until it returns. One
  // report is all it may hear, and the unfinished file must not appear.
  gNetwork->download({url}, file, *owner, [&](const DownloadReport&) {
    ++heard;
    owner.reset();
    gNetwork->request({url}, scope, [&](const HttpReply& reply) { next = reply.body; });
  });
  ASSERT_TRUE(waitForNetwork(*this, [&] { return !next.empty(); }));
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(gFiles->exists(file));
}

TEST_F(Http, ThePlatformCanEndInTheMiddleOfATransfer) {
  const Ticket ticket =
      startDownload({server.serve("/slow", {.body = "bytes", .delivery = Delivery::Held})}, file);
  // Waits for the first report, so that the transfer is really under way when the platform ends.
  ASSERT_TRUE(waitForNetwork(*this, [&] { return !reports.empty(); }));
  reboot();
  EXPECT_FALSE(ticket.active());
  EXPECT_THAT(gFiles->list(inTemporary("")), IsEmpty());
}

}  // namespace
