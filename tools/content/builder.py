"""Runs the jobs that are out of date, in parallel, and keeps the output folder free of strays."""

import os
import sys
import tempfile
import time
from concurrent.futures import ProcessPoolExecutor, as_completed
from dataclasses import dataclass, field
from pathlib import Path

from . import props
from .job import ContentError, Job, Workshop
from .ledger import Ledger
from .plan import files_below, plan

# A value of the wrong type or form in a source surfaces as one of Python's own errors.
_SOURCE_FAULTS = (ContentError, ValueError, TypeError, AttributeError, ZeroDivisionError)


@dataclass(frozen=True)
class Folders:
    content: Path
    output: Path
    cache: Path


@dataclass
class Outcome:
    built: list[str] = field(default_factory=list)
    errors: list[str] = field(default_factory=list)


class Progress:
    """A line that counts up on a terminal; in a log, a new line every few seconds."""

    def __init__(self):
        self._on_terminal = sys.stdout.isatty()
        self._shown = time.monotonic()

    def __call__(self, done: int, total: int, name: str) -> None:
        line = f"content: [{done}/{total}] {name}"
        if self._on_terminal:
            print(f"\r\033[K{line[:79] if done < total else ''}", end="", flush=True)
        elif time.monotonic() - self._shown > 3:
            print(line, flush=True)
            self._shown = time.monotonic()


def build(folders: Folders, only: tuple[str, ...] = (), workers: int | None = None) -> Outcome:
    """Brings the output up to date; with `only`, just what starts with one of those paths.

    A job that fails loses its old outputs, and the others still run.
    """
    jobs = plan(folders.content)
    ledger = Ledger(folders.cache / "ledger.json", folders.content, folders.output)
    if only:
        jobs = [job for job in jobs if _is_among(job, only)]
        if not jobs:
            raise ContentError(f"nothing is made from or at {', '.join(only)}")
    else:
        _remove_strays(folders.output, jobs)
    stale = [job for job in jobs if not ledger.is_current(job)]
    if not stale:
        return Outcome()
    props.fetch(folders.cache)
    # Saved first, so that a build that is killed leaves no new output under an old record.
    ledger.forget([output for job in stale for output in job.outputs])
    ledger.save()
    try:
        return _run_all(folders, stale, ledger, workers)
    finally:
        ledger.save()


def _is_among(job: Job, paths: tuple[str, ...]) -> bool:
    return any(name.startswith(paths) for name in (job.source, *job.outputs))


def _run_all(folders: Folders, jobs: list[Job], ledger: Ledger, workers: int | None) -> Outcome:
    outcome, progress = Outcome(), Progress()
    pool = ProcessPoolExecutor(min(len(jobs), workers or len(os.sched_getaffinity(0))))
    try:
        running = {pool.submit(_run, folders, job): job for job in jobs}
        for done, future in enumerate(as_completed(running), start=1):
            job = running[future]
            try:
                ledger.record(job, future.result())
                outcome.built += job.outputs
            except _SOURCE_FAULTS as error:
                outcome.errors.append(f"{job.source}: {error}")
                for output in job.outputs:
                    (folders.output / output).unlink(missing_ok=True)
            progress(done, len(jobs), job.outputs[0])
    finally:
        pool.shutdown(cancel_futures=True)
    return outcome


def _run(folders: Folders, job: Job) -> dict[str, str]:
    """Makes a job's outputs and returns the digests of the sources that it read."""
    with tempfile.TemporaryDirectory(dir=folders.cache) as scratch:
        workshop = Workshop(folders.content, folders.cache, Path(scratch))
        for output, data in zip(job.outputs, job.make(workshop, job.recipe), strict=True):
            partial, target = workshop.scratch / "output", folders.output / output
            partial.write_bytes(data)
            target.parent.mkdir(parents=True, exist_ok=True)
            partial.replace(target)
        return workshop.digests


def _remove_strays(output: Path, jobs: list[Job]) -> None:
    wanted = {name for job in jobs for name in job.outputs}
    for name in set(files_below(output)) - wanted:
        path = output / name
        path.unlink()
        while (path := path.parent) != output and not any(path.iterdir()):
            path.rmdir()
