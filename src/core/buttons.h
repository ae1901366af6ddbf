#pragma once

#include "platform/display/image.h"
#include "platform/display/shape.h"

inline constexpr Vec2 kButtonSize{110, 110};

/// Gives an object the feel of every button in the app: it squashes under the finger, and on
/// release plays the tap sound, springs back and runs `onRelease`. A touch that ends elsewhere, or
/// is cancelled, counts all the same. Taps on the object go no further.
///
/// The ticket ends the feedback.
Ticket addPressFeedback(Scope& scope, DisplayObject& object, Callback onRelease,
                        Callback onPress = {});

/// Adds a picture with the press feedback.
Image& addButton(Scope& scope, Group& parent, const Path& file, Vec2 position, Callback action,
                 Vec2 size = kButtonSize);

/// Sets an object to that scale, and lets it spring back to its full size.
Ticket springFrom(Scope& scope, DisplayObject& object, float scale, Milliseconds time,
                  Milliseconds delay = 0, Callback onComplete = {});
/// Grows an object from next to nothing to its full size, with a spring.
Ticket popIn(Scope& scope, DisplayObject& object, Milliseconds time, Milliseconds delay = 0);

/// Darkens the whole screen, and keeps touches and taps from what lies below.
Rectangle& addBackdrop(Group& parent, float opacity);
