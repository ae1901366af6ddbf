#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/display/group.h"
#include "platform/time/clock.h"
#include "util/xmlnode.h"

// Small helpers for reading a puzzle and laying it out.

/// No puzzle shows more things of one kind than this, nor a larger number than that.
inline constexpr int kMostThings = 30;
inline constexpr int kLargestNumber = 999;
/// Nor keeps anything in view for longer than this many milliseconds.
inline constexpr int kLongestShowing = 60'000;

/// A whole-number attribute, or the fallback, brought within the limits; `least` wins over `most`.
/// A value that had to be brought within them is traced.
int readClamped(const XmlNode& xml, std::string_view name, int fallback, int least, int most);
/// A time in milliseconds, 0 when absent, and no longer than `kLongestShowing`.
Milliseconds readTime(const XmlNode& xml, std::string_view name);
/// Two attributes as a point, each `fallback` when absent.
Vec2 readPoint(const XmlNode& xml, std::string_view x, std::string_view y, float fallback = 0);
/// The `<position>` children of the element's child `list`, by those two attributes.
std::vector<Vec2> readPositions(const XmlNode& xml, std::string_view list, std::string_view x = "x",
                                std::string_view y = "y");

/// Reads every attribute inside `xml`, itself included, that holds a number, or a list of them, on
/// at least as many elements of the same name there as it holds anything else, through the reader
/// of numbers or of lists of numbers; ids are names. A game reads a round only when it deals it,
/// and a level only when it begins, so this is what traces a damaged value in one that a visit
/// never reaches, at once. It draws nothing and keeps nothing, so play goes on as it would have.
void checkNumbers(const XmlNode& xml);

/// The numbers from `least` to `most` but one, shuffled so that they are never in order.
std::vector<int> shuffledNumbers(int least, int most, std::optional<int> except = {});

/// A whole number from 1 to `span`, or 1 when the span is shorter.
int drawUpTo(double span);
/// `least` and a whole number from 1 to the difference, or `least` and 1 when `most` is not above
/// it by as much.
double drawAbove(double least, double most);

/// Where cell `index` of a grid lies, from the first.
Vec2 gridPlace(int index, int perRow, Vec2 step);
/// Where the middle of place `index` lies in a row of `count`, from the row's middle.
Vec2 rowPlace(int index, int count, Vec2 step);

/// Adds a group that is placed by the middle of what it holds.
Group& addCentredGroup(Group& parent, Vec2 position = {});
/// Scales the object evenly, up or down, until it just fits.
void scaleToFit(DisplayObject& object, Vec2 size);
