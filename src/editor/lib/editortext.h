#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/system/utf8.h"

/// A name that an author typed, made fit to stand in an action string: without blanks, without
/// the characters that separate actions and their parts (; : , | ( )), and at most `maxBytes`
/// long, cut only between whole characters.
std::string safeName(std::string_view typed, std::size_t maxBytes = 30);

/// The text without the characters that separate actions and their parts, so that it stays one
/// value wherever an action string holds it.
std::string withoutSeparators(std::string_view text);

/// The finite number that a field holds: a decimal one, or a whole one in hexadecimal after "0x",
/// with blanks around it allowed. None for empty text, a lone sign or point, "inf" or "nan".
std::optional<float> fieldNumber(std::string_view text);

/// A number as the book writes it: in the shortest form that reads back as the same float, at
/// most 14 significant digits otherwise, whole ones without a point and zero without a sign.
std::string numberText(double value);

/// What a numeric field keeps while it is typed into: at most `maxChars` characters, and, when
/// that does not read as a number, without its letters.
std::string numericFieldText(std::string_view text, std::size_t maxChars);
