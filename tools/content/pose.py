"""Poses the named groups of a drawing, for one frame of an animation or for a still picture."""

import math
import xml.etree.ElementTree as ET
from dataclasses import dataclass

from .job import ContentError, check_keys

_CHANNELS = ("x", "y", "rotate", "scale", "scalex", "scaley", "opacity", "show", "swap")


@dataclass(frozen=True)
class Timing:
    frames: int = 1
    loop: bool = False
    linear: bool = False


def apply(root: ET.Element, pose: dict, frame: int = 0, timing: Timing = Timing()) -> None:
    """`pose` maps group names to channels, each a value or a table of values by key frame."""
    for name, channels in pose.items():
        check_keys(channels, _CHANNELS)
        groups = [element for element in root.iter() if element.get("data-group") == name]
        if not groups:
            raise ContentError(f"the drawing has no group '{name}'")
        values = {key: value_at(track, frame, timing) for key, track in channels.items()}
        for group in groups:
            _pose_group(group, values)


def value_at(track: object, frame: int, timing: Timing) -> object:
    """Numbers glide from key to key, and round to the first in a loop. Other values step."""
    if not isinstance(track, dict):
        return track
    keys = sorted((int(key), value) for key, value in track.items())
    if not keys or keys[0][0] < 0 or keys[-1][0] > timing.frames:
        raise ContentError(f"key frames must lie between 0 and {timing.frames}")
    if timing.loop:
        (first, first_value), (last, last_value) = keys[0], keys[-1]
        keys = [(last - timing.frames, last_value), *keys, (first + timing.frames, first_value)]
    for (start, before), (end, after) in zip(keys, keys[1:]):
        if start <= frame < end:
            if isinstance(before, (bool, str)):
                return before
            share = (frame - start) / (end - start)
            if not timing.linear:
                share = (1 - math.cos(share * math.pi)) / 2
            return before + (after - before) * share
    return keys[0][1] if frame < keys[0][0] else keys[-1][1]


def _pose_group(group: ET.Element, values: dict) -> None:
    x, y = map(float, group.get("data-pivot", "0 0").split())
    scale = values.get("scale", 1)
    group.set(
        "transform",
        f"{group.get('transform', '')} translate({x + values.get('x', 0)} {y + values.get('y', 0)})"
        f" rotate({values.get('rotate', 0)})"
        f" scale({scale * values.get('scalex', 1)} {scale * values.get('scaley', 1)})"
        f" translate({-x} {-y})".strip(),
    )
    if "opacity" in values:
        group.set("opacity", str(values["opacity"]))
    if "show" in values:
        _show(group, values["show"])
    if "swap" in values:
        if values["swap"] not in (child.get("data-group") for child in group):
            raise ContentError(f"'{group.get('data-group')}' has no child '{values['swap']}'")
        for child in group:
            _show(child, child.get("data-group") == values["swap"])


def _show(element: ET.Element, shown: bool) -> None:
    element.set("display", "inline" if shown else "none")
