"""Cuts a picture into interlocking pieces: the layout, one mask per piece and the outline.

All three come from one set of cut lines, so that the masks of a level cover every pixel of the
picture exactly once and the outline shows where they meet. Every inner edge is one line shared by
the two pieces beside it, with a tab on it that bulges into one of them.

A mask lies centred on its piece's rectangle, one pixel to the unit: white shows the piece.
"""

import math
import random
import struct
import xml.etree.ElementTree as ET
import zlib
from dataclasses import dataclass

from .curves import Point, bezier
from .job import ContentError, Workshop, check_keys
from .parameters import fill
from .pictures import render

KEYS = ("grid", "picture", "centre", "tray", "slot", "tab", "seed", "colour")


_STEPS = 16  # flattened steps to one curve of a tab
_SLOT_MARGIN = 10  # between the largest piece in the tray and the slot's sides

# One tab along an edge from (0, 0) to (1, 0), bulging towards negative y: the start of each
# cubic curve is the end of the one before. Its x runs from -0.5 to 0.5 around the tab's middle,
# in shares of the tab's size; the flat runs on either side are added to reach the corners.
_TAB = [
    ((-0.08, 0.02), (-0.02, -0.04), (-0.09, -0.12)),
    ((-0.16, -0.21), (-0.14, -0.32), (0.0, -0.32)),
    ((0.14, -0.32), (0.16, -0.21), (0.09, -0.12)),
    ((0.02, -0.04), (0.08, 0.02), (0.14, 0.0)),
]
_TAB_START = -0.14
_TAB_DEPTH = 0.32


@dataclass
class Cut:
    name: str
    columns: int
    rows: int
    picture: tuple[int, int]
    centre: tuple[float, float]
    tray: int
    slot: int
    tab: float
    seed: int
    colour: str


def from_entry(name: str, entry: dict) -> Cut:
    check_keys(entry, KEYS, required=["grid", "picture", "centre", "tray", "slot"])
    grid = str(entry["grid"]).split("x")
    if len(grid) != 2 or not all(part.isdigit() and int(part) > 0 for part in grid):
        raise ContentError(f"'grid' must read like 4x3, not {entry['grid']!r}")
    columns, rows = int(grid[0]), int(grid[1])
    width, height = (int(side) for side in entry["picture"])
    tab = float(entry.get("tab", 0.9))
    if not 0 < tab <= 1:
        raise ContentError("'tab' is a share of the shorter side of a cell, above 0 and at most 1")
    if min(width // columns, height // rows) < 20:
        raise ContentError("the cells are too small to be cut")
    x, y = (float(value) for value in entry["centre"])
    return Cut(name, columns, rows, (width, height), (x, y), int(entry["tray"]),
               int(entry["slot"]), tab, int(entry.get("seed", 1)), entry.get("colour", "{plum}"))


class Pieces:
    """The cut lines of a level and the outline of each piece, in picture units."""

    def __init__(self, cut: Cut):
        self.cut = cut
        width, height = cut.picture
        self.xs = [round(width * column / cut.columns) for column in range(cut.columns + 1)]
        self.ys = [round(height * row / cut.rows) for row in range(cut.rows + 1)]
        cell = min(width / cut.columns, height / cut.rows)
        self.size = cut.tab * cell  # the width of a tab's head and neck
        self.margin = math.ceil(self.size * _TAB_DEPTH) + 2  # what a tab reaches past its cell
        chance = random.Random(cut.seed * 1000 + cut.columns * 10 + cut.rows)
        # The line under row r (between r and r + 1) at column c, from left to right, and the one
        # right of column c at row r, from top to bottom.
        self.across = {
            (column, row): self._edge(
                (self.xs[column], self.ys[row + 1]), (self.xs[column + 1], self.ys[row + 1]),
                chance)
            for row in range(cut.rows - 1)
            for column in range(cut.columns)
        }
        self.down = {
            (column, row): self._edge(
                (self.xs[column + 1], self.ys[row]), (self.xs[column + 1], self.ys[row + 1]),
                chance)
            for column in range(cut.columns - 1)
            for row in range(cut.rows)
        }

    def _edge(self, start: Point, end: Point, chance: random.Random) -> list[Point]:
        length = math.dist(start, end)
        along = ((end[0] - start[0]) / length, (end[1] - start[1]) / length)
        side = chance.choice((-1, 1))
        normal = (-along[1] * side, along[0] * side)
        middle = length / 2 + chance.uniform(-0.06, 0.06) * length
        size = self.size * chance.uniform(0.92, 1.05)

        def place(u: float, v: float) -> Point:
            s, t = middle + u * size, v * size
            return (start[0] + along[0] * s + normal[0] * t, start[1] + along[1] * s + normal[1] * t)

        points = [start, place(_TAB_START, 0)]
        at = (_TAB_START, 0.0)
        for first, second, last in _TAB:
            control = [at, first, second, last]
            for step in range(1, _STEPS + 1):
                points.append(place(*bezier(control, step / _STEPS)))
            at = last
        points.append(end)
        return points

    def outline(self, column: int, row: int) -> list[Point]:
        """The piece's border, clockwise from its top left corner."""
        x0, x1 = self.xs[column], self.xs[column + 1]
        y0, y1 = self.ys[row], self.ys[row + 1]
        top = self.across[column, row - 1] if row > 0 else [(x0, y0), (x1, y0)]
        right = self.down[column, row] if column < self.cut.columns - 1 else [(x1, y0), (x1, y1)]
        bottom = self.across[column, row] if row < self.cut.rows - 1 else [(x0, y1), (x1, y1)]
        left = self.down[column - 1, row] if column > 0 else [(x0, y0), (x0, y1)]
        return top[:-1] + right[:-1] + bottom[::-1][:-1] + left[::-1][:-1]

    def rectangle(self, column: int, row: int) -> tuple[int, int, int, int]:
        """The piece's cell, widened on every side by how far a tab may reach."""
        return (self.xs[column] - self.margin, self.ys[row] - self.margin,
                self.xs[column + 1] + self.margin, self.ys[row + 1] + self.margin)

    def mask(self, column: int, row: int) -> tuple[int, int, bytearray]:
        """White where the piece is. A pixel belongs to it when its centre lies inside."""
        left, top, right, bottom = self.rectangle(column, row)
        width, height = right - left, bottom - top
        pixels = bytearray(width * height)
        segments = _segments(self.outline(column, row))
        for line in range(height):
            y = top + line + 0.5
            crossings = sorted(
                x0 + (y - y0) * (x1 - x0) / (y1 - y0)
                for (x0, y0), (x1, y1) in segments
                if y0 <= y < y1
            )
            for start, end in zip(crossings[::2], crossings[1::2]):
                # The pixels whose centres lie in [start, end): the same rule on both sides of a
                # shared line, so that no pixel is taken twice or left out.
                first = max(math.ceil(start - 0.5 - left), 0)
                last = min(math.ceil(end - 0.5 - left), width)
                pixels[line * width + first : line * width + last] = b"\xff" * (last - first)
        return width, height, pixels


def _segments(points: list[Point]) -> list[tuple[Point, Point]]:
    """Each side of the closed polygon, from its upper to its lower end; flat ones left out, so a
    side shared by two pieces is worked out the same way for both."""
    sides = []
    for a, b in zip(points, points[1:] + points[:1]):
        if a[1] != b[1]:
            sides.append((a, b) if a[1] < b[1] else (b, a))
    return sides



def png(width: int, height: int, grey: bytes) -> bytes:
    """An RGB PNG of a grey picture."""
    rows = b"".join(
        b"\x00" + bytes(value for value in grey[row * width : (row + 1) * width] for _ in range(3))
        for row in range(height)
    )

    def chunk(kind: bytes, data: bytes) -> bytes:
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


def outputs(folder: str, cut: Cut) -> tuple[str, ...]:
    grid = f"{cut.columns}x{cut.rows}"
    masks = tuple(f"{folder}/masks/{grid}/mask{i}.png" for i in range(1, cut.columns * cut.rows + 1))
    return (f"{folder}/layouts/layout{grid}.xml", f"{folder}/layouts/outline{grid}.png") + masks


def make(workshop: Workshop, cut: Cut) -> list[bytes]:
    """The layout, the outline and the masks, in the order of `outputs`."""
    del workshop
    pieces = Pieces(cut)
    cells = [(column, row) for row in range(cut.rows) for column in range(cut.columns)]
    masks = [png(*pieces.mask(column, row)) for column, row in cells]
    return [_layout(pieces, cells), _outline(pieces)] + masks


def _layout(pieces: Pieces, cells: list[tuple[int, int]]) -> bytes:
    """Piece i is cut from the i-th item counted from the end, so the items run backwards."""
    cut = pieces.cut
    width, height = cut.picture
    grid = f"{cut.columns}x{cut.rows}"
    largest = max(
        max(right - left, bottom - top)
        for left, top, right, bottom in (pieces.rectangle(*cell) for cell in cells)
    )
    scale = math.floor((cut.slot - 2 * _SLOT_MARGIN) / largest * 1000) / 1000
    if cut.slot > cut.tray + 2 * _SLOT_MARGIN:
        raise ContentError("a slot of the tray is wider than the tray")
    root = ET.Element("layout")
    puzzle = ET.SubElement(root, "puzzle", {
        "left": _number(cut.centre[0]), "top": _number(cut.centre[1]),
        "width": str(width), "height": str(height), "rows": str(cut.rows),
        "columns": str(cut.columns), "initscale": _number(scale), "piecewidth": str(cut.slot),
    })
    outline = ET.SubElement(puzzle, "outlines", {
        "left": _number(cut.centre[0]), "top": _number(cut.centre[1]),
        "width": str(width), "height": str(height),
    })
    outline.text = f"outline{grid}.png"
    items = ET.SubElement(puzzle, "pieces")
    for cell in reversed(cells):
        left, top, right, bottom = pieces.rectangle(*cell)
        ET.SubElement(items, "item", {
            "left": _number((left + right) / 2), "top": _number((top + bottom) / 2),
            "width": str(right - left), "height": str(bottom - top),
        })
    ET.SubElement(root, "piecesbox", width=str(cut.tray + 1))
    ET.indent(root, "  ")
    return b'<?xml version="1.0"?>\n' + ET.tostring(root) + b"\n"


def _outline(pieces: Pieces) -> bytes:
    """A soft panel with the cut lines on it, to lay the pieces on."""
    cut = pieces.cut
    width, height = cut.picture
    colour = fill(cut.colour, {})
    root = ET.Element("g")
    ET.SubElement(root, "rect", x="2", y="2", width=str(width - 4), height=str(height - 4),
                  rx="6", fill="#ffffff", stroke=colour, **{"stroke-width": "4"})
    lines = list(pieces.across.values()) + list(pieces.down.values())
    for points in lines:
        data = "M " + " L ".join(f"{x:.2f} {y:.2f}" for x, y in points)
        ET.SubElement(root, "path", d=data, fill="none", stroke=colour,
                      **{"stroke-width": "3", "stroke-linejoin": "round", "stroke-dasharray": "10 7"})
    return render([root], width, height)


def _number(value: float) -> str:
    return f"{value:g}" if value != int(value) else str(int(value))
