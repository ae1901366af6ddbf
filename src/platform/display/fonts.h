#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/geometry.h"

class Picture;

/// One line of text as a white picture.
struct RenderedLine {
  std::shared_ptr<Picture> picture;
  /// Where the picture lies, seen from the start of the line's baseline.
  Rect place;
};

/// The fonts that ship with the app: "fonts/Some-Name.ttf" is the font "Some Name". Any other name
/// means the default font. Widths do not depend on the screen, so text wraps alike everywhere.
class Fonts {
 public:
  explicit Fonts(std::string defaultFont);
  ~Fonts();

  std::vector<std::string> names() const;

  /// The width of one line of UTF-8 text.
  float measure(std::string_view line, const std::string& font, float size);
  /// The picture is null when there is nothing to show.
  RenderedLine render(const std::string& line, const std::string& font, float size,
                      float pixelsPerUnit);

 private:
  struct Face;

  Face* faceFor(const std::string& font);

  std::string pDefaultFont;
  /// Null for a name that no file answers to.
  std::map<std::string, std::unique_ptr<Face>> pFaces;
};

extern Fonts* gFonts;
