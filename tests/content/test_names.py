"""Every file that the built content or the code names is built, in every language it is spoken in;
every built picture and sound is named by something; every fixed text is translated."""

import json
import re
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path, PurePosixPath

from tools.content.job import LANGUAGES

_ROOT = Path(__file__).resolve().parents[2]
_BUILT = _ROOT / "build/content"
_SOURCES = _ROOT / "src"

_NAMED = re.compile(r"[\w./{}-]+\.(png|jpg|mp3|json|xml|lan)")
_LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
_MEDIA = {".png", ".jpg", ".mp3"}

# Names that the code fills in at run time, with every value it puts in. A pattern that names no
# built file, or a value that names none, fails.
_FORMATTED = {
    "resource/popups/endgame/flor{}.png": [(n,) for n in range(1, 6)],
    "resource/users/character{}{}.png": [(n, part) for n in range(1, 6) for part in ("", "_sel")],
}

# Files that the code writes, or fetches from the maker's server, into the documents or the
# temporary directory; none of them is built.
_WRITTEN = {
    "users.json",  # the list of players
    "usersdata.json",  # each player's progress
    "puzzlesdata.json",  # the jigsaws a player has done
    "memorydata.json",  # the memory levels a player has done
    "avatar{}.jpg",  # a player's photo
    "updatebanner.jpg",  # fetched by the version check
    "moonbrook/moreapps/moreappspopup.xml",  # the maker's other apps, fetched
    "moreappsbutton.xml",
    "moreappspopup.xml",
    "bannersample.jpg",  # what the screens' pictures show as fetched
    "moreapp-{}.png",
    "custom.jpg",  # the jigsaw made from the camera's photo
    "custom{}.jpg",
    "tosend.png",  # the picture attached to a mail
    "tosend{}.png",
    "{} ({}).png",  # a picture saved into the photo folder
}

# Code whose names are relative to a folder that only its callers give, and no shipped content
# gives yet: the traced silhouette is built by its tests alone.
_UNPLACED = {
    "src/core/booksystem/scenes/scenesutils/traceablesilhouette.cpp",
    "src/core/booksystem/scenes/scenesutils/traceablesilhouette.h",
}

# Built files reached by a name that the code puts together from parts, as patterns; each must
# match a built file.
_COMPUTED = [
    # A traced shape's placeholder is named after the shape's id.
    r"books/\w+/traceshapes/shapes/placeholders/\w+\.png",
    # The editor's plus and minus buttons, with their pressed looks.
    r"resource/editor/(plus|minus)button(_tap)?\.png",
    # The paint menu names its backgrounds and line drawings without extension.
    r"resource/paintgame/(backgrounds/bg\d+\.jpg|vectorialbg/page\d+\.png)",
    # A selected tab shows its icon with "_sel" put before the extension.
    r"resource/dressupgame/dressingroom/icon\w+_sel\.png",
]

# Built files that no screen names as it stands, kept for what the code offers.
_OFFERED = {
    # The options menu's rating button, which it gives its own action, for any menu that lists it.
    "resource/common/ratebutton.png",
}

# Folders that the loaders fall back on wherever a layout, book or game names a file: the shared
# buttons, the app's own sounds and spoken lines, the stickers and the memory cards.
_SHARED = ["resource/common", "resource/sound", "resource/activities", "resource/memorygame"]


def _source_files() -> list[Path]:
    return sorted(_SOURCES.rglob("*.cpp")) + sorted(_SOURCES.rglob("*.h"))


def _xml_files() -> list[Path]:
    return sorted(_BUILT.rglob("*.xml"))


def _relative(path: Path) -> str:
    return path.relative_to(_BUILT).as_posix()


def _exists(name: str) -> bool:
    return (_BUILT / name).is_file()


class _Resolver:
    """Finds a name as the loaders do: beside the file that names it, then in each folder above,
    under the folder an element's `path` gives, and as a spoken line in every language."""

    def __init__(self):
        self.used: set[str] = set()
        self.missing: list[str] = []

    def resolve(self, where: str, folders: list[str], name: str) -> None:
        name = name.removeprefix("/")
        for folder in folders:
            candidate = str(PurePosixPath(folder, name)) if folder else name
            if _exists(candidate):
                self.used.add(candidate)
                return
            for spoken_in in ("speech", "sound"):
                spoken = [str(PurePosixPath(folder, spoken_in, lang, name)) for lang in LANGUAGES]
                found = [path for path in spoken if _exists(path)]
                if found:
                    break
            if found:
                self.used.update(found)
                for lang, path in zip(LANGUAGES, spoken):
                    if path not in found:
                        self.missing.append(f"{where}: {name} has no {lang} line ({path})")
                return
        looked = ", ".join(dict.fromkeys(folder or "." for folder in folders))
        self.missing.append(f"{where}: {name} is not built (looked in {looked})")


def _folders_above(path: PurePosixPath) -> list[str]:
    folders = [str(parent) for parent in path.parents]
    return [folder if folder != "." else "" for folder in folders]


def _gather_content(resolver: _Resolver) -> None:
    for file in _xml_files():
        where = _relative(file)
        base = _folders_above(PurePosixPath(where))
        resolver.used.add(where)
        parents = {}
        root = ElementTree.parse(file).getroot()
        for parent in root.iter():
            for child in parent:
                parents[child] = parent
        for element in root.iter():
            folders = list(base)
            ancestor = element
            while ancestor is not None:
                if ancestor.tag == "scene" and where.startswith("books/"):
                    scene = PurePosixPath(base[0], ancestor.get("id", ""))
                    folders[:0] = [str(scene / "assets"), str(scene / "sound"), str(scene)]
                for key in ("path", "resourcepath"):
                    if path := ancestor.get(key):
                        folders[:0] = [str(PurePosixPath(f, path)) for f in base] + [path]
                ancestor = parents.get(ancestor)
            folders += _SHARED
            values = [element.text or ""] + [
                value
                for key, value in element.attrib.items()
                if key not in ("path", "resourcepath")
            ]
            if thumbnail := element.get("thumbnail"):
                shown = [str(PurePosixPath(f, "thumbnails")) for f in folders]
                resolver.resolve(f"{where} <{element.tag} thumbnail>", shown, thumbnail)
                values.remove(thumbnail)
            for value in values:
                value = value.strip()
                if _NAMED.fullmatch(value) and "{" not in value:
                    resolver.resolve(f"{where} <{element.tag}>", folders, value)
            if sheet := element.get("sheetdata"):
                resolver.resolve(f"{where} <{element.tag} sheetdata>", folders, sheet + ".json")
    for file in sorted(_BUILT.rglob("*.json")):
        where = _relative(file)
        for value in _strings(json.loads(file.read_text(encoding="utf-8"))):
            if _NAMED.fullmatch(value):
                resolver.resolve(where, _folders_above(PurePosixPath(where)), value)


def _strings(tree) -> list[str]:
    if isinstance(tree, str):
        return [tree]
    if isinstance(tree, dict):
        tree = list(tree.values())
    if isinstance(tree, list):
        return [text for item in tree for text in _strings(item)]
    return []


def _code_literals() -> list[tuple[str, str]]:
    found = []
    for file in _source_files():
        text = file.read_text(encoding="utf-8")
        for number, line in enumerate(text.splitlines(), 1):
            for literal in _LITERAL.findall(line):
                found.append((f"{file.relative_to(_ROOT)}:{number}", literal))
    return found


# Texts that reach the localizer through a variable, from the table or the calls that give them.
_THROUGH = {
    "src/scenes/lib/parentalgate.cpp": re.compile(r"kWords\[\] = \{([^}]*)\}"),
    "src/scenes/puzzlegame/puzzle.cpp": re.compile(r"showNotice\(\s*([^;]*)\)"),
    "src/scenes/paintgame/paintcanvas.cpp": re.compile(r"notice\(\s*(\"[^;]*?)\)"),
}


def _localized() -> list[tuple[str, str]]:
    found = []
    call = re.compile(r"_->t\(((?:\s*\"(?:[^\"\\]|\\.)*\"|[^()\"])*)")
    for file in _source_files():
        text = file.read_text(encoding="utf-8")
        name = file.relative_to(_ROOT).as_posix()
        spans = [m.group(1) for m in call.finditer(text)]
        if name in _THROUGH:
            spans += [m.group(1) for m in _THROUGH[name].finditer(text)]
        for span in spans:
            for literal in _LITERAL.findall(span):
                if not literal.endswith(".mp3"):
                    found.append((name, literal))
    return found


def _pattern(name: str) -> re.Pattern:
    return re.compile("(?:.*/)?" + ".*".join(map(re.escape, name.split("{}"))))


# An options menu is given its buttons by name, and shows each as a picture of that name.
_OPTION = re.compile(r'\{"(\w+)"[,}]')
_OPTION_PICTURE = re.compile(r'pictureOf\("(\w+)"\)')


def _menus(text: str) -> list[str]:
    """The brace-enclosed list that follows each declaration of a menu's options."""
    menus = []
    for declared in re.finditer(r"OptionsMenu::Option>", text):
        start = text.index("{", declared.end())
        depth = 0
        for end in range(start, len(text)):
            depth += {"{": 1, "}": -1}.get(text[end], 0)
            if depth == 0:
                menus.append(text[start : end + 1])
                break
    return menus


def _gather_options(resolver: _Resolver) -> None:
    for file in sorted(_SOURCES.rglob("*.cpp")):
        text = file.read_text(encoding="utf-8")
        names = [name for menu in _menus(text) for name in _OPTION.findall(menu)]
        names += _OPTION_PICTURE.findall(text)
        for name in names:
            resolver.resolve(file.relative_to(_ROOT).as_posix(), ["resource/common"], f"{name}.png")


def _gather_code(resolver: _Resolver) -> None:
    built = sorted(_relative(path) for path in _BUILT.rglob("*") if path.is_file())
    for where, literal in _code_literals():
        if where.split(":")[0] in _UNPLACED:
            continue
        literal = literal.removeprefix("/")
        if not _NAMED.fullmatch(literal) or literal.startswith((".", "_", "{}.")):
            continue
        if literal in _WRITTEN:
            continue
        if literal in _FORMATTED:
            for values in _FORMATTED[literal]:
                resolver.resolve(where, [""], literal.format(*values))
            continue
        if literal.startswith(("resource/", "books/")) and "{" not in literal:
            resolver.resolve(where, [""], literal)
            continue
        # A bare name is resolved against a folder that the code computes; any built file
        # that ends with it may be the one meant.
        pattern = _pattern(literal)
        matches = [path for path in built if pattern.fullmatch(path)]
        if matches:
            resolver.used.update(matches)
        else:
            resolver.missing.append(f"{where}: {literal} names no built file")


class NamesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not (_BUILT / "strings.lan").is_file():
            raise AssertionError(f"{_BUILT} is not built: run python3 -m tools.content")
        cls.resolver = _Resolver()
        _gather_content(cls.resolver)
        _gather_code(cls.resolver)
        _gather_options(cls.resolver)

    def test_every_named_file_is_built(self):
        self.expectNone(self.resolver.missing)

    def test_every_built_picture_and_sound_is_named(self):
        media = {_relative(p) for p in _BUILT.rglob("*") if p.suffix in _MEDIA}
        computed = re.compile("|".join(_COMPUTED))
        unused = media - self.resolver.used - _OFFERED
        unused = sorted(name for name in unused if not computed.fullmatch(name))
        self.expectNone([f"{name} is named by nothing" for name in unused])
        self.expectNone([f"{name} is allowed but not built" for name in sorted(_OFFERED - media)])
        for pattern in _COMPUTED:
            with self.subTest(pattern):
                self.assertTrue(any(re.fullmatch(pattern, name) for name in media), "matches none")

    def test_every_fixed_text_is_translated(self):
        strings = ElementTree.parse(_BUILT / "strings.lan").getroot()
        known = {}
        for string in strings.iter("string"):
            languages = {t.get("lang") for t in string.iter("translation")}
            known[string.findtext("original")] = languages | {strings.get("originallanguage")}
        faults = []
        for where, key in _localized():
            if key not in known:
                faults.append(f"{where}: {key!r} is not in strings.lan")
            elif missing := set(LANGUAGES) - known[key]:
                faults.append(f"{where}: {key!r} has no {', '.join(sorted(missing))}")
        for file in _xml_files():
            for element in ElementTree.parse(file).getroot().iter():
                languages = [t.get("lang") for t in element.findall("translation")]
                if len(languages) > 1 and sorted(languages) != sorted(LANGUAGES):
                    lacking = " ".join(lang for lang in LANGUAGES if lang not in languages)
                    detail = f"has no {lacking}" if lacking else f"has {' '.join(languages)}"
                    faults.append(f"{_relative(file)} <{element.tag}>: {detail}")
        self.expectNone(faults)

    def expectNone(self, faults: list[str]) -> None:
        if faults:
            self.fail(f"{len(faults)} found:\n" + "\n".join(faults))


if __name__ == "__main__":
    unittest.main()
