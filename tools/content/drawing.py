"""Reads a drawing and places in it the props and drawings that it uses, giving one SVG tree."""

import posixpath
import re
import xml.etree.ElementTree as ET

from . import props
from .job import ContentError, Workshop
from .parameters import fill

Size = tuple[float, float]

_BOX = ("x", "y", "width", "height", "preserveAspectRatio")
_URL = re.compile(r"""url\(\s*['"]?#([^)'"\s]+)['"]?\s*\)""")


def locate(reference: str, folder: str) -> str:
    """Turns "art:name" or a path from `folder` into a path from the content folder."""
    if reference.startswith("prop:"):
        return reference
    if reference.startswith("art:"):
        return f"art/{reference.removeprefix('art:')}.svg"
    return posixpath.normpath(posixpath.join(folder, reference)).lstrip("/")


def load(
    workshop: Workshop,
    name: str,
    values: dict[str, str],
    box: dict[str, str],
    users: tuple[str, ...] = (),
) -> ET.Element:
    """The prop or drawing `name`, complete, with `values` for its parameters.

    A drawing that has the parameters width and height takes them from `box`, so a panel can be
    drawn at any size without being stretched. Each named element keeps its name in data-group.
    """
    if name.startswith("prop:"):
        if values:
            raise ContentError(f"{name} takes no parameters")
        return _parse(props.read(workshop.cache, name.removeprefix("prop:")), name)
    if name in users:
        raise ContentError(f"{name} uses itself")
    root = _parse(workshop.read(name), name)
    _fill_parameters(root, name, values, box)
    uses = [use for use in root.iter("use") if not use.get("href", "#").startswith("#")]
    for element in root.iter():
        if "id" in element.attrib:
            element.set("data-group", element.get("id"))
    for index, use in enumerate(uses):
        _place(workshop, use, f"u{index}.", (*users, name))
    return root


def size_of(root: ET.Element) -> Size:
    _, _, width, height = map(float, root.get("viewBox").replace(",", " ").split())
    return width, height


def prefix_ids(root: ET.Element, prefix: str) -> None:
    """Renames every id and each reference to one, so that the tree can join another."""
    for element in root.iter():
        for key, value in element.attrib.items():
            if key == "id":
                element.set(key, prefix + value)
            elif key == "href" and value.startswith("#"):
                element.set(key, f"#{prefix}{value[1:]}")
            elif "url(" in value:
                element.set(key, _URL.sub(rf"url(#{prefix}\1)", value))


def set_box(root: ET.Element, x: float, y: float, width: float, height: float) -> None:
    root.attrib.update(x=str(x), y=str(y), width=str(width), height=str(height))


def _parse(data: bytes, name: str) -> ET.Element:
    try:
        root = ET.fromstring(data.replace(b"xlink:href", b"href"))
    except ET.ParseError as error:
        raise ContentError(f"{name} is not well-formed: {error}") from None
    for element in root.iter():
        element.tag = element.tag.rpartition("}")[2]
    if "viewBox" not in root.attrib:
        raise ContentError(f"{name} has no viewBox")
    return root


def _data(element: ET.Element) -> dict[str, str]:
    return {
        key.removeprefix("data-"): value
        for key, value in element.attrib.items()
        if key.startswith("data-") and key not in ("data-group", "data-pivot")
    }


def _fill_parameters(root: ET.Element, name: str, given: dict, box: dict) -> None:
    defaults = _data(root)
    for key in given.keys() - defaults.keys():
        raise ContentError(f"{name} has no parameter '{key}'")
    sides = {key: box[key] for key in ("width", "height") if key in box and key in defaults}
    values = {}
    for key, value in (defaults | sides | given).items():
        values[key] = fill(value, values)
        root.set(f"data-{key}", values[key])
    for element in root.iter():
        element.attrib = {key: fill(value, values) for key, value in element.attrib.items()}
        element.text = element.text and fill(element.text, values)
        element.tail = element.tail and fill(element.tail, values)


def _place(workshop: Workshop, use: ET.Element, prefix: str, users: tuple[str, ...]) -> None:
    """Turns a <use> into a group that holds what it names."""
    name = locate(use.attrib.pop("href"), posixpath.dirname(users[-1]))
    box = {key: use.attrib.pop(key) for key in _BOX if key in use.attrib}
    placed = load(workshop, name, _data(use), box, users)
    prefix_ids(placed, prefix)
    width, height = size_of(placed)
    if "width" in box:
        factor = float(box["width"]) / width
    else:
        factor = float(box.get("height", height)) / height
    set_box(placed, 0, 0, width * factor, height * factor)
    placed.attrib.update(box)
    use.tag = "g"
    use.append(placed)
