#pragma once

#include "core/booksystem/sceneitems/sceneitem.h"
#include "platform/display/image.h"

/// A picture, which may glow or fade in and out. Without a size it has one unit to the pixel.
class ImageItem : public SceneItem {
 public:
  ImageItem() : SceneItem("image") {}

  Handle<Image> pMainImage;
  /// The copy that glows.
  Handle<Image> pEffectImage;

 protected:
  using SceneItem::SceneItem;

  Image& addPicture(const XmlNode& xml);

 private:
  void onBuild(const XmlNode& xml) override;
};
