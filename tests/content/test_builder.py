import shutil

from tools.content.builder import Folders, build

from .support import ContentTest, spoken, svg

_BRICK = '{ from = "prop:brick" }'


class BuilderTest(ContentTest):
    def test_rebuilds_only_what_changed(self):
        files = {
            "art/dot.svg": svg('<circle r="3"/>'),
            "art/pair.svg": svg('<use href="art:dot"/>'),
            "a.svg": svg('<use href="art:pair"/>'),
            "_parts/b.svg": svg('<circle r="3"/>'),
            "assets.toml": f"[pictures]\nb = {_BRICK}\n",
        }
        self.assertEqual(self.build(files), {"a.png", "b.png"})
        self.assertEqual(self.build(files), set())
        self.assertEqual(self.build({"art/dot.svg": svg('<circle r="4"/>')}), {"a.png"})
        longer = files["assets.toml"] + 'c = { from = "b.png", silhouette = true }\n'
        self.assertEqual(self.build({"assets.toml": longer}), {"c.png"})
        resized = longer.replace('brick"', 'brick", size = 9')
        self.assertEqual(self.build({"assets.toml": resized}), {"b.png", "c.png"})
        (self.folders.output / "a.png").unlink()
        self.assertEqual(self.build({}), {"a.png"})

    def test_a_copied_build_stays_valid(self):
        self.build({"a.svg": svg("")})
        copy = self.root / "elsewhere"
        for name in ("content", "out", "cache"):
            shutil.copytree(self.root / name, copy / name, copy_function=shutil.copy)
        self.assertEqual(build(Folders(copy / "content", copy / "out", copy / "cache")).built, [])

    def test_outputs_go_with_their_sources_but_not_in_a_partial_build(self):
        self.build({"old/a.json": "1", "b.json": "2", "c.json": "3"})
        shutil.rmtree(self.folders.content / "old")
        self.assertEqual(self.build({"b.json": "4", "c.json": "5"}, only=("b",)), {"b.json"})
        self.assertEqual((self.folders.output / "c.json").read_text(), "3")
        self.assertEqual(self.build({}), {"c.json"})
        self.assertFalse((self.folders.output / "old").exists())

    def test_a_failure_drops_its_output_spares_the_rest_and_is_not_forgotten(self):
        self.build({"a.json": "1"})
        self.assertIn("a.json", self.errors({"a.json": "{", "b.json": "2"}))
        self.assertEqual([path.name for path in self.folders.output.glob("*.json")], ["b.json"])
        self.assertIn("a.json", self.errors({}))

    def test_faults_name_their_source(self):
        two = '<translation lang="en">Hi</translation><translation lang="de">Hi</translation>'
        sheet = '[sheets.a]\nfrom = "prop:brick"\n'
        cases = [
            ("a.svg", svg('<use href="prop:unicorn"/>'), "unknown prop 'unicorn'"),
            ("a.svg", svg('<use href="a.svg"/>'), "uses itself"),
            ("a.svg", svg('<path fill="{color}"/>'), "unknown parameter {color}"),
            ("a.svg", svg('<use href="_part.svg" data-hue="1"/>'), "no parameter 'hue'"),
            ("a.svg", svg("", size="2100 10"), "over 4096"),
            ("a.xml", "<a><b></a>", "not well-formed"),
            ("a.xml", "<a><!-- note --></a>", "no comments"),
            ("a.lan", f"<a>{two}</a>", "missing translation (es la fr it pt ru)"),
            ("a.lan", f"<a>{'<string><original>Hi</original></string>' * 2}</a>", "twice"),
            ("a.png", "", "not a kind of source"),
            ("a.abc", "X:1\nM:4/4\nL:1/4\nK:C\nCDEF|GAB|CDEF|C4|\n", "time units"),
            ("assets.toml", "[picture]", "unknown key 'picture'"),
            ("assets.toml", 'pictures.a = { from = "prop:brick", sise = 1 }', "unknown key 'sise'"),
            ("assets.toml", 'pictures.a = { from = "a.png" }', "cannot start from a.png"),
            ("assets.toml", f'pictures."../a" = {_BRICK}', "leads out"),
            ("assets.toml", f"{sheet}frames = 1\n[pictures]\na = {_BRICK}", "makes a.png too"),
            ("assets.toml", f"{sheet}frames = 1\npose.tail.x = 1", "no group 'tail'"),
            ("assets.toml", f"{sheet}frames = 5\nsize = 1000", "do not fit"),
            ("assets.toml", spoken("a", pt=None), "missing translation (pt)"),
            ("assets.toml", 'effects.a = { synth = "0.2 sine 440 vol 0" }', "silent"),
            ("assets.toml", 'effects.a = { notes = "C4", bank = 77 }', "Instrument not found"),
        ]
        for name, text, complaint in cases:
            with self.subTest(complaint):
                errors = self.errors({name: text, "_part.svg": svg("")})
                (self.folders.content / name).unlink()
                self.assertTrue(errors.startswith(name), errors)
                self.assertIn(complaint, errors)
