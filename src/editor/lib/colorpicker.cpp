/*
 * Shows a modal colour picker and converts between a colour and the places of its controls. One
 * file-level `Panel` holds the state of the picker that is open. `show` uses `controlsFor` to
 * place the cursor and the hue marker, touches then go through `hueAt` and `colourAt` to a new
 * colour, and `close` hands the last one to the callback. The conversions touch no shared state
 * and work without an open picker.
 */
#include "editor/lib/colorpicker.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/display/group.h"
#include "platform/display/shape.h"
#include "platform/display/stage.h"
#include "platform/input/touchtracker.h"

namespace colorpicker {

namespace {

// Neighbouring stops differ in one channel, and red stands at both ends, which gives six equal
// segments. Magenta follows red, so yellow lies near the bottom, at 5/6.
constexpr std::array<Color, 7> kHueStops{Color{1, 0, 0}, Color{1, 0, 1}, Color{0, 0, 1},
                                         Color{0, 1, 1}, Color{0, 1, 0}, Color{1, 1, 0},
                                         Color{1, 0, 0}};

/// What an open picker holds.
struct Panel {
  Handle<Group> root;
  Handle<Rectangle> hueSquare;
  Handle<Circle> cursor;
  Handle<Rectangle> hueMarker;
  Handle<Circle> preview;
  Color colour{1, 0, 0, 1};
  Color hueColor{1, 0, 0};
  float unit = 0;
  Closing closing;
};

Panel gPanel;

bool nearOne(float channel) { return std::abs(channel - 1) <= 0.001f; }

Color withAlpha(Color colour, float alpha) { return {colour.r, colour.g, colour.b, alpha}; }

// The square is centred on the panel's origin, so half is added to get a share from its left and
// top: with a unit of 400, a cursor at x = 100 gives 0.75. The alpha of the starting colour is
// kept.
void recolour() {
  const float s = gPanel.unit;
  const Vec2 at = gPanel.cursor->position();
  gPanel.colour = colourAt(gPanel.hueColor, at.x / s + 0.5f, at.y / s + 0.5f, gPanel.colour.a);
  gPanel.preview->fill = gPanel.colour;
}

// Changes only the hue and the square's picture. The chosen colour stays as it was until
// `recolour` runs.
void setHue(Color hue) {
  gPanel.hueColor = hue;
  gPanel.hueSquare->fill = Brush(kWhite, {withAlpha(hue, 1), 0});
}

void close() {
  if (!gPanel.root) return;
  gPanel.root->remove();
  // The callback is taken out and cleared before it runs, so that it may call `show` without its
  // successor being wiped.
  const Closing closing = std::move(gPanel.closing);
  gPanel.closing = {};
  if (closing) closing(gPanel.colour);
}

}  // namespace

Controls controlsFor(Color c) {
  Controls controls;
  // A grey has no hue and takes the top of the bar. Returning here also keeps the divisions below
  // from having a zero divisor, as black would give.
  if (c.r == c.g && c.g == c.b) {
    controls.value = c.r;
    controls.hueColor = *hueAt(0);
    return controls;
  }
  const std::array<float, 3> channels{c.r, c.g, c.b};
  std::size_t most = 0;
  std::size_t least = 0;
  for (std::size_t i = 1; i < 3; ++i) {
    if (channels[i] > channels[most]) most = i;
    if (channels[i] < channels[least]) least = i;
  }
  // The three indices add up to 3, and the channels aren't all equal here, so the largest and the
  // smallest are different ones: with 0 and 2 taken, 1 is left.
  const std::size_t middle = 3 - most - least;
  const float top = channels[most];
  const float bottom = channels[least];
  controls.saturation = (top - bottom) / top;
  controls.value = top;
  std::array<float, 3> hue{};
  hue[most] = 1;
  // Stretches the channels so that the smallest becomes 0 and the largest 1. For (0.8, 0.4, 0.2)
  // the saturation is 0.75, the value 0.8 and the hue (1, 1/3, 0), which lies at (6 - 1/3) / 6,
  // about 0.94 down the bar.
  hue[middle] = (channels[middle] - bottom) / (top - bottom);
  const auto [r, g, b] = hue;
  if (nearOne(r)) {
    controls.hue = g > 0 ? (6 - g) / 6 : b / 6;
  } else if (nearOne(g)) {
    controls.hue = b > 0 ? (4 - b) / 6 : (4 + r) / 6;
  } else {
    controls.hue = r > 0 ? (2 - r) / 6 : (2 + g) / 6;
  }
  // A green so slight that the share rounds to 1 gets no colour from `hueAt`, hence the fallback
  // to red.
  controls.hueColor = hueAt(controls.hue).value_or(Color{1, 0, 0});
  return controls;
}

std::optional<Color> hueAt(float share) {
  share = std::clamp(share, 0.f, 1.f);
  const float segments = share * 6;
  const int k = static_cast<int>(std::floor(segments));
  // A share of 1 gives k = 6, for which there is no following stop to mix with.
  if (k >= 6) return std::nullopt;
  return mix(kHueStops[k], kHueStops[k + 1], segments - static_cast<float>(k));
}

Color colourAt(Color hueColor, float fromLeft, float fromTop, float alpha) {
  const float x = std::clamp(fromLeft, 0.f, 1.f);
  const float v = 1 - std::clamp(fromTop, 0.f, 1.f);
  // Goes from white to the hue by x, then darkens by v. It reverses `controlsFor`: x = 0.75, v =
  // 0.8 and the hue (1, 1/3, 0) give (0.8, 0.4, 0.2) again.
  const auto channel = [x, v](float hue) { return (1 - x) * v + x * v * hue; };
  return {channel(hueColor.r), channel(hueColor.g), channel(hueColor.b), alpha};
}

bool isOpen() { return static_cast<bool>(gPanel.root); }

void dismiss() {
  // With the callback cleared first, `close` has nobody to tell.
  gPanel.closing = {};
  close();
}

void show(Closing closing, Color start) {
  // A picker that is still open gives its colour to its own callback before the state is
  // overwritten below.
  if (isOpen()) close();
  const Rect screen = gStage->contentArea();
  const float s = 0.4f * std::min(screen.width(), screen.height());
  gPanel = {.colour = start, .unit = s, .closing = std::move(closing)};

  Group& root = gStage->add<Group>();
  gPanel.root = &root;
  auto& backdrop = root.add<Rectangle>(screen, Color{0, 0, 0, 0.7f});
  backdrop.swallowInput();
  backdrop.onTap(root.scope(), [] { close(); });

  Group& panel = root.add<Group>();
  // The square, not the background, is centred on the panel's origin. This shift makes up for the
  // background's offset and centres it on the screen.
  panel.setPosition(screen.center() - Vec2{0.075f, 0.075f} * s);
  auto& background =
      panel.add<Rectangle>(Rect::around(Vec2{0.075f, 0.075f} * s, Vec2{1.75f, 1.65f} * s),
                           Color{0.85f, 0.85f, 0.85f}, 0.2f * s);
  background.strokeColor = Color{0, 0, 0, 0.6f};
  background.strokeWidth = 0.04f * s;
  // Keeps a tap between the controls from reaching the backdrop, which would close the picker.
  background.swallowInput();

  const Rect square = Rect::around({}, {s, s});
  gPanel.hueSquare = &panel.add<Rectangle>(square, kWhite);
  // Darkening towards the bottom is the same as multiplying by a grey that runs from white.
  auto& shade = panel.add<Rectangle>(square, Brush(Color{0, 0, 0, 0}, {kBlack, 90}));
  gPanel.cursor = &panel.add<Circle>(Vec2{}, s / 30, Color{0, 0, 0, 0});
  gPanel.cursor->strokeColor = Color{0.85f, 0.85f, 0.85f};
  gPanel.cursor->strokeWidth = s / 80;

  const Rect bar = Rect::around({0.65f * s, 0}, {0.15f * s, s});
  Group& hues = panel.add<Group>();
  for (int k = 0; k < 6; ++k) {
    const float top = bar.top + s / 6 * static_cast<float>(k);
    hues.add<Rectangle>(Rect{bar.left, top, bar.right, top + s / 6},
                        Brush(kHueStops[k], {kHueStops[k + 1], 90}));
  }
  gPanel.hueMarker = &panel.add<Rectangle>(
      Rect::around({bar.center().x, 0}, {0.16f * s, 0.03f * s}), Color{1, 1, 1, 0.5f});
  gPanel.hueMarker->strokeColor = kWhite;
  gPanel.hueMarker->strokeWidth = s / 80;
  gPanel.preview = &panel.add<Circle>(Vec2{0.65f, 0.65f} * s, s / 12, start);

  const auto markHue = [bar, s](float y) {
    // Keeps the whole marker on the bar: 0.015 is half of its height of 0.03.
    gPanel.hueMarker->y = std::clamp(y, bar.top + 0.015f * s, bar.bottom - 0.015f * s);
  };
  const Controls controls = controlsFor(start);
  setHue(controls.hueColor);
  markHue(bar.top + controls.hue * s);
  // Placed without `recolour`, so a picker closed untouched returns exactly the starting colour.
  // Value runs upwards, so 0.8 lies a fifth of the way down.
  gPanel.cursor->setPosition(
      {square.left + controls.saturation * s, square.top + (1 - controls.value) * s});

  const auto moveCursor = [square, &panel](const Touch& touch) {
    const Vec2 at = panel.contentToLocal(touch.position);
    // A drag that leaves the square goes on along its edge.
    gPanel.cursor->setPosition(
        {std::clamp(at.x, square.left, square.right), std::clamp(at.y, square.top, square.bottom)});
    recolour();
  };
  trackTouches(
      root.scope(), shade,
      {.onPress = moveCursor, .onMove = moveCursor, .onRelease = [](const Touch&) { recolour(); }});
  shade.onTap(root.scope(), [] {});
  const auto moveHue = [bar, s, markHue, &panel](const Touch& touch) {
    const float y = panel.contentToLocal(touch.position).y;
    markHue(y);
    // At the very bottom `hueAt` gives nothing, and the last hue stays.
    if (const auto hue = hueAt((y - bar.top) / s)) setHue(*hue);
    recolour();
  };
  trackTouches(
      root.scope(), hues,
      {.onPress = moveHue, .onMove = moveHue, .onRelease = [markHue, &panel](const Touch& touch) {
         markHue(panel.contentToLocal(touch.position).y);
       }});
  hues.onTap(root.scope(), [] {});
}

}  // namespace colorpicker
