#include "scenes/lib/outside.h"

#include "core/storelinks.h"
#include "platform/widgets/alert.h"
#include "util/localize.h"

namespace {

Desktop::Listener warnOfFailure(const char* message) {
  return [message](const DesktopReply& reply) {
    if (reply.wentWrong()) showWarning(message);
  };
}

}  // namespace

void openLink(Scope& scope, const std::string& url) {
  gDesktop->openLink(url, scope, warnOfFailure("The page could not be opened."));
}

// A build that belongs to no store is rated where most people can reach it.
void openRatingPage(Scope& scope) { openLink(scope, gAppLink.value_or(playStoreLink())); }

void composeMail(Scope& scope, const Mail& mail) {
  gDesktop->composeMail(mail, scope, warnOfFailure("The mail program could not be opened."));
}

void showWarning(const std::string& message) {
  showAlert({.title = _->t("Warning"), .message = _->t(message)});
}
