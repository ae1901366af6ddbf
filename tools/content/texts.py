"""Files that the app reads as they are: checked, then copied."""

import json
import xml.etree.ElementTree as ET

from .job import LANGUAGES, ContentError, Workshop


def copy(workshop: Workshop, name: str) -> list[bytes]:
    return [workshop.read(name)]


def make_json(workshop: Workshop, name: str) -> list[bytes]:
    data = workshop.read(name)
    json.loads(data)
    return [data]


def make_xml(workshop: Workshop, name: str) -> list[bytes]:
    data = workshop.read(name)
    if b"<!--" in data:
        raise ContentError("no comments in XML: the app's reader takes them for text")
    try:
        root = ET.fromstring(data)
    except ET.ParseError as error:
        raise ContentError(f"not well-formed: {error}") from None
    for element in root.iter():
        translations = element.findall("translation")
        if len(translations) > 1:
            check_languages([(each.get("lang"), each.text or "") for each in translations])
    check_originals(root)
    return [data]


def check_originals(root: ET.Element) -> None:
    """The app keeps the first translation of a text, so a second one would never be seen."""
    seen = set()
    for original in root.iterfind("string/original"):
        if original.text in seen:
            raise ContentError(f"'{original.text}' is translated twice")
        seen.add(original.text)


def check_languages(texts: list[tuple[str, str]]) -> None:
    """Each language must have exactly one text among the (language, text) pairs."""
    given = [language for language, text in texts if text.strip()]
    sample = next((text for _, text in texts if text.strip()), "")
    if missing := [language for language in LANGUAGES if language not in given]:
        raise ContentError(f"missing translation ({' '.join(missing)}) of '{sample}'")
    if len(texts) != len(LANGUAGES):
        raise ContentError(f"unknown or repeated language among the translations of '{sample}'")
