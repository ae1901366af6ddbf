"""What every kind of content shares: a unit of work, its surroundings and its failure."""

import hashlib
import subprocess
from collections.abc import Callable, Iterable
from dataclasses import dataclass, field
from pathlib import Path

LANGUAGES = ("de", "en", "es", "la", "fr", "it", "pt", "ru")


class ContentError(Exception):
    """A fault that an author can mend. Whoever knows the source's name puts it in front."""


@dataclass
class Workshop:
    """A running job's surroundings. Sources are read through it, so that they are tracked."""

    content: Path
    cache: Path
    scratch: Path
    digests: dict[str, str] = field(default_factory=dict)

    def read(self, name: str) -> bytes:
        """The file `name`, relative to the content folder unless absolute."""
        try:
            data = (self.content / name).read_bytes()
        except OSError as error:
            raise ContentError(f"cannot read {name}: {error.strerror}") from None
        self.digests[name] = digest(data)
        return data


@dataclass(frozen=True)
class Job:
    """`make(workshop, recipe)` returns the bytes of each of `outputs`, in order.

    The recipe is plain data. Its repr, the files read and the code of `make` decide whether the
    outputs are up to date.
    """

    source: str
    outputs: tuple[str, ...]
    make: Callable[[Workshop, object], list[bytes]]
    recipe: object


def digest(data: bytes) -> str:
    return hashlib.sha256(data).hexdigest()


def check_keys(table: object, allowed: Iterable[str], required: Iterable[str] = ()) -> None:
    if not isinstance(table, dict):
        raise ContentError(f"expected a table, not {table!r}")
    for key in table:
        if key not in allowed:
            raise ContentError(f"unknown key '{key}' (known: {', '.join(allowed)})")
    for key in required:
        if key not in table:
            raise ContentError(f"'{key}' is missing")


def run(*command: object, stdin: bytes = b"", complaints: Iterable[str] = ()) -> bytes:
    """Runs a program and returns its output.

    Several of our programs report a fault and still exit with 0: any of `complaints` among their
    messages counts as a failure too.
    """
    try:
        result = subprocess.run([str(word) for word in command], input=stdin, capture_output=True)
    except FileNotFoundError:
        raise ContentError(f"{command[0]} is not installed") from None
    messages = (result.stderr + (result.stdout if complaints else b"")).decode(errors="replace")
    if result.returncode != 0 or any(complaint in messages for complaint in complaints):
        raise ContentError(f"{command[0]} failed: {messages.strip()[-600:]}")
    return result.stdout
