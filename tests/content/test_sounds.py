import itertools
from array import array

from tools.content import audio, speech
from tools.content.job import LANGUAGES, ContentError, run

from .support import ContentTest, spoken


def pitch(clip: array) -> float:
    rises = sum(before < 0 <= after for before, after in itertools.pairwise(clip))
    return rises * audio.RATE / len(clip)


class SoundTest(ContentTest):
    def clip(self, name: str) -> array:
        """Decoded as the app does it, with the encoder's padding taken off."""
        wav = self.root / "decoded.wav"
        run("lame", "--quiet", "--decode", self.folders.output / name, wav)
        return array("f", run("sox", wav, *audio.RAW, "-"))

    def test_effects_are_level_and_start_at_once(self):
        listed = """
            [effects]
            faint = { synth = "0.5 sine 440 vol 0.02 pad 0.5" }
            soft = { synth = "0.5 sine 440", gain = -10 }
            note = { notes = "- A5:4", instrument = 79 }
            abc = { abc = "z a4", instrument = 79 }
            two.layers = [{ synth = "0.3 sine 440" }, { synth = "0.3 sine 660", at = 0.5 }]
        """
        self.build({"assets.toml": listed})
        cases = [("faint", 0, 440), ("soft", -10, 440), ("note", 0, 880), ("abc", 0, 880)]
        for name, gain, hertz in cases:
            with self.subTest(name):
                clip = self.clip(f"{name}.mp3")
                self.assertAlmostEqual(audio.loudness(clip), audio.FOREGROUND_LEVEL + gain, delta=1)
                self.assertGreater(max(clip[: audio.RATE // 25]), 0.02)
                self.assertAlmostEqual(pitch(clip[4410:13230]), hertz, delta=15)
        self.assertAlmostEqual(pitch(self.clip("two.mp3")[24000:33000]), 660, delta=15)

    def test_a_loop_is_whole_bars_with_its_tail_over_its_beginning(self):
        head = "X:1\n% loop\nM:3/4\nL:1/4\nQ:1/4=90\nK:C\n%%MIDI program 14\n"
        self.build({"rings.abc": head + "z2C|z2G|\n", "rests.abc": head + "CEG|Cz2|\n"})
        for name in ("rings.mp3", "rests.mp3"):
            self.assertAlmostEqual(len(self.clip(name)), 4 * audio.RATE, delta=1)
        self.assertGreater(max(self.clip("rings.mp3")[:1000]), 0.01)

    def test_every_language_speaks_and_a_recording_replaces_its_voice(self):
        hard = {
            "en": "Pompom’s cake – yes!",
            "it": "Perché è così – l’ora più bella?",
            "ru": "Это — «торт», и он твой!",
        }
        built = self.build({"book/assets.toml": spoken("page/hello", **hard)})
        self.assertEqual(built, {f"book/page/{language}/hello.mp3" for language in LANGUAGES})
        for language in hard:
            self.assertGreater(len(self.clip(f"book/page/{language}/hello.mp3")), audio.RATE)

        recording = self.folders.content / "book/page/de/hello.wav"
        recording.parent.mkdir(parents=True)
        run("sox", "-n", recording, "synth", 1, "sine", 1000)
        self.assertEqual(self.build({}), {"book/page/de/hello.mp3"})
        self.assertAlmostEqual(pitch(self.clip("book/page/de/hello.mp3")), 1000, delta=30)

    def test_a_voice_that_breaks_off_is_noticed(self):
        with self.assertRaisesRegex(ContentError, "broken"):
            speech.check_length("Trascina tutte le torte sul piatto", 0.4)
