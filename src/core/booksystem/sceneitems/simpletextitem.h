#pragma once

#include <string>

#include "core/booksystem/sceneitems/sceneitem.h"
#include "platform/display/text.h"

/// A translated text, wrapped in a box of fixed width, with an optional shadow and outline.
class SimpleTextItem : public SceneItem {
 public:
  SimpleTextItem() : SceneItem("simpletext") {}

  void changeText(const std::string& text);
  /// Colours the shadow too.
  void setTextColor(Color color);
  /// Builds the item again after its element was edited. What the element no longer says stays as
  /// it was, except for the shadow.
  void rebuild();

  std::string pTextAsString;
  Handle<Text> pMultiLineText;
  Handle<Text> pMultiLineTextShadow;
  /// The four copies that make the outline.
  Handle<Group> pBorderGroup;

 protected:
  void onBuild(const XmlNode& xml) override;
  virtual bool hasOutline() const { return pItemXML->number("stroke", 0) != 0; }
  /// Runs whenever `pBorderGroup` has been made anew.
  virtual void placeOutline(float /*width*/) {}

 private:
  void createStroke();

  TextStyle pOptions{.align = Align::Center, .width = 500};
  float pShadowDistance = 5;
  float pShadowAngle = 90;
};
