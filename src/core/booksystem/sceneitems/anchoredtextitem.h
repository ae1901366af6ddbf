#pragma once

#include "core/booksystem/sceneitems/simpletextitem.h"

/// A simple text that hangs on its group's origin by the edges that `align` and `verticalalign`
/// name, and turns its own text and shadow by `rotation`. It is built in code, never by a layer.
class AnchoredTextItem final : public SimpleTextItem {
 public:
  void rebuild() = delete;

 private:
  void onBuild(const XmlNode& xml) override;
  bool hasOutline() const override { return pItemXML->number("stroke").has_value(); }
  void placeOutline(float width) override;
  Vec2 anchor() const;
};
