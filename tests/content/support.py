"""A throwaway content folder to build, with a picture set of two props."""

import tempfile
import unittest
from pathlib import Path

from tools.content import props
from tools.content.builder import Folders, build
from tools.content.job import LANGUAGES, ContentError, run

RED, BLUE, WHITE, CLEAR = (255, 0, 0, 255), (0, 0, 255, 255), (255, 255, 255, 255), (0, 0, 0, 0)

_PICTURE_SET = {
    "width": 8,
    "height": 8,
    "icons": {"brick": {"body": '<path fill="#f00" d="M0 0h8v8H0z"/>'}},
    "aliases": {"block": {"parent": "brick"}},
}


def svg(body: str, attributes: str = "", size: str = "10 10") -> str:
    return f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {size}" {attributes}>{body}</svg>'


def spoken(name: str, **texts: str | None) -> str:
    lines = dict.fromkeys(LANGUAGES, "Pompom") | {"ru": "Помпом"} | texts
    return f'[speech."{name}"]\n' + "".join(f'{k} = "{v}"\n' for k, v in lines.items() if v)


class Image:
    def __init__(self, path: Path):
        head, _, self._bytes = run("pngtopam", "-alphapam", path).partition(b"ENDHDR\n")
        self.size = int(head.split()[2]), int(head.split()[4])

    def __getitem__(self, point: tuple[int, int]) -> tuple[int, ...]:
        start = 4 * (point[1] * self.size[0] + point[0])
        return tuple(self._bytes[start : start + 4])


class ContentTest(unittest.TestCase):
    def setUp(self):
        self.root = Path(self.enterContext(tempfile.TemporaryDirectory()))
        self.folders = Folders(self.root / "content", self.root / "out", self.root / "cache")
        self.folders.cache.mkdir()
        props.store(_PICTURE_SET, self.folders.cache / props.ARCHIVE)

    def write(self, files: dict[str, str]) -> None:
        for name, text in files.items():
            path = self.folders.content / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")

    def build(self, files: dict[str, str], only: tuple[str, ...] = ()) -> set[str]:
        """Writes the files, builds, and returns what was built, fonts aside."""
        self.write(files)
        outcome = build(self.folders, only)
        self.assertEqual(outcome.errors, [])
        return {name for name in outcome.built if not name.startswith("fonts/")}

    def errors(self, files: dict[str, str]) -> str:
        self.write(files)
        try:
            return "\n".join(build(self.folders).errors)
        except ContentError as error:
            return str(error)

    def image(self, name: str) -> Image:
        return Image(self.folders.output / name)
