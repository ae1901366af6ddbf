"""Builds content/ into build/content/. See docs/content.md."""

import argparse
import fcntl
import sys
import time
from pathlib import Path

from . import props
from .builder import Folders, build
from .job import ContentError

_ROOT = Path(__file__).resolve().parents[2]
_FOLDERS = Folders(_ROOT / "content", _ROOT / "build/content", _ROOT / "build/content-cache")


def main() -> int:
    parser = argparse.ArgumentParser(prog="python3 -m tools.content", description=__doc__)
    parser.add_argument("paths", nargs="*", help="build only what starts with one of these")
    parser.add_argument("--props", metavar="WORD", help="list the props with WORD in their name")
    parser.add_argument("-j", "--jobs", type=int, help="how many jobs run at once")
    options = parser.parse_args()
    _FOLDERS.cache.mkdir(parents=True, exist_ok=True)
    try:
        with open(_FOLDERS.cache / "lock", "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            if options.props is not None:
                return _list_props(options.props)
            return _build(options.paths, options.jobs)
    except ContentError as error:
        print(f"content: error: {error}", file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        return 130


def _list_props(word: str) -> int:
    props.fetch(_FOLDERS.cache)
    names = props.search(_FOLDERS.cache, word)
    print("\n".join(names) or f"no prop has '{word}' in its name")
    return 0 if names else 1


def _build(paths: list[str], workers: int | None) -> int:
    started = time.monotonic()
    only = tuple(path.removeprefix("build/").removeprefix("content/") for path in paths)
    outcome = build(_FOLDERS, only, workers)
    for error in sorted(outcome.errors):
        print(f"content: error: {error}", file=sys.stderr)
    if outcome.built or outcome.errors:
        seconds = time.monotonic() - started
        print(f"content: {len(outcome.built)} built, {len(outcome.errors)} failed, {seconds:.1f} s")
    else:
        print("content: up to date")
    return 1 if outcome.errors else 0


if __name__ == "__main__":
    sys.exit(main())
