#pragma once

#include <utility>
#include <vector>

#include "platform/display/blend.h"
#include "platform/display/brush.h"
#include "platform/display/displayobject.h"
#include "platform/render/tessellator.h"

/// A filled outline with an optional stroke along it. The stroke is not part of the box.
/// A shape whose fill is transparent still takes input.
class Shape : public DisplayObject {
 public:
  Brush fill;
  Color strokeColor = kWhite;
  float strokeWidth = 0;
  Blend blend = Blend::Normal;

 protected:
  explicit Shape(Brush fill) : fill(std::move(fill)) {}

  void paintMesh(Painter& painter, const Mesh& mesh) const;
};

/// A rectangle, its corners rounded if it has a radius.
class Rectangle final : public Shape {
 public:
  /// Lies on `area` of its group.
  explicit Rectangle(const Rect& area, Brush fill = kWhite, float cornerRadius = 0);

  float width;
  float height;
  float cornerRadius;

  std::optional<Rect> box() const override { return Rect::around({}, {width, height}); }

 private:
  void paint(Painter& painter) const override;
};

class Circle final : public Shape {
 public:
  Circle(Vec2 center, float radius, Brush fill = kWhite);

  float radius;

  std::optional<Rect> box() const override { return Rect{}.grown(radius); }

 private:
  void paint(Painter& painter) const override;
  bool hitTest(Vec2 point, std::vector<Handle<DisplayObject>>&) override;

  /// The outline of the last frame, kept while neither the radius nor the magnification change:
  /// a trail of many small discs would otherwise be worked out anew at every frame.
  struct Outline {
    float radius;
    float magnification;
    Mesh mesh;
  };
  mutable std::optional<Outline> pOutline;
};

/// Any closed outline, concave or crossing itself. It is hit by its shape.
class Polygon final : public Shape {
 public:
  /// Lies on those points of its group: its position starts at the centre of their box.
  explicit Polygon(std::vector<Vec2> outline, Brush fill = kWhite);

  std::optional<Rect> box() const override { return pBox; }

 private:
  void paint(Painter& painter) const override { paintMesh(painter, pMesh); }
  bool hitTest(Vec2 point, std::vector<Handle<DisplayObject>>&) override;

  Mesh pMesh;
  Rect pBox;
};
