"""Points and Bézier curves, as the drawings, the colouring pages and the jigsaw cuts use them."""

Point = tuple[float, float]


def bezier(control: list[Point] | tuple[Point, ...], t: float) -> Point:
    """The point at `t` (0 to 1) of the curve with these control points, of any degree."""
    points = list(control)
    while len(points) > 1:
        points = [
            (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t) for a, b in zip(points, points[1:])
        ]
    return points[0]
