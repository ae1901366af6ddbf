import json
import math

from .support import ContentTest

_L = """
[shapes."s/ell"]
box = [240, 340]
strokes = ["M -50 -100 L -50 100 L 60 100", "M 0 0 A 40 40 0 0 1 0 80"]
"""


class ShapeTest(ContentTest):
    def test_points_mask_and_picture_come_from_the_same_strokes(self):
        built = self.build({"shapes.assets.toml": _L})
        self.assertEqual(built, {"s/ell.json", "s/maskell.png", "s/placeholders/ell.png"})
        data = json.loads((self.folders.output / "s/ell.json").read_text())
        self.assertEqual((data["id"], data["mask"]), ("ell", "maskell.png"))
        down, arc = [[(p["x"], p["y"]) for p in path] for path in data["paths"]]
        # A point starts the stroke and ends each command, with even steps of at most 110 between.
        expected = [(-50, -100), (-50, 0), (-50, 100), (60, 100)]
        self.assertEqual(down, expected)
        for a, b in zip(down, down[1:]):
            self.assertLessEqual(math.dist(a, b), 110.01)
        # The arc turns clockwise on the screen, through the right of its centre.
        self.assertEqual((arc[0], arc[-1]), ((0, 0), (0, 80)))
        self.assertTrue(any(x > 35 for x, _ in arc))
        mask = self.image("s/maskell.png")
        self.assertEqual(mask.size, (240, 340))
        for x, y in down + arc:
            self.assertEqual(mask[round(x) + 120, round(y) + 170][:3], (255, 255, 255))
        self.assertEqual(mask[230, 10][:3], (0, 0, 0))
        self.assertEqual(self.image("s/placeholders/ell.png").size, (480, 680))

    def test_a_shape_that_cannot_be_traced_fails(self):
        cases = {
            "leaves the box": '["M -95 0 L 0 0"]',
            "ends where it starts": '["M 0 0 A 20 20 0 0 1 0 0"]',
            "moves twice": '["M 0 0 L 10 0 M 20 0 L 30 0"]',
            "unknown command": '["M 0 0 H 30"]',
            "draws nothing": '["M 0 0"]',
        }
        for name, strokes in cases.items():
            with self.subTest(name):
                text = f'[shapes."s/bad"]\nbox = [200, 200]\nstrokes = {strokes}\n'
                self.assertIn("s/bad", self.errors({"shapes.assets.toml": text}))
