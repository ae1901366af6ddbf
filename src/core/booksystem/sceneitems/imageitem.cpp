#include "core/booksystem/sceneitems/imageitem.h"

#include "core/booksystem/sceneitems/effects.h"

Image& ImageItem::addPicture(const XmlNode& xml) {
  pDisplayGroup.contentAnchored = true;
  auto& picture = pDisplayGroup.add<Image>(fileOf(xml));
  picture.width = xml.number("width", picture.width);
  picture.height = xml.number("height", picture.height);
  picture.blend = blendNamed(xml.attribute("blend", ""));
  return picture;
}

void ImageItem::onBuild(const XmlNode& xml) {
  pMainImage = addPicture(xml);
  const auto effect = xml.attribute("effect");
  const Milliseconds delay = xml.number("effectdelay", 0);
  if (effect == "fadeinout") pulse(*pMainImage, xml.number("alpha", 1), delay);
  if (effect == "animatedglow") {
    pEffectImage = addPicture(xml);
    glow(*pEffectImage, delay);
  }
}
