#pragma once

#include <deque>
#include <optional>

#include "platform/display/color.h"
#include "platform/display/group.h"
#include "platform/widgets/orientation.h"

struct ScrollViewOptions {
  /// Where the view lies in its group. The view's own origin is its top left corner.
  Rect area;
  Orientation orientation = Orientation::Vertical;
  /// Free space before the content's origin and after its last entry.
  float paddingBefore = 0;
  float paddingAfter = 0;
  Color background = kTransparent;
};

/// A window on a longer group, which a finger drags and flings, and which springs back at its ends.
///
/// The *position* is where the content's origin lies in the view, along the direction of scrolling:
/// `paddingBefore` at the start, and less, soon negative, further on. The view takes the touches
/// that its entries leave, and no taps.
class ScrollView final : public Component {
 public:
  explicit ScrollView(const ScrollViewOptions& options);

  /// Holds the entries, which may come, go and move at any time.
  Group& content() const { return pContent; }

  float position() const { return along(pContent.position()); }
  float startPosition() const { return pOptions.paddingBefore; }
  /// The same as the start when all the content fits.
  float endPosition() const;

  /// Goes exactly there, even beyond an end, and stays until the next touch.
  void scrollTo(float position);
  /// The same over a time. A touch or another scroll cuts it short, without the completion.
  void scrollTo(float position, Milliseconds time, Callback onComplete = {});

  /// Scrolls with the rest of a touch that began on an entry.
  void takeFocus(const Touch& touch);
  /// Every drag begins, moves any number of times, and is ended or cancelled.
  Signal<void(TouchPhase)>& drags() { return pDrags; }

 private:
  float along(Vec2 point) const;
  float fingerAt(const Touch& touch) const;
  /// How far a position lies beyond the start (positive) or the end (negative).
  float overshoot(float position) const;
  void place(float position);

  void beginDrag(const Touch& touch);
  void drag(const Touch& touch);
  void measureDrag();
  void endDrag(TouchPhase phase);
  void coast();

  const ScrollViewOptions pOptions;
  Group& pContent;
  /// Whatever moves the content now: a drag, a fling or a timed scroll.
  Scope pMotion{pScope};
  /// A drag's own bookkeeping, which a scroll from outside does not end.
  Ticket pDragging;
  float pFinger = 0;
  /// Where the finger was in the last few steps.
  std::deque<float> pTrail;
  /// In units to the step.
  float pSpeed = 0;
  Signal<void(TouchPhase)> pDrags;
};
