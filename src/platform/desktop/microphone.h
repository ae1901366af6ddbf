#pragma once

#include <memory>

#include "platform/desktop/desktop.h"

/// The machine's default capture device, through OpenAL.
namespace microphone {

bool present();
/// Mono at the loopback rate.
std::unique_ptr<Recording> record(const Path& file);

}  // namespace microphone
