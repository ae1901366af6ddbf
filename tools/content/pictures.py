"""Renders props and drawings to PNG or JPEG, plain or as a silhouette or a sticker."""

import re
import xml.etree.ElementTree as ET
from dataclasses import dataclass, field

from . import drawing, pose
from .drawing import Size
from .job import ContentError, Workshop, check_keys, run
from .parameters import fill

DEFAULT_SCALE = 2
MAX_PIXELS = 4096
KEYS = ("from", "size", "with", "pose", "flip", "scale", "format", "silhouette", "sticker")

_SILHOUETTE_COLOUR = "#b9a3b5"
_STICKER_MARGIN = 0.085  # of the longer side: room for the border and its shadow

# The steep alpha ramp leaves soft shadows out of the shape.
_SILHOUETTE = """<filter id="finish" {region}>
  <feComponentTransfer result="shape"><feFuncA type="linear" slope="2" intercept="-.7"/>
  </feComponentTransfer>
  <feFlood flood-color="{colour}"/><feComposite in2="shape" operator="in"/>
</filter>"""

# Blurring and sharpening again grows a shape with round corners; twice keeps the edge smooth.
_STICKER = """<filter id="finish" {region}>
  <feGaussianBlur in="SourceAlpha" stdDeviation="{blur}"/>
  <feComponentTransfer><feFuncA type="linear" slope="14" intercept="-.6"/></feComponentTransfer>
  <feGaussianBlur stdDeviation="{blur}"/>
  <feComponentTransfer result="cut"><feFuncA type="linear" slope="14" intercept="-2.4"/>
  </feComponentTransfer>
  <feFlood flood-color="#fff"/><feComposite in2="cut" operator="in" result="border"/>
  <feGaussianBlur in="cut" stdDeviation="{blur}"/><feOffset dy="{blur}" result="soft"/>
  <feFlood flood-color="#3b2a4a" flood-opacity=".3"/><feComposite in2="soft" operator="in"/>
  <feMerge><feMergeNode/><feMergeNode in="border"/><feMergeNode in="SourceGraphic"/></feMerge>
</filter>"""


@dataclass
class Picture:
    """`source` names a prop or a drawing, or is another picture to start from."""

    source: "str | Picture"
    size: float | list[float] | None = None
    values: dict[str, str] = field(default_factory=dict)
    pose: dict = field(default_factory=dict)
    flip: bool = False
    scale: float | None = None
    format: str = "png"
    silhouette: bool | str = False
    sticker: bool = False


def from_entry(entry: dict, folder: str) -> Picture:
    check_keys(entry, KEYS, required=["from"])
    return Picture(
        drawing.locate(entry["from"], folder),
        values={key: str(value) for key, value in entry.get("with", {}).items()},
        **{key: value for key, value in entry.items() if key not in ("from", "with")},
    )


def from_drawing(name: str, text: bytes) -> Picture:
    # Every run asks this of every drawing, and parsing them all would be too slow.
    chosen = re.search(rb"""<svg\b[^>]*\bdata-format=["'](\w+)""", text)
    return Picture(name, format=chosen[1].decode() if chosen else "png")


def make(workshop: Workshop, picture: Picture) -> list[bytes]:
    root = compose(workshop, picture)
    width, height = (round(side * scale_of(root)) for side in drawing.size_of(root))
    drawing.set_box(root, 0, 0, width, height)
    png = render([root], width, height)
    if picture.format == "png":
        return [png]
    if picture.format != "jpg":
        raise ContentError(f"unknown format '{picture.format}'")
    pixels = run("pngtopnm", "-mix", "-background", "#ffffff", stdin=png)
    return [run("cjpeg", "-quality", 92, "-sample", "1x1", "-optimize", stdin=pixels)]


def compose(workshop: Workshop, picture: Picture) -> ET.Element:
    """The picture as an SVG tree whose viewBox is its size in units."""
    if isinstance(picture.source, Picture):
        inner = compose(workshop, picture.source)
    else:
        sides = picture.size if isinstance(picture.size, list) else []
        box = dict(zip(("width", "height"), map(str, sides)))
        inner = drawing.load(workshop, picture.source, picture.values, box)
    pose.apply(inner, picture.pose)
    drawing.prefix_ids(inner, "p.")
    width, height = _fit(drawing.size_of(inner), picture.size)
    margin = max(width, height) * _STICKER_MARGIN if picture.sticker else 0
    drawing.set_box(inner, margin, margin, width - 2 * margin, height - 2 * margin)

    root = ET.Element("svg", viewBox=f"0 0 {width} {height}")
    root.set("data-scale", str(picture.scale or scale_of(inner)))
    finished = ET.SubElement(root, "g")
    mirror = {"transform": f"matrix(-1 0 0 1 {width} 0)"} if picture.flip else {}
    ET.SubElement(finished, "g", mirror).append(inner)
    if picture.silhouette or picture.sticker:
        root.append(_finish(picture, width, height))
        finished.set("filter", "url(#finish)")
    return root


def scale_of(root: ET.Element) -> float:
    return float(root.get("data-scale", DEFAULT_SCALE))


def render(parts: list[ET.Element], width: int, height: int) -> bytes:
    """A PNG of `parts`, which are placed in pixels."""
    if max(width, height) > MAX_PIXELS:
        raise ContentError(f"{width} x {height} pixels is over {MAX_PIXELS}: lower the scale")
    page = ET.Element("svg", {"font-family": "Andika", "font-weight": "bold"})
    page.attrib.update(xmlns="http://www.w3.org/2000/svg", width=str(width), height=str(height))
    page.extend(parts)
    return run("rsvg-convert", stdin=ET.tostring(page))


def _fit(natural: Size, size: float | list[float] | None) -> Size:
    """One number is the longer side; two are a box."""
    if isinstance(size, list):
        width, height = size
        return width, height
    factor = size / max(natural) if size else 1
    return natural[0] * factor, natural[1] * factor


def _finish(picture: Picture, width: float, height: float) -> ET.Element:
    if picture.silhouette and picture.sticker:
        raise ContentError("choose silhouette or sticker; one can be made from the other")
    region = (
        f'filterUnits="userSpaceOnUse" x="0" y="0" width="{width}" height="{height}"'
        ' color-interpolation-filters="sRGB"'
    )
    if picture.sticker:
        return ET.fromstring(_STICKER.format(region=region, blur=max(width, height) * 0.016))
    colour = _SILHOUETTE_COLOUR if picture.silhouette is True else fill(picture.silhouette, {})
    return ET.fromstring(_SILHOUETTE.format(region=region, colour=colour))
