"""Makes a shape to trace from its strokes: the guide points, the mask and the picture.

All three come from the same strokes, so that the points always lie on the track that the mask
lets the finger follow, and the picture shows that track.

Strokes are SVG path data in absolute M, L, Q, C and A (circular arcs) commands, in units from the
middle of the box, y downwards. Each string is one stroke, traced in the order written.
"""

import json
import math
import xml.etree.ElementTree as ET
from dataclasses import dataclass, field

from .curves import Point, bezier
from .job import ContentError, Workshop, check_keys
from .parameters import fill
from .pictures import DEFAULT_SCALE, render

KEYS = ("box", "strokes", "colour", "width", "spacing")


_TRACK_WIDTH = 70  # what the picture shows
_MASK_MARGIN = 40  # the mask is wider by this, so a wobbly finger stays on the shape
_SPACING = 110  # the most between two guide points, along the stroke
_FLATNESS = 2  # units per flattened step


@dataclass
class Shape:
    id: str
    box: tuple[float, float]
    strokes: list[str]
    colour: str = "{blue}"
    width: float = _TRACK_WIDTH
    spacing: float = _SPACING
    points: list[list[Point]] = field(default_factory=list)


def from_entry(name: str, entry: dict) -> Shape:
    check_keys(entry, KEYS, required=["box", "strokes"])
    width, height = entry["box"]
    strokes = entry["strokes"]
    if not strokes or not all(isinstance(stroke, str) for stroke in strokes):
        raise ContentError("'strokes' must be a list of path data")
    shape = Shape(
        name,
        (float(width), float(height)),
        strokes,
        entry.get("colour", "{blue}"),
        float(entry.get("width", _TRACK_WIDTH)),
        float(entry.get("spacing", _SPACING)),
    )
    shape.points = [guide_points(stroke, shape.spacing) for stroke in strokes]
    half = (shape.box[0] / 2, shape.box[1] / 2)
    reach = (shape.width + _MASK_MARGIN) / 2
    for x, y in (point for stroke in shape.points for point in stroke):
        if abs(x) + reach > half[0] or abs(y) + reach > half[1]:
            raise ContentError(f"the track at ({x:g}, {y:g}) leaves the box")
    return shape


def make(workshop: Workshop, shape: Shape) -> list[bytes]:
    """The shape file, the mask and the picture."""
    del workshop
    data = {
        "id": shape.id,
        "mask": f"mask{shape.id}.png",
        "paths": [[{"x": x, "y": y} for x, y in stroke] for stroke in shape.points],
    }
    text = json.dumps(data, indent=1).encode() + b"\n"
    width, height = shape.box
    mask = _drawing(shape, 1, [("#000", None, None), (None, shape.width + _MASK_MARGIN, "#fff")])
    colour = fill(shape.colour, {})
    picture = _drawing(
        shape,
        DEFAULT_SCALE,
        [
            (None, shape.width + 12, fill("{colour:dark}", {"colour": colour})),
            (None, shape.width, fill("{colour:light}", {"colour": colour})),
            (None, 10, colour, "1 22"),
        ],
    )
    return [
        text,
        render([mask], round(width), round(height)),
        render([picture], round(width * DEFAULT_SCALE), round(height * DEFAULT_SCALE)),
    ]


def _drawing(shape: Shape, scale: float, layers: list[tuple]) -> ET.Element:
    """The strokes drawn over each other as `layers` of (background, width, colour[, dashes])."""
    width, height = shape.box
    root = ET.Element("g", transform=f"scale({scale}) translate({width / 2} {height / 2})")
    for layer in layers:
        background, line, colour = layer[:3]
        if background:
            ET.SubElement(
                root, "rect", x=str(-width / 2), y=str(-height / 2), width=str(width),
                height=str(height), fill=background,
            )
            continue
        for stroke in shape.strokes:
            attributes = {
                "d": stroke, "fill": "none", "stroke": colour or "#fff", "stroke-width": str(line),
                "stroke-linecap": "round", "stroke-linejoin": "round",
            }
            if len(layer) > 3:
                attributes["stroke-dasharray"] = layer[3]
            ET.SubElement(root, "path", attributes)
    return root


def guide_points(data: str, spacing: float) -> list[Point]:
    """Points along a stroke: at its start, at the end of every command, and between them as
    evenly as their length allows, none further apart than `spacing`."""
    pieces = _pieces(data)
    if not pieces:
        raise ContentError(f"the stroke '{data}' draws nothing")
    points = [pieces[0][0]]
    for piece in pieces:
        lengths = [0.0]
        for a, b in zip(piece, piece[1:]):
            lengths.append(lengths[-1] + math.dist(a, b))
        count = max(1, math.ceil(lengths[-1] / spacing - 1e-6))
        for step in range(1, count + 1):
            points.append(_along(piece, lengths, lengths[-1] * step / count))
    return [(round(x, 1), round(y, 1)) for x, y in points]


def _along(line: list[Point], lengths: list[float], distance: float) -> Point:
    for index in range(1, len(line)):
        if lengths[index] >= distance - 1e-9:
            span = lengths[index] - lengths[index - 1]
            share = 0 if span == 0 else (distance - lengths[index - 1]) / span
            (x0, y0), (x1, y1) = line[index - 1], line[index]
            return x0 + (x1 - x0) * share, y0 + (y1 - y0) * share
    return line[-1]


def _pieces(data: str) -> list[list[Point]]:
    """Each drawing command of the path data, flattened into a line."""
    words = data.replace(",", " ").split()
    pieces, at, index = [], None, 0

    def numbers(count: int) -> list[float]:
        nonlocal index
        values = words[index : index + count]
        if len(values) < count:
            raise ContentError(f"'{data}' ends too soon")
        index += count
        try:
            return [float(value) for value in values]
        except ValueError:
            raise ContentError(f"'{data}' has a word that is not a number") from None

    while index < len(words):
        command = words[index]
        index += 1
        if command == "M":
            if at is not None:
                raise ContentError(f"'{data}': one stroke moves once, at its start")
            at = tuple(numbers(2))
            continue
        if at is None:
            raise ContentError(f"'{data}' must begin with M")
        if command == "L":
            end = tuple(numbers(2))
            line = [at, end]
        elif command == "Q":
            cx, cy, x, y = numbers(4)
            line = _curve([at, (cx, cy), (x, y)])
        elif command == "C":
            x1, y1, x2, y2, x, y = numbers(6)
            line = _curve([at, (x1, y1), (x2, y2), (x, y)])
        elif command == "A":
            rx, ry, _rotation, large, sweep, x, y = numbers(7)
            if rx != ry:
                raise ContentError(f"'{data}': only circular arcs")
            line = _arc(at, rx, bool(large), bool(sweep), (x, y))
        else:
            raise ContentError(f"'{data}': unknown command '{command}'")
        pieces.append(line)
        at = line[-1]
    return pieces


def _curve(control: list[Point]) -> list[Point]:
    rough = sum(math.dist(a, b) for a, b in zip(control, control[1:]))
    steps = max(2, math.ceil(rough / _FLATNESS))
    return [bezier(control, step / steps) for step in range(steps + 1)]



def _arc(start: Point, radius: float, large: bool, sweep: bool, end: Point) -> list[Point]:
    """A circular arc as SVG draws it: with y downwards, `sweep` turns clockwise on the screen."""
    chord = math.dist(start, end)
    if chord == 0:
        raise ContentError("an arc that ends where it starts: split it in two")
    radius = max(radius, chord / 2)
    middle = ((start[0] + end[0]) / 2, (start[1] + end[1]) / 2)
    offset = math.sqrt(max(radius**2 - (chord / 2) ** 2, 0))
    normal = (-(end[1] - start[1]) / chord, (end[0] - start[0]) / chord)
    side = 1 if large != sweep else -1
    centre = (middle[0] + side * offset * normal[0], middle[1] + side * offset * normal[1])
    begin = math.atan2(start[1] - centre[1], start[0] - centre[0])
    finish = math.atan2(end[1] - centre[1], end[0] - centre[0])
    turn = finish - begin
    if sweep and turn <= 0:
        turn += 2 * math.tau / 2
    if not sweep and turn >= 0:
        turn -= 2 * math.tau / 2
    steps = max(2, math.ceil(abs(turn) * radius / _FLATNESS))
    return [
        (
            centre[0] + radius * math.cos(begin + turn * step / steps),
            centre[1] + radius * math.sin(begin + turn * step / steps),
        )
        for step in range(steps + 1)
    ]
