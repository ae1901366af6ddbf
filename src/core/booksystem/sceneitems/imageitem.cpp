/*
 * Shows a picture and, on request, fades it or lays a pulsing copy over it. addPicture() adds a
 * picture and returns it without storing it, so onBuild() can call it twice and derived items can
 * use it without the effects.
 */
#include "core/booksystem/sceneitems/imageitem.h"

#include "core/booksystem/sceneitems/effects.h"
#include "platform/display/pictures.h"

Image& ImageItem::addPicture(const XmlNode& xml) {
  pDisplayGroup.contentAnchored = true;
  // The size is known before the picture is decoded, which makes it no finer than it is drawn.
  std::optional<Vec2> size;
  const auto sizeFor = [&](Vec2 pixels) {
    return *(size = Vec2{xml.number("width", pixels.x), xml.number("height", pixels.y)});
  };
  auto shown = gPictures->load(fileOf(xml), sizeFor);
  auto& picture = pDisplayGroup.add<Image>(std::move(shown), size.value_or(sizeFor({})));
  picture.blend = blendNamed(xml.attribute("blend", ""));
  return picture;
}

void ImageItem::onBuild(const XmlNode& xml) {
  pMainImage = addPicture(xml);
  const auto effect = xml.attribute("effect");
  const Milliseconds delay = xml.number("effectdelay", 0);
  // The element's alpha serves as the peak of the fade.
  if (effect == "fadeinout") pulse(*pMainImage, xml.number("alpha", 1), delay);
  if (effect == "animatedglow") {
    // Added second, so it lies over the main picture. glow() comes after addPicture() and replaces
    // the blend that the element named.
    pEffectImage = addPicture(xml);
    glow(*pEffectImage, delay);
  }
}
