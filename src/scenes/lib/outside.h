#pragma once

#include <string>

#include "platform/desktop/desktop.h"

// The ways out of the app. Each tells the user by an alert when it leads nowhere, as long as
// `scope` lasts.

void openLink(Scope& scope, const std::string& url);
/// The store's page on which the app can be rated.
void openRatingPage(Scope& scope);
void composeMail(Scope& scope, const Mail& mail);

/// The HTML of a mail that shares a child's picture: the line that says what it is, then links
/// to the app (with its title as the text), to its maker, to the maker's other apps and to the
/// maker's site (with `siteText`). Where this build has no such link, its text stands plain.
std::string shareMailBody(const std::string& intro, const std::string& appTitle,
                          const std::string& siteText);
