"""Remembers what each output was made from, by content, so the record holds in any checkout."""

import functools
import inspect
import json
import os
import sys
from pathlib import Path

from .job import Job, digest


class Ledger:
    def __init__(self, path: Path, content: Path, output: Path):
        self._path, self._content, self._output = path, content, output
        self._source_digest = functools.cache(self._read_digest)
        try:
            self._entries = json.loads(path.read_bytes())
        except (OSError, ValueError):
            self._entries = {}

    def is_current(self, job: Job) -> bool:
        entry = self._entries.get(job.outputs[0])
        return (
            entry is not None
            and entry["recipe"] == _recipe_digest(job)
            and all(self._source_digest(name) == known for name, known in entry["read"].items())
            and all(os.path.exists(f"{self._output}/{output}") for output in job.outputs)
        )

    def record(self, job: Job, read: dict[str, str]) -> None:
        self._entries[job.outputs[0]] = {"recipe": _recipe_digest(job), "read": read}

    def forget(self, outputs: list[str]) -> None:
        for output in outputs:
            self._entries.pop(output, None)

    def save(self) -> None:
        partial = self._path.with_suffix(".partial")
        partial.write_text(json.dumps(self._entries))
        partial.replace(self._path)

    def _read_digest(self, name: str) -> str | None:
        try:
            with open(os.path.join(self._content, name), "rb") as file:
                return digest(file.read())
        except OSError:
            return None


def _recipe_digest(job: Job) -> str:
    code = _code_digest(job.make.__module__)
    return digest(f"{code} {job.make.__name__} {job.recipe!r}".encode())


@functools.cache
def _code_digest(name: str) -> str:
    """Covers a module and all of ours that it imports: a change to speech redraws no picture."""
    module = sys.modules[name]
    used = {
        value.__name__ if inspect.ismodule(value) else getattr(value, "__module__", "")
        for value in vars(module).values()
    }
    ours = sorted(other for other in used - {name} if other.startswith(f"{__package__}."))
    return digest(Path(module.__file__).read_bytes() + "".join(map(_code_digest, ours)).encode())
