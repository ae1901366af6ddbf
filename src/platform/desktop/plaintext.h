#pragma once

#include <string>
#include <string_view>

/// What a piece of simple HTML says. Breaks and paragraphs end a line, and a link's address
/// follows its words in brackets.
std::string plainTextOf(std::string_view html);
