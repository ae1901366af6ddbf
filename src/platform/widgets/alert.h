#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/time/scope.h"

struct AlertOptions {
  std::string title;
  std::string message;
  std::vector<std::string> buttons{"OK"};
};

/// Given the index of the button chosen, from 0; none when the back key closed the alert.
using AlertAnswer = std::function<void(std::optional<int>)>;

/// Shows a message above all scenes. Until it is closed it takes every touch and key, and the
/// fingers that were down count no more. A later alert lies on top of an earlier one.
void showAlert(const AlertOptions& options);
/// The alert outlasts `scope`, but then answers nobody.
void showAlert(const AlertOptions& options, Scope& scope, AlertAnswer answer);
