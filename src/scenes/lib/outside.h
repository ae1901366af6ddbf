#pragma once

#include <string>

#include "platform/desktop/desktop.h"

// The ways out of the app. Each tells the user by an alert when it leads nowhere, as long as
// `scope` lasts.

void openLink(Scope& scope, const std::string& url);
/// The store's page on which the app can be rated.
void openRatingPage(Scope& scope);
void composeMail(Scope& scope, const Mail& mail);

/// An alert with the title "Warning". The message is a key of the localizer.
void showWarning(const std::string& message);
