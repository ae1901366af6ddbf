"""Spoken lines, from the synthetic voice of each language."""

import re
from dataclasses import dataclass

from . import audio
from .job import ContentError, Workshop, run

_FESTIVAL = {
    "en": ("cmu_us_slt_arctic_hts", "ascii"),
    "it": ("lp_diphone", "latin-1"),
    "ru": ("msu_ru_nsh_clunits", "utf-8"),
}
_ESPEAK = {"de": "de+f2", "es": "es+f2", "la": "es-419+f2", "fr": "fr+f2", "pt": "pt-br+f2"}
_ESPEAK_SPEED = 140
_PUNCTUATION = str.maketrans({"’": "'", "…": "...", "\xa0": " "} | dict.fromkeys('«»“”„"'))
_SECONDS_PER_LETTER = (0.03, 0.3)


@dataclass(frozen=True)
class Line:
    language: str
    text: str


def make(workshop: Workshop, line: Line) -> list[bytes]:
    wav = workshop.scratch / "line.wav"
    if line.language in _FESTIVAL:
        voice, encoding = _FESTIVAL[line.language]
        text = _for_festival(line.text, encoding)
        run("text2wave", "-eval", f"(voice_{voice})", "-o", wav, stdin=text, complaints=["ERROR"])
    else:
        voice = _ESPEAK[line.language]
        run("espeak-ng", "-v", voice, "-s", _ESPEAK_SPEED, "-w", wav, stdin=line.text.encode())
    clip = audio.trim(audio.decode(wav))
    check_length(line.text, len(clip) / audio.RATE)
    return [audio.encode(workshop, audio.level(clip, audio.FOREGROUND_LEVEL), audio.SPEECH_RATE)]


def check_length(text: str, seconds: float) -> None:
    """A voice that trips over a word may stop there and still report success."""
    letters = sum(character.isalnum() for character in text)
    least, most = (letters * rate for rate in _SECONDS_PER_LETTER)
    if not least <= seconds <= most + 2:
        raise ContentError(f"the voice is broken: {seconds:.2f} s for '{text}'")


def _for_festival(text: str, encoding: str) -> bytes:
    text = re.sub(r"\s*[–—]\s*|\s+-\s+", ", ", text.translate(_PUNCTUATION))
    try:
        return text.encode(encoding)
    except UnicodeEncodeError as error:
        raise ContentError(f"this voice cannot read '{text[error.start]}'") from None
