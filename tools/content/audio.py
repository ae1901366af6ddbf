"""Clips as mono float samples: reading, mixing, trimming, levelling and encoding them."""

import math
import operator
from array import array
from pathlib import Path

from .job import ContentError, Workshop, run

RATE = 44100
# The synthetic voices carry little above 8 kHz, and are nearly half of what is built.
SPEECH_RATE = 22050
RAW = ("-t", "f32", "-r", RATE, "-c", 1)

# Levels are in dB below full scale, measured over a clip's loudest fifth of a second.
FOREGROUND_LEVEL = -15
MUSIC_LEVEL = -20

_PEAK_LIMIT = 0.84  # leaves room for the encoder's overshoot
_SILENT_PEAK = 0.001
_BLOCK = RATE // 100
_BLOCKS_MEASURED = 20


def decode(path: Path) -> array:
    return array("f", run("sox", "-R", path, *RAW, "-", "gain", -3))


def process(clip: array, effects: list[str]) -> array:
    """Runs a chain of sox effects, with room for what they add in level and in length."""
    command = ("sox", "-R", *RAW, "-", *RAW, "-", "gain", -6, "pad", 0, 1, *effects)
    return array("f", run(*command, stdin=clip.tobytes()))


def mix(clip: array, other: array, start: int = 0) -> None:
    """Adds `other` to `clip` from the sample `start` on, lengthening `clip` as needed."""
    end = start + len(other)
    clip.extend([0.0] * (end - len(clip)))
    clip[start:end] = array("f", map(operator.add, clip[start:end], other))


def wrap(clip: array, length: int) -> array:
    """Cuts to `length` samples; what rings on beyond it sounds over the beginning."""
    loop = array("f", [0.0]) * length
    for start in range(0, len(clip), length):
        mix(loop, clip[start : start + length])
    return loop


def trim(clip: array) -> array:
    """Removes the silence at both ends."""
    peak = _peak(clip)
    start = next(i for i, sample in enumerate(clip) if abs(sample) > peak * 0.01)
    end = next(i for i in reversed(range(len(clip))) if abs(clip[i]) > peak * 0.004)
    return fade_out(clip[max(0, start - _BLOCK // 2) : end + _BLOCK], _BLOCK)


def fade_out(clip: array, length: int) -> array:
    length = min(length, len(clip))
    for index in range(length):
        clip[-1 - index] *= index / length
    return clip


def loudness(clip: array) -> float:
    blocks = (clip[start : start + _BLOCK] for start in range(0, len(clip), _BLOCK))
    energy = [sum(map(operator.mul, block, block)) for block in blocks]
    loudest = max(sum(energy[start : start + _BLOCKS_MEASURED]) for start in range(len(energy)))
    return 10 * math.log10(loudest / (_BLOCK * _BLOCKS_MEASURED))


def level(clip: array, target: float, gain: float = 0) -> array:
    """Brings the clip to `target`, or as near as its peak allows, then applies `gain` in dB."""
    most = _PEAK_LIMIT / _peak(clip)
    factor = min(10 ** ((target - loudness(clip)) / 20), most)
    factor = min(factor * 10 ** (gain / 20), most)
    return array("f", [sample * factor for sample in clip])


def encode(workshop: Workshop, clip: array, rate: int = RATE) -> bytes:
    """The clip, at `RATE`, as an MP3 of that sample rate; the lower the rate, the plainer."""
    # Only into a file does lame write the header that tells a player the exact length.
    wav, mp3 = workshop.scratch / "clip.wav", workshop.scratch / "clip.mp3"
    quality = 4 if rate >= RATE else 5
    run("sox", "-R", *RAW, "-", "-b", 16, wav, stdin=clip.tobytes())
    run("lame", "--quiet", "--noreplaygain", "-V", quality, "--resample", rate / 1000, wav, mp3)
    return mp3.read_bytes()


def make_recording(workshop: Workshop, name: str) -> list[bytes]:
    workshop.read(name)
    clip = trim(decode(workshop.content / name))
    return [encode(workshop, level(clip, FOREGROUND_LEVEL))]


def _peak(clip: array) -> float:
    peak = max(map(abs, clip), default=0)
    if peak < _SILENT_PEAK:
        raise ContentError("the clip is silent")
    return peak
