/*
 * Passes links and mails to the desktop service together with a listener that shows a warning if
 * the reply reports a failure. The rating page takes the same way through openLink(). The mail
 * text is put together here from translated pieces and optional links.
 */
#include "scenes/lib/outside.h"

#include <fmt/core.h>

#include "core/booksystem/buildsettings.h"
#include "core/booksystem/config.h"
#include "core/storelinks.h"
#include "util/localize.h"

namespace {

// The listener keeps only the pointer, so the message must still exist when the reply comes; a
// string literal does.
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

std::string shareMailBody(const std::string& intro, const std::string& appTitle,
                          const std::string& siteText) {
  const auto link = [](const std::optional<std::string>& url, const std::string& text) {
    // An absent address and an empty one are treated alike: both leave the bare text.
    return url && !url->empty() ? fmt::format("<a href=\"{}\">{}</a>", *url, text) : text;
  };
  const BuildSettings& settings = gConfig->settings();
  const std::string& site = settings.webSite;
  return fmt::format(
      "{} {} {} {}<br />{} {} {} {}", intro, link(gAppLink, appTitle), _->t("from"),
      link(site, settings.developerName), _->t("You will find more applications of Moonbrook"),
      link(gDeveloperLink, _->t("here")), _->t("or on our webpage"), link(site, siteText));
}
