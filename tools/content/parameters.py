"""Fills the placeholders of a drawing: {colour}, {colour:dark}, {colour:light}, {width-12}."""

import colorsys
import operator
import re

from .job import ContentError

PALETTE = {
    "plum": "#863362",
    "pink": "#ee3c80",
    "orange": "#ff9a3c",
    "yellow": "#ffcf3f",
    "green": "#79bb59",
    "blue": "#59c6f2",
    "purple": "#8a63c9",
    "cream": "#fff6e6",
    "wood": "#e0a96d",
}

_PLACEHOLDER = re.compile(r"\{([a-z]\w*)(?::(dark|light)|([-+*/])([\d.]+))?\}")
_OPERATORS = {"+": operator.add, "-": operator.sub, "*": operator.mul, "/": operator.truediv}


def fill(text: str, values: dict[str, str]) -> str:
    """Replaces each placeholder by one of `values` or a colour of the palette."""

    def replace(match: re.Match) -> str:
        name, tone, sign, operand = match.groups()
        value = values.get(name, PALETTE.get(name))
        if value is None:
            raise ContentError(f"unknown parameter {match[0]}")
        if tone:
            return _shade(value, tone)
        return f"{_OPERATORS[sign](float(value), float(operand)):g}" if sign else value

    return _PLACEHOLDER.sub(replace, text)


def _shade(colour: str, tone: str) -> str:
    if not re.fullmatch(r"#[0-9a-fA-F]{6}", colour):
        raise ContentError(f"a {tone} tone needs a colour written as #rrggbb, not '{colour}'")
    channels = (byte / 255 for byte in bytes.fromhex(colour[1:]))
    hue, lightness, saturation = colorsys.rgb_to_hls(*channels)
    if tone == "dark":
        lightness, saturation = lightness * 0.8, saturation * 0.85
    else:
        lightness += (1 - lightness) * 0.55
    channels = colorsys.hls_to_rgb(hue, lightness, saturation)
    return "#" + bytes(round(channel * 255) for channel in channels).hex()
