/*
 * Loads layouts from XML with loadLayout and checks the SceneLayer that results: where items
 * stand, how bad attributes and unknown types are passed over, and how groups, clones and removal
 * behave. The layouts share one resource path, so writing a new one replaces the last. Faults in a
 * layout are expected as reports, which a test claims with expectBadResource after the load.
 */
#include "core/booksystem/scenelayer.h"

#include "core/booksystem/sceneitems/elasticbuttonitem.h"
#include "core/booksystem/sceneitems/groupitem.h"
#include "support/testbook.h"

namespace {

class Layer : public BookTest {
 protected:
  // Dereferences the loaded layer unchecked, so the items must form a layout that loads. Tests of
  // broken layouts call loadLayout themselves and compare with nullptr.
  SceneLayer& build(const std::string& items) {
    addResource("books/test/layout.xml", "<scene><layer>" + items + "</layer></scene>");
    return *loadLayout(*gStage, "books/test/layout.xml");
  }
};

TEST_F(Layer, PlacesItemsInTheDesignAreaOrAgainstTheScreensEdges) {
  struct Case {
    int width, height;
    Vec2 middle, topLeft, bottomRight;
  };
  // A 1024 x 768 screen measures 1280 x 960 units, so "far" lands at 1280 - 10 and 960 - 20. On
  // the two wider screens "near" stays 656 units left of the middle (667 - 11 and 750 - 94), so
  // the extra width does not move it outwards.
  for (const Case& screen : {Case{1334, 750, {667, 375}, {11, 20}, {1323, 730}},
                             Case{1024, 768, {640, 480}, {10, 20}, {1270, 940}},
                             Case{1500, 750, {750, 375}, {94, 20}, {1406, 730}}}) {
    options.device = {.pixelWidth = screen.width, .pixelHeight = screen.height};
    launch();
    // "far" names both a bottom and a top distance, and the bottom one wins: 750 - 20 = 730.
    auto& layer =
        build(dot("middle") + dot("near", R"(fromdeviceleft="10" fromdevicetop="20")") +
              dot("far", R"(fromdeviceright="10" fromdevicebottom="20" fromdevicetop="5")"));
    EXPECT_EQ(layer.group("middle").contentPosition(), screen.middle);
    EXPECT_EQ(layer.group("near").contentPosition(), screen.topLeft);
    EXPECT_EQ(layer.group("far").contentPosition(), screen.bottomRight);
  }
}

TEST_F(Layer, ReadsTheCommonAttributesAndForgivesBadOnes) {
  addPicture("resource/common/dot.png");
  auto& layer = build(dot("a", R"(anchorx="0" anchory="1" xscale="2" alpha="0.5" rotation="x")") +
                      dot("b", R"(visible="yes" iscommonresource="1")") + dot("a") +
                      R"(<item type="image" id="lost" left="nan">dot.png</item>
                         <item type="hologram" id="odd"/><item type="game" id="game" gamemodule="none"/>)");

  // With anchors 0 and 1 the position (667, 375) is the box's left bottom corner. The 100 unit
  // picture is doubled in width only, giving 667 to 867 and 275 to 375.
  EXPECT_EQ(layer.group("a").contentBounds(), (Rect{667, 275, 867, 375}));
  EXPECT_EQ(layer.getItemById("a")->pInitialTransformation.alpha, 0.5f);
  EXPECT_FALSE(layer.group("b").visible);
  EXPECT_EQ(layer.item<ImageItem>("b").pMainImage->fileName(), "resource/common/dot.png");
  // "nan" is refused and counts as no value. Positions are relative to the middle of the screen,
  // so a left and top of 0 become -667 and -375.
  EXPECT_EQ(layer.group("lost").position(), (Vec2{-667, -375}));
  // Six elements go in and four items are kept.
  EXPECT_EQ(layer.pItems.size(), 4u);
  EXPECT_EQ(traced("Unknown item type: hologram") + traced("Unknown game module: none"), 2);
  for (const char* traced :
       {R"(<item id="a"> has rotation="x")", R"(<item id="b"> has visible="yes")",
        R"(<item id="lost"> has left="nan")"})
    expectBadResource(traced);
}

TEST_F(Layer, AGroupIsCentredByItsBoxAndTakesItsChildrenWithIt) {
  auto& layer =
      build(R"(<item type="group" id="g" left="666" top="480" width="400" height="400">)" +
            dot("child", R"(left="100" top="0")") + R"(<item type="odd"/></item>)");
  // A child's left and top count from the middle of its group: 667 + 100 = 767. The group's own
  // left and top give its centre, not its corner.
  EXPECT_EQ(layer.group("child").contentPosition(), (Vec2{767, 375}));
  EXPECT_EQ(layer.item<GroupItem>("g").pChildren.size(), 1u);
  EXPECT_EQ(layer.getItemById("child")->pParentItem.get(), layer.pItems.front().get());

  // Removing the group must take the child out of the layer's lookup and off the screen.
  layer.destroyItemById("g");
  step();
  EXPECT_EQ(layer.getItemById("child"), nullptr);
  EXPECT_THAT(images("dot"), IsEmpty());
}

TEST_F(Layer, GroupsNestedWithoutEndAreCutOffAndALayoutNestedFarDeeperIsBroken) {
  const auto nested = [](int depth) {
    std::string items;
    for (int i = 0; i < depth; ++i) items += R"(<item type="group">)";
    for (int i = 0; i < depth; ++i) items += "</item>";
    return items;
  };
  // The layer's list also holds nested items, so fewer than 100 means that the depth was limited
  // while the layout still loaded. At 20,000 levels the whole layout is refused instead.
  EXPECT_LT(build(nested(100)).pItems.size(), 100u);
  addResource("books/test/layout.xml", "<scene><layer>" + nested(20'000) + "</layer></scene>");
  EXPECT_EQ(loadLayout(*gStage, "books/test/layout.xml"), nullptr);
  expectBadResource("books/test/layout.xml");
}

TEST_F(Layer, ACloneLeavesTheOriginalAndItsElementAlone) {
  auto& layer = build(dot("a"));
  const SceneItem* copy = layer.clone("a", "b", Vec2{10, 20});
  EXPECT_EQ(copy, layer.getItemById("b"));
  EXPECT_EQ(copy->pDisplayGroup.position(), (Vec2{10, 20}));
  // The copy has an id of its own, so it must not write that id into the original's element.
  EXPECT_EQ(layer.getItemById("a")->pItemXML->attribute("id"), "a");
  EXPECT_EQ(layer.clone("nobody", "c"), nullptr);
}

TEST_F(Layer, AScreenGoesOnWithoutItsLayoutOrItems) {
  EXPECT_EQ(loadLayout(*gStage, "nowhere.xml"), nullptr);
  expectBadResource("nowhere.xml");
  // The item exists but is a plain image, so asking for it as a button is reported under its id.
  build(dot("notabutton")).onButton("notabutton", [] {});
  expectBadResource("notabutton");
}

}  // namespace
