"""Makes a colouring page from one drawing: its regions, its line art and its thumbnail.

The regions (a JSON file of lines and cubic curves) and the line art are both drawn from the same
outlines, cut into the very points that the app draws the regions with, so that every line lies on
the edge of a region and no region shows past its line.

In the drawing (viewBox 0 0 1024 750), each filled path, circle, ellipse, rect or polygon is a
region, stacked in document order; its fill only colours the thumbnail. A shape with fill="none"
is a line of ink inside the regions, and a shape with data-ink is filled with ink; neither is a
region. Groups may carry transforms. A region must leave room for a small finger: a square of
`finger` units must fit in what is seen of it, between its lines.
"""

import json
import math
import re
import xml.etree.ElementTree as ET
from dataclasses import dataclass

from . import drawing
from .curves import Point, bezier
from .job import ContentError, Workshop, check_keys, run
from .pictures import DEFAULT_SCALE, render

KEYS = ("from", "finger", "offset")

PAGE = (1024, 750)
THUMBNAIL = (130, 95)
INK = "#4a2a48"
INK_WIDTH = 7
SUBDIVISIONS = 5  # the points of a curve between its ends, as the app cuts it
FINGER = 56

_LONGEST_CURVE = 48  # units along a curve's control polygon before it is cut in two
_WHITE = [255, 255, 255]
_CHECK_SCALE = 0.5  # pixels per unit of the finger test

Matrix = tuple[float, float, float, float, float, float]
_IDENTITY: Matrix = (1, 0, 0, 1, 0, 0)


@dataclass
class Page:
    drawing: str
    finger: float = FINGER
    # The shift that the paint menu gives the page's regions, which the line art must share.
    offset: tuple[float, float] = (0, 0)


@dataclass
class Region:
    """A closed outline of lines (two points) and curves (four)."""

    name: str
    segments: list[tuple[Point, ...]]
    colour: str

    def points(self) -> list[Point]:
        """The outline as the app draws it, its last point back on its first."""
        points = [self.segments[0][0]]
        for segment in self.segments:
            if len(segment) == 4:
                points += [bezier(segment, i / (SUBDIVISIONS + 1)) for i in range(1, 7)]
            else:
                points.append(segment[1])
        return points


def from_entry(entry: dict, folder: str) -> Page:
    check_keys(entry, KEYS, required=["from"])
    x, y = entry.get("offset", (0, 0))
    return Page(
        drawing.locate(entry["from"], folder), float(entry.get("finger", FINGER)), (x, y)
    )


def make(workshop: Workshop, page: Page) -> list[bytes]:
    """The regions' JSON, the line art and the thumbnail."""
    root = drawing.load(workshop, page.drawing, {}, {})
    if drawing.size_of(root) != PAGE:
        raise ContentError(f"a page is {PAGE[0]} x {PAGE[1]}: set the viewBox so")
    regions, others = _read(root)
    if not regions:
        raise ContentError("the drawing has no filled shape")
    offset = _centring(regions, page.offset)
    regions = [_moved(region, offset) for region in regions]
    for region in regions:
        for x, y in region.points():
            if not (INK_WIDTH / 2 <= x <= PAGE[0] - INK_WIDTH / 2) or not (0 <= y <= PAGE[1]):
                raise ContentError(f"the region {region.name} leaves the page once centred")
    layers = _layers(regions, others, offset)
    _check_fingers(regions, layers, page.finger)
    return [_json(regions), _line_art(layers), _thumbnail(layers)]


def _read(root: ET.Element) -> tuple[list[Region], list[tuple]]:
    """The regions, and every shape in document order as (kind, element or region, matrix)."""
    regions, order = [], []

    def visit(element: ET.Element, matrix: Matrix, inherited: dict[str, str]) -> None:
        matrix = _multiply(matrix, _transform(element.get("transform", "")))
        inherited = inherited | {k: v for k, v in element.attrib.items() if k in _INHERITED}
        if element.tag in ("g", "svg"):
            for child in element:
                visit(child, matrix, inherited)
            return
        if element.tag not in _OUTLINES:
            if element.tag not in ("defs", "title", "desc"):
                raise ContentError(f"a page cannot hold <{element.tag}>")
            return
        name = element.get("id") or f"{element.tag} {len(order) + 1}"
        if inherited.get("fill") == "none":
            line = _copy(element)
            line.set("stroke-width", inherited.get("stroke-width", str(INK_WIDTH)))
            order.append(("line", line, matrix))
        elif "data-ink" in inherited:
            order.append(("ink", element, matrix))
        else:
            for index, outline in enumerate(_OUTLINES[element.tag](element)):
                if not outline:
                    continue
                segments = [tuple(_apply(matrix, p) for p in segment) for segment in outline]
                label = name if index == 0 else f"{name}.{index + 1}"
                region = Region(label, _closed(segments), inherited.get("fill", "#000"))
                regions.append(region)
                order.append(("region", region, None))

    for child in root:
        visit(child, _IDENTITY, {})
    return regions, order


def _centring(regions: list[Region], shift: tuple[float, float]) -> Point:
    """What moves the regions' joint bounds, as the app finds them, onto the page's middle
    moved by `shift`, where the app puts them."""
    xs = [x for region in regions for x, _ in region.points()]
    ys = [y for region in regions for _, y in region.points()]
    middle = PAGE[0] / 2 + shift[0], PAGE[1] / 2 + shift[1]
    return middle[0] - (min(xs) + max(xs)) / 2, middle[1] - (min(ys) + max(ys)) / 2


def _moved(region: Region, offset: Point) -> Region:
    def place(point: Point) -> Point:
        return round(point[0] + offset[0], 2), round(point[1] + offset[1], 2)

    segments = [tuple(place(point) for point in segment) for segment in region.segments]
    # Rounding must not open a closed path: the app closes only exact matches.
    start = segments[0][0]
    segments[-1] = (*segments[-1][:-1], start)
    return Region(region.name, segments, region.colour)


def _json(regions: list[Region]) -> bytes:
    shapes = []
    for region in regions:
        shape = [{"name": region.name}, {"fill": _WHITE}]
        for segment in region.segments:
            key = "bezier" if len(segment) == 4 else "line"
            shape.append({key: [coordinate for point in segment for coordinate in point]})
        shapes.append(shape)
    return (json.dumps(shapes, separators=(",", ":")) + "\n").encode()


# The drawn page. Each layer is an SVG element in page units; the regions are polygons through
# their points, in black on white, and the rest in black.


def _layers(regions: list[Region], order: list[tuple], offset: Point) -> list[tuple]:
    moved = iter(regions)
    shift = (1, 0, 0, 1, *offset)
    layers = []
    for kind, item, matrix in order:
        if kind == "region":
            region = next(moved)
            points = " ".join(f"{x:g},{y:g}" for x, y in region.points()[:-1])
            layers.append(("region", ET.Element("polygon", points=points), region.colour))
            continue
        element = ET.Element(item.tag, {k: v for k, v in item.attrib.items() if k in _GEOMETRY})
        element.set("transform", "matrix({} {} {} {} {} {})".format(*_multiply(shift, matrix)))
        if kind == "line":
            element.attrib.update({"fill": "none", "stroke-width": item.get("stroke-width")})
        layers.append((kind, element, None))
    return layers


def _inked(layers: list[tuple], ink: str, paper: str, coloured: bool, thick: float = 1) -> ET.Element:
    group = ET.Element("g", {"stroke-linejoin": "round", "stroke-linecap": "round"})
    for kind, element, colour in layers:
        element = _copy(element)
        if kind == "region":
            fill = colour if coloured else paper
            element.attrib.update(fill=fill, stroke=ink, **{"stroke-width": str(INK_WIDTH * thick)})
        elif kind == "line":
            element.set("stroke", ink)
            element.set("stroke-width", f"{float(element.get('stroke-width')) * thick:g}")
        else:
            element.attrib.update(fill=ink, stroke="none")
        group.append(element)
    return group


def _line_art(layers: list[tuple]) -> bytes:
    """The lines alone: black on white turned into ink on nothing."""
    red, green, blue = (int(INK[i : i + 2], 16) / 255 for i in (1, 3, 5))
    finish = ET.fromstring(
        '<filter id="ink" x="0" y="0" width="1" height="1" filterUnits="userSpaceOnUse"'
        ' color-interpolation-filters="sRGB"><feColorMatrix type="matrix" values="'
        f'0 0 0 0 {red} 0 0 0 0 {green} 0 0 0 0 {blue} -1 0 0 1 0"/></filter>'
    )
    finish.attrib.update(width=str(PAGE[0]), height=str(PAGE[1]))
    art = _inked(layers, "#000", "#fff", coloured=False)
    art.set("filter", "url(#ink)")
    scaled = ET.Element("g", transform=f"scale({DEFAULT_SCALE})")
    scaled.extend([finish, art])
    return render([scaled], PAGE[0] * DEFAULT_SCALE, PAGE[1] * DEFAULT_SCALE)


def _thumbnail(layers: list[tuple]) -> bytes:
    """The page coloured in, on a rounded card."""
    width, height = THUMBNAIL
    card = ET.Element("g", transform=f"scale({DEFAULT_SCALE})")
    ET.SubElement(card, "clipPath", id="card").append(
        ET.Element("rect", width=str(width), height=str(height), rx="14")
    )
    ET.SubElement(card, "rect", width=str(width), height=str(height), rx="14", fill="#fff")
    inner = ET.SubElement(card, "g", {"clip-path": "url(#card)"})
    factor = min((width - 12) / PAGE[0], (height - 12) / PAGE[1])
    left, top = (width - PAGE[0] * factor) / 2, (height - PAGE[1] * factor) / 2
    page = ET.SubElement(inner, "g", transform=f"translate({left} {top}) scale({factor})")
    page.append(_inked(layers, INK, "#fff", coloured=True, thick=2))
    ET.SubElement(
        card, "rect", x="1.5", y="1.5", width=str(width - 3), height=str(height - 3), rx="13",
        fill="none", stroke="#e0a96d", **{"stroke-width": "3"},
    )
    return render([card], width * DEFAULT_SCALE, height * DEFAULT_SCALE)


def _check_fingers(regions: list[Region], layers: list[tuple], finger: float) -> None:
    """Fails unless a square of `finger` units fits in what is seen of every region.

    Each region is drawn alone in white with its line, under the regions above it in black, and
    then worn away by half the finger on every side: something must be left.
    """
    scale, columns = _CHECK_SCALE, 4
    width, height = (round(side * scale) for side in PAGE)
    drawn = [element for kind, element, _ in layers if kind == "region"]
    tiles = []
    for tile in range(len(drawn)):
        left, top = tile % columns * width, tile // columns * height
        group = ET.Element("g", transform=f"translate({left} {top})", filter="url(#finger)")
        ET.SubElement(group, "rect", width=str(width), height=str(height), fill="#000")
        page = ET.SubElement(group, "g", {"transform": f"scale({scale})", "stroke": "#000"})
        page.set("stroke-width", str(INK_WIDTH))
        for index in range(tile, len(drawn)):
            element = _copy(drawn[index])
            element.set("fill", "#fff" if index == tile else "#000")
            page.append(element)
        tiles.append(group)
    total = (columns * width, math.ceil(len(tiles) / columns) * height)
    # A square wears away as fast in two passes of a line each, and each tile on its own.
    radius = f"{finger * scale / 2:g}"
    finish = ET.fromstring(
        f'<filter id="finger" filterUnits="userSpaceOnUse" x="0" y="0" width="{width}"'
        f' height="{height}"><feMorphology operator="erode" radius="{radius} 0"/>'
        f'<feMorphology operator="erode" radius="0 {radius}"/></filter>'
    )
    (row_length, _), body = _pnm(run("pngtopnm", stdin=render([finish, *tiles], *total)))
    small = []
    for tile, region in enumerate(regions):
        left, top = tile % columns * width, tile // columns * height
        rows = range(top, top + height)
        starts = ((row * row_length + left) * 3 for row in rows)
        if max(max(body[start : start + width * 3 : 3]) for start in starts) < 128:
            small.append(region.name)
    if small:
        names = ", ".join(small)
        raise ContentError(f"too small for a finger of {finger:g} units: {names}")


def _pnm(data: bytes) -> tuple[tuple[int, int], bytes]:
    words = data.split(maxsplit=4)
    if words[0] != b"P6":
        raise ContentError("pngtopnm gave no colour picture")
    return (int(words[1]), int(words[2])), words[4]


def _copy(element: ET.Element) -> ET.Element:
    copy = ET.Element(element.tag, dict(element.attrib))
    copy.extend(list(element))
    return copy


# Outlines of the shapes, as lists of segments: a line is two points, a curve four.

_GEOMETRY = {
    "d", "cx", "cy", "r", "rx", "ry", "x", "y", "width", "height", "points",
    "stroke-linecap", "stroke-dasharray",
}
_INHERITED = {"fill", "data-ink", "stroke-width"}
_KAPPA = 0.5522847498  # puts the control points of a quarter circle


def _number(element: ET.Element, name: str, default: float = 0) -> float:
    try:
        return float(element.get(name, default))
    except ValueError:
        raise ContentError(f"<{element.tag}> has {name}={element.get(name)!r}") from None


def _ellipse(element: ET.Element) -> list[list[tuple]]:
    cx, cy = _number(element, "cx"), _number(element, "cy")
    if element.tag == "circle":
        rx = ry = _number(element, "r")
    else:
        rx, ry = _number(element, "rx"), _number(element, "ry")
    if rx <= 0 or ry <= 0:
        raise ContentError(f"<{element.tag}> of no size")
    k = _KAPPA
    quarters = [((1, 0), (1, k), (k, 1), (0, 1)), ((0, 1), (-k, 1), (-1, k), (-1, 0)),
                ((-1, 0), (-1, -k), (-k, -1), (0, -1)), ((0, -1), (k, -1), (1, -k), (1, 0))]
    return [[tuple((cx + rx * u, cy + ry * v) for u, v in quarter) for quarter in quarters]]


def _rect(element: ET.Element) -> list[list[tuple]]:
    x, y = _number(element, "x"), _number(element, "y")
    width, height = _number(element, "width"), _number(element, "height")
    radius = min(_number(element, "rx", element.get("ry", 0)), width / 2, height / 2)
    if radius <= 0:
        corners = [(x, y), (x + width, y), (x + width, y + height), (x, y + height)]
        return [[(a, b) for a, b in zip(corners, corners[1:] + corners[:1])]]
    r = radius
    d = (f"M {x + r} {y} H {x + width - r} A {r} {r} 0 0 1 {x + width} {y + r} "
         f"V {y + height - r} A {r} {r} 0 0 1 {x + width - r} {y + height} H {x + r} "
         f"A {r} {r} 0 0 1 {x} {y + height - r} V {y + r} A {r} {r} 0 0 1 {x + r} {y} Z")
    return _path_outlines(d)


def _polygon(element: ET.Element) -> list[list[tuple]]:
    numbers = [float(n) for n in re.findall(_NUMBER, element.get("points", ""))]
    corners = list(zip(numbers[::2], numbers[1::2]))
    if len(corners) < 3:
        raise ContentError("a <polygon> of fewer than three corners")
    return [[(a, b) for a, b in zip(corners, corners[1:] + corners[:1])]]


def _path(element: ET.Element) -> list[list[tuple]]:
    return _path_outlines(element.get("d", ""))


_NUMBER = r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?"
_TOKENS = re.compile(rf"([MmLlHhVvCcSsQqTtAaZz])|({_NUMBER})")
_ARGUMENTS = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "S": 4, "Q": 4, "T": 2, "A": 7, "Z": 0}


def _path_outlines(data: str) -> list[list[tuple]]:
    """Each subpath of SVG path data as lines and cubic curves."""
    tokens = [(command, float(number) if number else None) for command, number in _TOKENS.findall(data)]
    outlines, segments = [], []
    at = start = (0.0, 0.0)
    control = None  # the last curve's second control point, for S and T
    index, command = 0, None
    while index < len(tokens):
        if tokens[index][0]:
            command = tokens[index][0]
            index += 1
        elif command is None:
            raise ContentError(f"path data must begin with a command: '{data[:40]}'")
        upper, relative = command.upper(), command.islower()
        count = _ARGUMENTS[upper]
        values = [number for _, number in tokens[index : index + count]]
        if len(values) < count or any(value is None for value in values):
            raise ContentError(f"path data ends too soon: '{data[:40]}'")
        index += count
        base = at if relative else (0.0, 0.0)

        def point(i: int) -> Point:
            return base[0] + values[i], base[1] + values[i + 1]

        if upper == "M":
            if segments:
                outlines.append(segments)
            segments, at = [], point(0)
            start, control = at, None
            command = "l" if relative else "L"
            continue
        if upper == "Z":
            if segments:
                outlines.append(segments)
            segments, at, control = [], start, None
            continue
        if upper in "LHV":
            if upper == "H":
                end = (base[0] + values[0] if relative else values[0], at[1])
            elif upper == "V":
                end = (at[0], base[1] + values[0] if relative else values[0])
            else:
                end = point(0)
            segments.append((at, end))
            at, control = end, None
        elif upper in "CS":
            if upper == "C":
                first, second, end = point(0), point(2), point(4)
            else:
                first = (2 * at[0] - control[0], 2 * at[1] - control[1]) if control else at
                second, end = point(0), point(2)
            segments.append((at, first, second, end))
            at, control = end, second
        elif upper in "QT":
            if upper == "Q":
                middle, end = point(0), point(2)
            else:
                middle = (2 * at[0] - control[0], 2 * at[1] - control[1]) if control else at
                end = point(0)
            segments.append(_quadratic(at, middle, end))
            at, control = end, middle
        else:
            end = point(5)
            segments += _arc(at, values[0], values[1], values[2], bool(values[3]), bool(values[4]), end)
            at, control = end, None
    if segments:
        outlines.append(segments)
    return outlines


def _quadratic(a: Point, b: Point, c: Point) -> tuple[Point, ...]:
    return (a, (a[0] + 2 / 3 * (b[0] - a[0]), a[1] + 2 / 3 * (b[1] - a[1])),
            (c[0] + 2 / 3 * (b[0] - c[0]), c[1] + 2 / 3 * (b[1] - c[1])), c)


def _arc(start: Point, rx: float, ry: float, angle: float, large: bool, sweep: bool,
         end: Point) -> list[tuple[Point, ...]]:
    """An elliptical arc as SVG defines it, in curves of at most a quarter turn."""
    if start == end:
        return []
    rx, ry = abs(rx), abs(ry)
    if rx == 0 or ry == 0:
        return [(start, end)]
    phi = math.radians(angle)
    cos, sin = math.cos(phi), math.sin(phi)
    dx, dy = (start[0] - end[0]) / 2, (start[1] - end[1]) / 2
    x1, y1 = cos * dx + sin * dy, -sin * dx + cos * dy
    grow = x1**2 / rx**2 + y1**2 / ry**2
    if grow > 1:
        rx, ry = rx * math.sqrt(grow), ry * math.sqrt(grow)
    share = (rx**2 * ry**2 - rx**2 * y1**2 - ry**2 * x1**2) / (rx**2 * y1**2 + ry**2 * x1**2)
    root = math.sqrt(max(share, 0)) * (-1 if large == sweep else 1)
    cx1, cy1 = root * rx * y1 / ry, -root * ry * x1 / rx
    cx = cos * cx1 - sin * cy1 + (start[0] + end[0]) / 2
    cy = sin * cx1 + cos * cy1 + (start[1] + end[1]) / 2

    def turn(u: Point, v: Point) -> float:
        return math.atan2(u[0] * v[1] - u[1] * v[0], u[0] * v[0] + u[1] * v[1])

    begin = turn((1, 0), ((x1 - cx1) / rx, (y1 - cy1) / ry))
    span = turn(((x1 - cx1) / rx, (y1 - cy1) / ry), ((-x1 - cx1) / rx, (-y1 - cy1) / ry))
    if not sweep and span > 0:
        span -= math.tau
    elif sweep and span < 0:
        span += math.tau
    pieces = max(1, math.ceil(abs(span) / (math.pi / 2) - 1e-9))
    step = span / pieces
    k = 4 / 3 * math.tan(step / 4)

    def on(theta: float, scale: float = 1, derivative: bool = False) -> Point:
        u, v = (-math.sin(theta), math.cos(theta)) if derivative else (math.cos(theta), math.sin(theta))
        u, v = u * rx * scale, v * ry * scale
        return cos * u - sin * v + (0 if derivative else cx), sin * u + cos * v + (0 if derivative else cy)

    segments, at = [], start
    for piece in range(pieces):
        a, b = begin + piece * step, begin + (piece + 1) * step
        ta, tb = on(a, k, True), on(b, k, True)
        finish = end if piece == pieces - 1 else on(b)
        pa, pb = on(a), on(b)
        segments.append((at, (pa[0] + ta[0], pa[1] + ta[1]), (pb[0] - tb[0], pb[1] - tb[1]), finish))
        at = finish
    return segments


_OUTLINES = {
    "path": _path, "circle": _ellipse, "ellipse": _ellipse, "rect": _rect, "polygon": _polygon,
}


def _closed(segments: list[tuple]) -> list[tuple]:
    """The outline with a line back to its start, and its long curves cut in two."""
    segments = [piece for segment in segments for piece in _cut(segment)]
    if math.dist(segments[-1][-1], segments[0][0]) > 0.01:
        segments.append((segments[-1][-1], segments[0][0]))
    return segments


def _cut(segment: tuple) -> list[tuple]:
    if len(segment) == 2:
        return [segment]
    length = sum(math.dist(a, b) for a, b in zip(segment, segment[1:]))
    if length <= _LONGEST_CURVE:
        return [segment]
    a, b, c, d = segment
    ab, bc, cd = _half(a, b), _half(b, c), _half(c, d)
    abc, bcd = _half(ab, bc), _half(bc, cd)
    middle = _half(abc, bcd)
    return _cut((a, ab, abc, middle)) + _cut((middle, bcd, cd, d))


def _half(a: Point, b: Point) -> Point:
    return (a[0] + b[0]) / 2, (a[1] + b[1]) / 2



# Transforms, as (a, b, c, d, e, f) of SVG's matrix.


def _transform(text: str) -> Matrix:
    matrix = _IDENTITY
    for name, arguments in re.findall(r"(\w+)\s*\(([^)]*)\)", text):
        values = [float(n) for n in re.findall(_NUMBER, arguments)]
        if name == "translate":
            step = (1, 0, 0, 1, values[0], values[1] if len(values) > 1 else 0)
        elif name == "scale":
            step = (values[0], 0, 0, values[-1], 0, 0)
        elif name == "rotate":
            a = math.radians(values[0])
            step = (math.cos(a), math.sin(a), -math.sin(a), math.cos(a), 0, 0)
            if len(values) == 3:
                step = _multiply(_multiply((1, 0, 0, 1, values[1], values[2]), step),
                                 (1, 0, 0, 1, -values[1], -values[2]))
        elif name == "matrix":
            step = tuple(values)
        else:
            raise ContentError(f"the transform {name} is not read")
        matrix = _multiply(matrix, step)
    return matrix


def _multiply(m: Matrix, n: Matrix) -> Matrix:
    a, b, c, d, e, f = m
    return (a * n[0] + c * n[1], b * n[0] + d * n[1], a * n[2] + c * n[3], b * n[2] + d * n[3],
            a * n[4] + c * n[5] + e, b * n[4] + d * n[5] + f)


def _apply(m: Matrix, p: Point) -> Point:
    return m[0] * p[0] + m[2] * p[1] + m[4], m[1] * p[0] + m[3] * p[1] + m[5]
