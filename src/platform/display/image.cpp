/*
 * Draws a picture stretched over a box centred on its own origin. The constructors that take a
 * file fetch the picture through gPictures, and paint passes the painter the box's corners, each
 * moved by its offset.
 */
#include "platform/display/image.h"

#include "platform/display/pictures.h"
#include "platform/render/painter.h"

Image::Image(const Path& file, Vec2 size, Vec2 position)
    : Image(gPictures->load(file, size), size, position) {}

Image::Image(std::shared_ptr<Picture> picture, Vec2 size, Vec2 position)
    : width(size.x), height(size.y), pPicture(std::move(picture)) {
  setPosition(position);
}

// The size starts at zero and is taken from the picture once loaded; with no picture it stays
// zero.
Image::Image(const Path& file) : Image(gPictures->loadAtDensity(file, 1), {}) {
  if (!pPicture) return;
  width = pPicture->size().x;
  height = pPicture->size().y;
}

std::string Image::fileName() const { return pPicture ? pPicture->name() : std::string(); }

void Image::setPicture(std::shared_ptr<Picture> picture, const Rect& part) {
  pPicture = std::move(picture);
  pPart = part;
}

void Image::paint(Painter& painter) const {
  const auto at = PictureQuad::cornersOf(*box());
  painter.setBlend(blend);
  painter.setFilter(filter);
  painter.drawPicture(pPicture, {{at[0] + corners.topLeft, at[1] + corners.topRight,
                                  at[2] + corners.bottomRight, at[3] + corners.bottomLeft},
                                 pPart,
                                 tint});
}
