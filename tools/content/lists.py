"""Reads a folder's list of assets into jobs."""

import posixpath
import re
import tomllib
from collections.abc import Iterator

from . import jigsaw, music, pages, pictures, shapes, sheets, speech, texts
from .job import LANGUAGES, ContentError, Job, check_keys


def jobs_of(name: str, text: str) -> list[Job]:
    """The jobs of the list `name`, a path from the content folder."""
    try:
        tables = tomllib.loads(text)
        check_keys(tables, _READERS)
    except (ContentError, tomllib.TOMLDecodeError) as error:
        raise ContentError(f"{name}: {error}") from None
    folder, jobs = posixpath.dirname(name), []
    for kind, entries in tables.items():
        for key, entry in entries.items():
            try:
                for stem, variant in variants(key, entry):
                    path = posixpath.normpath(posixpath.join(folder, stem))
                    if path.startswith(("../", "/")):
                        raise ContentError("the name leads out of the content folder")
                    jobs += _READERS[kind](f"{name} [{kind}.{stem}]", path, variant, folder)
            except (ContentError, ValueError, TypeError, AttributeError) as error:
                raise ContentError(f"{name} [{kind}.{key}]: {error}") from None
    return jobs


def variants(name: str, entry: dict) -> Iterator[tuple[str, dict]]:
    """One entry for each place in the lists of "each", which run side by side.

    The first list sets the count; a shorter one starts again.
    """
    if not isinstance(entry, dict):
        raise ContentError(f"expected a table, not {entry!r}")
    if "each" not in entry:
        yield name, entry
        return
    lists = {key: _as_list(values) for key, values in entry["each"].items()}
    template = {key: value for key, value in entry.items() if key != "each"}
    for index in range(len(next(iter(lists.values()), []))):
        values = {f"{{{key}}}": items[index % len(items)] for key, items in lists.items()}
        yield str(_substitute(name, values)), _substitute(template, values)


def _as_list(values: str | list) -> list:
    if isinstance(values, str):
        span = re.fullmatch(r"(\d+)\.\.(\d+)", values)
        values = list(range(int(span[1]), int(span[2]) + 1)) if span else values.split()
    if not values:
        raise ContentError("a list of 'each' is empty")
    return values


def _substitute(template: object, values: dict) -> object:
    if isinstance(template, dict):
        return {key: _substitute(value, values) for key, value in template.items()}
    if isinstance(template, list):
        return [_substitute(value, values) for value in template]
    if not isinstance(template, str):
        return template
    if template in values:
        return values[template]
    return re.sub(r"\{\w+\}", lambda match: str(values.get(match[0], match[0])), template)


def _picture(source: str, path: str, entry: dict, folder: str) -> list[Job]:
    picture = pictures.from_entry(entry, folder)
    return [Job(source, (f"{path}.{picture.format}",), pictures.make, picture)]


def _sheet(source: str, path: str, entry: dict, folder: str) -> list[Job]:
    sheet = sheets.from_entry(entry, folder)
    return [Job(source, (f"{path}.png", f"{path}.json"), sheets.make, sheet)]


def _effect(source: str, path: str, entry: dict, _folder: str) -> list[Job]:
    return [Job(source, (f"{path}.mp3",), music.make_effect, entry)]


def _speech(source: str, path: str, entry: dict, _folder: str) -> list[Job]:
    check_keys(entry, LANGUAGES)
    lines = [(language, str(text)) for language, text in entry.items()]
    texts.check_languages(lines)
    if "{lang}" not in path:
        path = posixpath.join(posixpath.dirname(path), "{lang}", posixpath.basename(path))
    return [
        Job(
            f"{source} {language}",
            (f"{path.replace('{lang}', language)}.mp3",),
            speech.make,
            speech.Line(language, text),
        )
        for language, text in lines
    ]


def _shape(_source: str, path: str, entry: dict, _folder: str) -> list[Job]:
    folder, name = posixpath.split(path)
    shape = shapes.from_entry(name, entry)
    outputs = (
        f"{folder}/{name}.json",
        f"{folder}/mask{name}.png",
        f"{folder}/placeholders/{name}.png",
    )
    return [Job(_source, outputs, shapes.make, shape)]


def _page(source: str, path: str, entry: dict, folder: str) -> list[Job]:
    page_folder, name = posixpath.split(path)
    outputs = (f"{path}.json", f"{path}.png", f"{page_folder}/thumbs/{name}.png")
    return [Job(source, outputs, pages.make, pages.from_entry(entry, folder))]


def _jigsaw(source: str, path: str, entry: dict, _folder: str) -> list[Job]:
    folder, name = posixpath.split(path)
    cut = jigsaw.from_entry(name, entry)
    return [Job(source, jigsaw.outputs(folder, cut), jigsaw.make, cut)]


_READERS = {
    "pictures": _picture,
    "sheets": _sheet,
    "effects": _effect,
    "speech": _speech,
    "shapes": _shape,
    "pages": _page,
    "jigsaws": _jigsaw,
}
