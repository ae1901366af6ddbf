"""Tunes and effects: ABC and note lists played on the sound fonts, and sox recipes."""

import re
from array import array
from pathlib import Path

from . import audio, midi
from .job import ContentError, Workshop, check_keys, run

_SOUND_FONTS = [Path(f"/usr/share/sounds/sf2/FluidR3_{name}.sf2") for name in ("GM", "GS")]
_TAIL_BEATS = 8
_LAYER_KEYS = ("notes", "step", "abc", "tempo", "instrument", "bank", "synth", "sox", "at", "gain")


def make_tune(workshop: Workshop, name: str) -> list[bytes]:
    """The line "% loop" makes a tune loop; "% gain 3" changes its level by so many dB."""
    text = workshop.read(name).decode()
    score = _compile(workshop, text)
    clip = _play(workshop, score)
    if re.search(r"^% *loop *$", text, re.MULTILINE):
        clip = audio.wrap(clip, round(midi.loop_seconds(score) * audio.RATE))
    else:
        clip = audio.trim(clip)
    gain = re.search(r"^% *gain +(\S+) *$", text, re.MULTILINE)
    clip = audio.level(clip, audio.MUSIC_LEVEL, float(gain[1]) if gain else 0)
    return [audio.encode(workshop, clip)]


def make_effect(workshop: Workshop, entry: dict) -> list[bytes]:
    """An effect is one layer, or several under "layers"."""
    if "layers" in entry:
        check_keys(entry, ("layers", "sox", "gain", "length"))
        clip = array("f")
        for layer in entry["layers"]:
            check_keys(layer, _LAYER_KEYS)
            # Layers are mixed low, as their sum must not clip.
            part = audio.level(_layer(workshop, layer), -30, layer.get("gain", 0))
            audio.mix(clip, part, round(layer.get("at", 0) * audio.RATE))
        clip = _with_effects(clip, entry)
    else:
        check_keys(entry, (*_LAYER_KEYS, "length"))
        clip = _layer(workshop, entry)
    clip = audio.trim(clip)
    length = round(entry.get("length", 0) * audio.RATE)
    if 0 < length < len(clip):
        clip = audio.fade_out(clip[:length], length // 3)
    clip = audio.level(clip, audio.FOREGROUND_LEVEL, entry.get("gain", 0))
    return [audio.encode(workshop, clip)]


def _layer(workshop: Workshop, layer: dict) -> array:
    if sum(key in layer for key in ("notes", "abc", "synth")) != 1:
        raise ContentError("a sound needs exactly one of notes, abc and synth")
    instrument, bank = layer.get("instrument", 0), layer.get("bank", 0)
    if "synth" in layer:
        command = ("sox", "-R", "-r", audio.RATE, "-n", *audio.RAW, "-", "synth")
        clip = array("f", run(*command, *layer["synth"].split()))
    elif "notes" in layer:
        score = midi.from_notes(str(layer["notes"]), layer.get("step", 0.15), instrument, bank)
        clip = _play(workshop, score)
    else:
        voice = "channel 10" if instrument == "drums" else f"program {instrument}"
        head = f"X:1\nM:none\nL:1/8\nQ:1/4={layer.get('tempo', 120)}\nK:C\n"
        head += f"%%MIDI control 0 {bank}\n%%MIDI {voice}\n"
        clip = _play(workshop, _compile(workshop, f"{head}{layer['abc']}\n"))
    return _with_effects(clip, layer)


def _with_effects(clip: array, entry: dict) -> array:
    return audio.process(clip, entry["sox"].split()) if "sox" in entry else clip


def _compile(workshop: Workshop, abc: str) -> bytes:
    """A bar of the wrong length is only a warning to abc2midi, but puts the voices out of step."""
    source, score = workshop.scratch / "tune.abc", workshop.scratch / "tune.mid"
    source.write_text(abc)
    complaints = ["Error"] if "M:none" in abc else ["Error", "time units"]
    run("abc2midi", source, "-o", score, complaints=complaints)
    if not score.exists():
        raise ContentError("there is no tune: it needs the lines X: and K:")
    return score.read_bytes()


def _play(workshop: Workshop, score: bytes) -> array:
    for font in _SOUND_FONTS:
        if not font.exists():
            raise ContentError(f"the sound font {font} is not installed")
    source, wav = workshop.scratch / "play.mid", workshop.scratch / "play.wav"
    source.write_bytes(midi.with_tail(score, _TAIL_BEATS))
    run(
        *("fluidsynth", "-niq", "-g", 0.4, "-r", audio.RATE, "-O", "float", "-F", wav),
        *("-o", "synth.dynamic-sample-loading=1", "-o", "synth.lock-memory=0"),
        *("-o", "synth.chorus.active=0", *_SOUND_FONTS, source),
        complaints=["Instrument not found", "No preset found"],
    )
    return audio.decode(wav)
