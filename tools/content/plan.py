"""Walks the content folder and decides which job makes which file."""

import os
import posixpath
from collections.abc import Iterator
from pathlib import Path

from . import audio, lists, music, pictures, speech, texts
from .job import ContentError, Job

_FONT_FOLDER = "/usr/share/fonts/truetype/andika"
_FONTS = ("Andika-Bold.ttf", "Andika-Regular.ttf")

# By a source's extension: the extension of its output, and what makes that.
_MAKERS = {
    ".xml": (".xml", texts.make_xml),
    ".lan": (".lan", texts.make_xml),
    ".json": (".json", texts.make_json),
    ".txt": (".txt", texts.copy),
    ".abc": (".mp3", music.make_tune),
    **dict.fromkeys((".wav", ".flac", ".ogg"), (".mp3", audio.make_recording)),
}


def plan(content: Path) -> list[Job]:
    jobs = [Job(font, (f"fonts/{font}",), texts.copy, f"{_FONT_FOLDER}/{font}") for font in _FONTS]
    for name in files_below(content):
        jobs += _jobs_of(content, name)
    recorded = {job.outputs for job in jobs if job.make is audio.make_recording}
    jobs = [job for job in jobs if not (job.make is speech.make and job.outputs in recorded)]
    _link_pictures(_by_output(jobs))
    return jobs


def files_below(root: Path) -> Iterator[str]:
    for folder, folders, files in os.walk(root):
        folders.sort()
        prefix = "" if folder == str(root) else f"{os.path.relpath(folder, root)}/"
        yield from (prefix + file for file in sorted(files))


def _jobs_of(content: Path, name: str) -> list[Job]:
    file = posixpath.basename(name)
    stem, extension = posixpath.splitext(name)
    hidden = any(part.startswith(("_", ".")) for part in name.split("/"))
    if name.startswith("art/") or hidden or extension == ".md":
        return []
    if file == "assets.toml" or file.endswith(".assets.toml"):
        return lists.jobs_of(name, (content / name).read_text(encoding="utf-8"))
    if extension == ".svg":
        picture = pictures.from_drawing(name, (content / name).read_bytes())
        return [Job(name, (f"{stem}.{picture.format}",), pictures.make, picture)]
    if extension not in _MAKERS:
        raise ContentError(f"{name}: not a kind of source that can be built")
    output_extension, make = _MAKERS[extension]
    return [Job(name, (stem + output_extension,), make, name)]


def _by_output(jobs: list[Job]) -> dict[str, Job]:
    makers = {}
    for job in jobs:
        for output in job.outputs:
            if makers.setdefault(output, job) is not job:
                raise ContentError(f"{job.source}: {makers[output].source} makes {output} too")
    return makers


def _link_pictures(makers: dict[str, Job]) -> None:
    """Gives each picture made from another that one's recipe, so no job waits for another."""
    recipes = {output: job.recipe for output, job in makers.items() if job.make is pictures.make}
    for output, picture in recipes.items():
        chain = [output]
        while isinstance(picture.source, str) and picture.source.endswith((".png", ".jpg")):
            if picture.source not in recipes or picture.source in chain:
                raise ContentError(f"{makers[output].source}: cannot start from {picture.source}")
            chain.append(picture.source)
            picture = recipes[picture.source]
    for picture in recipes.values():
        if picture.source.endswith((".png", ".jpg")):
            picture.source = recipes[picture.source]
