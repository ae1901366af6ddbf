/*
 * Keeps the list of requests and polls it; subclasses supply the work. Each public request turns a
 * `begin...` call into an errand, which `follow` stores with its listener and ties to the caller's
 * scope. `step` asks each live errand for a reply and passes it on.
 */
#include "platform/desktop/desktop.h"

#include <algorithm>

Desktop* gDesktop = nullptr;

namespace {

/// How long after a reply the program that gave it may still be in front of the app's window.
constexpr Milliseconds kAfterglow = 3000;

}  // namespace

struct Desktop::Request final : Job {
  Errand errand;
  Listener listener;
};

Ticket Desktop::takePhoto(Scope& scope, Listener listener) {
  return follow(beginTakingPhoto(), scope, std::move(listener));
}

Ticket Desktop::pickPhoto(Scope& scope, Listener listener) {
  return follow(beginPickingPhoto(), scope, std::move(listener));
}

Ticket Desktop::saveToPhotoLibrary(Bitmap picture, Scope& scope, Listener listener) {
  return follow(beginSaving(std::move(picture)), scope, std::move(listener));
}

Ticket Desktop::composeMail(const Mail& mail, Scope& scope, Listener listener) {
  return follow(beginMail(mail), scope, std::move(listener));
}

Ticket Desktop::openLink(const std::string& url, Scope& scope, Listener listener) {
  return follow(beginOpening(url), scope, std::move(listener));
}

// An errand that has its answer already. It still goes through `step`, so the listener is not
// called from within the request itself.
Desktop::Errand Desktop::replyWith(DesktopReply reply) {
  return [reply = std::move(reply)] { return reply; };
}

Ticket Desktop::follow(Errand errand, Scope& scope, Listener listener) {
  const auto request = pRequests.emplace_back(std::make_shared<Request>());
  request->errand = std::move(errand);
  request->listener = std::move(listener);
  return scope.adopt(request);
}

void Desktop::step() {
  // Walks a copy, because a listener may make new requests and so change `pRequests`.
  for (const auto& request : std::vector(pRequests)) {
    const auto reply = request->live() ? request->errand() : std::nullopt;
    if (!reply) continue;
    // Cancelled before the listener runs, so that the request is finished whatever the listener
    // does.
    request->cancel();
    pLastReply = gClock->now();
    if (request->listener) request->listener(*reply);
  }
  std::erase_if(pRequests, [](const auto& request) { return !request->live(); });
}

bool Desktop::busy() const {
  if (std::ranges::any_of(pRequests, &Job::live)) return true;
  // A reply at 10,000 ms keeps this true up to 12,999 ms.
  return pLastReply && gClock->now() - *pLastReply < kAfterglow;
}
