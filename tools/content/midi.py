"""Just enough of the MIDI file format to write a list of notes and to measure a tune."""

import math
import re
import struct
from collections.abc import Iterator

from .job import ContentError

_TICKS = 500  # to a beat: at the default tempo a tick is a millisecond
_DRUM_CHANNEL = 9
_VELOCITY = 100
_TEMPO, _METRE = b"\xff\x51", b"\xff\x58"
_END_OF_TRACK = b"\x00\xff\x2f\x00"
_SEMITONES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

Event = tuple[int, bytes]


def from_notes(notes: str, step: float, instrument: int | str, bank: int) -> bytes:
    """A file that plays words such as "C5", "F#4:2" (two steps), "C4+E4", "38" and "-" (a rest)."""
    channel, program = (_DRUM_CHANNEL, 0) if instrument == "drums" else (0, instrument)
    events = [(0, bytes([0xB0 | channel, 0, bank])), (0, bytes([0xC0 | channel, program]))]
    start = 0
    for word in notes.split():
        chord, _, steps = word.partition(":")
        end = start + round(float(steps or 1) * step * 1000)
        for key in [] if chord == "-" else map(_key, chord.split("+")):
            events.append((start, bytes([0x90 | channel, key, _VELOCITY])))
            events.append((end, bytes([0x80 | channel, key, 0])))
        start = end
    events.sort(key=lambda event: event[0])
    return b"MThd" + struct.pack(">IHHH", 6, 1, 1, _TICKS) + _track(events)


def with_tail(midi: bytes, beats: int) -> bytes:
    """The file made longer by `beats`, so that a synthesiser lets the last notes ring out."""
    tracks, ticks = struct.unpack_from(">HH", midi, 10)
    end = max(tick for tick, _ in _events(midi)) + beats * ticks
    header = midi[:8] + struct.pack(">HHH", 1, tracks + 1, ticks)
    return header + midi[14:] + _track([(end, b"\xbf\x6e\x00")])


def loop_seconds(midi: bytes) -> float:
    """The time to the end of the last bar in which a note starts or is held."""
    (ticks,) = struct.unpack_from(">H", midi, 12)
    events = sorted(_events(midi), key=lambda event: event[0])
    bar, bar_start = 4 * ticks, 0
    for tick, data in events:
        if data.startswith(_METRE):
            bar, bar_start = 4 * ticks * data[3] / 2 ** data[4], tick - tick % (ticks // 8)
    last = max(tick for tick, data in events if data[0] >> 4 in (0x8, 0x9))
    end = bar_start + math.ceil((last - bar_start - ticks / 16) / bar) * bar
    seconds, since, tempo = 0.0, 0, 500_000
    for tick, data in events:
        if data.startswith(_TEMPO) and tick < end:
            seconds += (tick - since) * tempo / ticks / 1e6
            since, tempo = tick, int.from_bytes(data[3:], "big")
    return seconds + (end - since) * tempo / ticks / 1e6


def _key(note: str) -> int:
    if note.isdigit():
        return int(note)
    match = re.fullmatch(r"([A-G])([#b]?)(\d)", note)
    if not match:
        raise ContentError(f"'{note}' is not a note")
    return 12 * (int(match[3]) + 1) + _SEMITONES[match[1]] + {"#": 1, "b": -1, "": 0}[match[2]]


def _track(events: list[Event]) -> bytes:
    body, now = b"", 0
    for tick, data in events:
        delta, now = tick - now, tick
        body += bytes(0x80 | delta >> shift & 0x7F for shift in (21, 14, 7) if delta >> shift)
        body += bytes([delta & 0x7F]) + data
    body += _END_OF_TRACK
    return b"MTrk" + struct.pack(">I", len(body)) + body


def _events(midi: bytes) -> Iterator[Event]:
    """The events of all tracks. Neither we nor abc2midi write running status."""
    at = 14
    while at < len(midi):
        end = at + 8 + struct.unpack_from(">I", midi, at + 4)[0]
        at, tick = at + 8, 0
        while at < end:
            delta, start = _number(midi, at)
            if midi[start] >= 0xF0:
                length, at = _number(midi, start + (2 if midi[start] == 0xFF else 1))
                at += length
            else:
                at = start + (2 if midi[start] >> 4 in (0xC, 0xD) else 3)
            tick += delta
            yield tick, midi[start:at]


def _number(midi: bytes, at: int) -> tuple[int, int]:
    value = 0
    while midi[at] & 0x80:
        value, at = value << 7 | midi[at] & 0x7F, at + 1
    return value << 7 | midi[at], at + 1
