"""Sprite sheets: a drawing posed frame by frame, and the frames' rectangles as JSON."""

import copy
import json
import math
from dataclasses import dataclass

from . import drawing, pictures, pose
from .job import ContentError, Workshop, check_keys

GAP = 2  # transparent pixels between frames, so that filtering never reads a neighbour

_PICTURE_KEYS = ("from", "size", "with", "flip", "scale")


@dataclass(frozen=True)
class Sheet:
    picture: pictures.Picture
    pose: dict
    timing: pose.Timing


def from_entry(entry: dict, folder: str) -> Sheet:
    check_keys(entry, (*_PICTURE_KEYS, "frames", "loop", "linear", "pose"), required=["frames"])
    if entry["frames"] < 1:
        raise ContentError("a sheet needs at least one frame")
    picture = {key: entry[key] for key in _PICTURE_KEYS if key in entry}
    timing = pose.Timing(entry["frames"], entry.get("loop", False), entry.get("linear", False))
    return Sheet(pictures.from_entry(picture, folder), entry.get("pose", {}), timing)


def make(workshop: Workshop, sheet: Sheet) -> list[bytes]:
    rest = pictures.compose(workshop, sheet.picture)
    scale = pictures.scale_of(rest)
    width, height = (round(side * scale) for side in drawing.size_of(rest))
    columns, rows = _grid(sheet.timing.frames, width, height)
    parts, frames = [], []
    for index in range(sheet.timing.frames):
        x, y = index % columns * (width + GAP), index // columns * (height + GAP)
        part = copy.deepcopy(rest)
        pose.apply(part, sheet.pose, index, sheet.timing)
        drawing.prefix_ids(part, f"f{index}.")
        drawing.set_box(part, x, y, width, height)
        parts.append(part)
        frames.append({"x": x, "y": y, "width": width, "height": height})
    png = pictures.render(parts, columns * (width + GAP) - GAP, rows * (height + GAP) - GAP)
    return [png, json.dumps({"scale": scale, "frames": frames}).encode()]


def _grid(count: int, width: int, height: int) -> tuple[int, int]:
    """The columns and rows that fit with the fewest empty cells, which cost time to decode."""
    most_columns, most_rows = ((pictures.MAX_PIXELS + GAP) // (s + GAP) for s in (width, height))
    grids = [(columns, math.ceil(count / columns)) for columns in range(most_columns, 0, -1)]
    grids = [(columns, rows) for columns, rows in grids if rows <= most_rows]
    if not grids:
        raise ContentError(f"{count} frames of {width} x {height} do not fit: lower the scale")
    return min(grids, key=math.prod)
