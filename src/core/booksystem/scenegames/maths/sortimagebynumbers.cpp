/*
 * Cuts a picture into one strip per comma-separated label and hands the strips to addInOrder from
 * left to right, which makes that the solved order. Each strip holds the full picture, shifted and
 * masked down to its own part.
 */
#include "core/booksystem/scenegames/maths/sortimagebynumbers.h"

#include "core/booksystem/sceneitems/simpletextitem.h"
#include "platform/display/image.h"

namespace {

constexpr Vec2 kPictureSize{768, 450};

}  // namespace

void SortImageByNumbers::buildGame(const XmlNode& item) {
  pBackgrounds = th->unsortTable(item.listed("backgrounds", "background"));
  pMask = pResourcesPath + item.child("backgrounds")->attribute("mask", "");
}

void SortImageByNumbers::dealPieces(const XmlNode& puzzle) {
  const Path file = fileOf(*pBackgrounds.next());
  auto labels = th->explode(",", puzzle.value().value_or(""));
  labels.resize(std::min<std::size_t>(labels.size(), kMostThings));
  // Four labels give strips 192 wide, with left edges at -384, -192, 0 and 192.
  const float width = kPictureSize.x / static_cast<float>(labels.size());
  const auto style = labelStyle(width);

  for (std::size_t i = 0; i < labels.size(); ++i) {
    // A strip's origin is its left edge; that is how far this one's lies from the picture's middle.
    const float left = width * static_cast<float>(i) - kPictureSize.x / 2;
    Group& strip = addInOrder(round(), left);
    auto& picture = strip.add<Image>(file, kPictureSize, Vec2{-left, 0});
    picture.setMask(pMask);
    // The mask is narrowed to one strip and centred on it: for the second of four, at -96 with a
    // scale of 0.25.
    if (picture.mask)
      picture.mask = {picture.mask->picture, {left + width / 2, 0}, {width / kPictureSize.x, 1}};

    SimpleTextItem& label =
        addLabel(strip, *style, labels[i], style->position() + Vec2{width / 2, 0});
    label.pDisplayGroup.visible = style->number("visible") != 0;
    pLabels.push_back(&label);
  }
}

/// The item's text style, in the words of a simple text element.
std::shared_ptr<XmlNode> SortImageByNumbers::labelStyle(float width) const {
  // The width changes with the number of labels, so it goes into a clone and the item's own style
  // stays as it is.
  auto style = pItemXML->child("textstyle")->clone();
  style->addProperty("width", width);
  if (const auto color = style->attribute("fontcolor")) style->addProperty("color", *color);
  return style;
}
