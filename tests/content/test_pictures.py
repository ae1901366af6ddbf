import json

from tools.content.pose import Timing, value_at

from .support import BLUE, CLEAR, RED, WHITE, ContentTest, svg

_SWATCH = svg(
    '<linearGradient id="paint"><stop stop-color="{colour}"/></linearGradient>'
    '<rect width="10" height="10" fill="url(#paint)"/>',
    'data-colour="#ff0000"',
)


class PictureTest(ContentTest):
    def test_nested_drawings_keep_their_own_parameters_and_ids(self):
        pair = '<use href="art:swatch"/><use href="art:swatch" x="10" data-colour="{right}"/>'
        self.build(
            {
                "art/swatch.svg": _SWATCH,
                "b/_pair.svg": svg(pair, 'data-right="#000000"', "20 10"),
                "b/a.svg": svg('<use href="_pair.svg" width="10" data-right="#0000ff"/>'),
            }
        )
        image = self.image("b/a.png")
        self.assertEqual(image.size, (20, 20))
        self.assertEqual([image[5, 5], image[15, 5], image[5, 15]], [RED, BLUE, CLEAR])

    def test_scale_and_format_follow_the_root(self):
        brick = '<use href="prop:block" width="5"/>'
        files = {"a.svg": svg(brick, 'data-scale="1"'), "b.svg": svg(brick, 'data-format="jpg"')}
        self.assertEqual(self.build(files), {"a.png", "b.jpg"})
        self.assertEqual(self.image("a.png").size, (10, 10))
        self.assertEqual((self.folders.output / "b.jpg").read_bytes()[:2], b"\xff\xd8")

    def test_listed_pictures(self):
        bar = '<rect width="{width-5}" height="10" fill="#00f"/>'
        listed = """
            [pictures]
            wide = { from = "prop:brick", size = [30, 10] }
            bar = { from = "_bar.svg", size = [30, 10], flip = true }
            sticker = { from = "prop:brick", size = 100, sticker = true }
            shape = { from = "sticker.png", silhouette = "#0000ff" }
            [pictures."tile{n}"]
            from = "art:swatch"
            each = { n = "9..11", c = "#ff0000 #0000ff" }
            with.colour = "{c}"
        """
        self.build(
            {
                "art/swatch.svg": _SWATCH,
                "_bar.svg": svg(bar, 'data-width="10"', "{width} 10"),
                "more.assets.toml": listed,
            }
        )
        expected = {
            "wide": {(15, 10): CLEAR, (30, 10): RED, (45, 10): CLEAR},
            "bar": {(5, 10): CLEAR, (12, 10): BLUE, (59, 10): BLUE},
            "sticker": {(100, 100): RED, (100, 13): WHITE, (0, 0): CLEAR},
            "shape": {(100, 100): BLUE, (100, 13): BLUE, (100, 196): CLEAR},
            "tile9": {(5, 5): RED},
            "tile10": {(5, 5): BLUE},
            "tile11": {(5, 5): RED},
        }
        for name, pixels in expected.items():
            with self.subTest(name):
                image = self.image(f"{name}.png")
                self.assertEqual({point: image[point] for point in pixels}, pixels)

    def test_a_sheet_poses_groups_of_a_placed_drawing(self):
        hand = (
            '<g id="hand" data-pivot="5 5"><path id="red" d="M4 0h2v3H4z" fill="#f00"/>'
            '<path id="blue" d="M4 0h2v3H4z" fill="#00f"/></g>'
        )
        listed = """
            [sheets.turn]
            from = "_wall.svg"
            frames = 3
            pose.hand = { rotate = { 0 = 0, 2 = 180 }, swap = { 0 = "red", 2 = "blue" } }
        """
        wall = svg('<use href="_clock.svg"/>')
        self.build({"_clock.svg": svg(hand), "_wall.svg": wall, "assets.toml": listed})
        frames = [{"x": x, "y": 0, "width": 20, "height": 20} for x in (0, 22, 44)]
        data = json.loads((self.folders.output / "turn.json").read_text())
        self.assertEqual(data, {"scale": 2, "frames": frames})
        image = self.image("turn.png")
        points = [(10, 2), (22 + 10, 2), (22 + 17, 10), (44 + 10, 17)]
        self.assertEqual([image[point] for point in points], [RED, CLEAR, RED, BLUE])

    def test_keys_hold_at_the_ends_or_lead_round_in_a_loop(self):
        for loop, expected in [(False, [0, 0, 3, 6, 6]), (True, [2, 0, 3, 6, 4])]:
            timing = Timing(frames=5, loop=loop, linear=True)
            values = [round(value_at({"1": 0, "3": 6}, frame, timing), 6) for frame in range(5)]
            self.assertEqual(values, expected)
