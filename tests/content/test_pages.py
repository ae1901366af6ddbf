import json

from .support import CLEAR, ContentTest, svg

_PAGE = "1024 750"
_LIST = '[pages.house]\nfrom = "_house.svg"\n'
# A wall, a roof that overlaps it, a window line and an ink door knob; all of it sits 100 units
# left of the page's middle, and the build moves it there.
_HOUSE = svg(
    '<rect id="wall" x="212" y="300" width="400" height="300" fill="#ffcf3f"/>'
    '<g transform="translate(412 300)"><path id="roof" d="M -250 40 L 0 -150 L 250 40 Z"'
    ' fill="#ee3c80"/></g>'
    '<path d="M 280 400 h 100" fill="none"/>'
    '<circle cx="500" cy="500" r="10" data-ink=""/>',
    size=_PAGE,
)


def _shapes(data: list) -> list[list[tuple]]:
    """Each shape's points and the ends of its curves."""
    shapes = []
    for shape in data:
        points = []
        for part in shape:
            for key, values in part.items():
                if key in ("line", "bezier"):
                    points += [tuple(values[:2]), tuple(values[-2:])]
        shapes.append(points)
    return shapes


class PageTest(ContentTest):
    def test_regions_line_art_and_thumbnail_come_from_one_drawing(self):
        built = self.build({"v/_house.svg": _HOUSE, "v/pages.assets.toml": _LIST})
        self.assertEqual(built, {"v/house.json", "v/house.png", "v/thumbs/house.png"})
        data = json.loads((self.folders.output / "v/house.json").read_text())
        self.assertEqual([shape[0]["name"] for shape in data], ["wall", "roof"])
        self.assertTrue(all({"fill": [255, 255, 255]} in shape for shape in data))
        wall, roof = _shapes(data)
        # Closed exactly, so that the app closes them; and centred on the page.
        self.assertEqual(wall[0], wall[-1])
        self.assertEqual(roof[0], roof[-1])
        xs = [x for shape in (wall, roof) for x, _ in shape]
        ys = [y for shape in (wall, roof) for _, y in shape]
        self.assertEqual(((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2), (512, 375))
        self.assertEqual((min(xs), min(ys)), (262, 150))

        art = self.image("v/house.png")
        self.assertEqual(art.size, (2048, 1500))
        ink = (0x4A, 0x2A, 0x48, 255)
        at = lambda x, y: art[round(x * 2), round(y * 2)]  # noqa: E731
        self.assertEqual(at(420, 470), CLEAR, "inside the wall")
        self.assertEqual(at(312, 540), ink, "the wall's left edge")
        self.assertEqual(at(312, 320), CLEAR, "the wall's edge under the roof")
        self.assertEqual(at(430, 400), ink, "the window line")
        self.assertEqual(at(600, 500), ink, "the door knob")
        self.assertEqual(at(100, 100), CLEAR, "outside")
        thumbnail = self.image("v/thumbs/house.png")
        self.assertEqual(thumbnail.size, (260, 190))
        self.assertEqual(thumbnail[120, 120][:3], (0xFF, 0xCF, 0x3F), "coloured in")

    def test_an_offset_moves_the_line_art_to_where_the_regions_are_shifted(self):
        shifted = _LIST + "offset = [80, -20]\n"
        self.build({"v/_house.svg": _HOUSE, "v/pages.assets.toml": shifted})
        data = json.loads((self.folders.output / "v/house.json").read_text())
        points = [point for shape in _shapes(data) for point in shape]
        xs, ys = [x for x, _ in points], [y for _, y in points]
        self.assertEqual(((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2), (592, 355))
        art = self.image("v/house.png")
        self.assertEqual(art[(312 + 80) * 2, (540 - 20) * 2][3], 255, "the wall's left edge")
        self.assertEqual(art[312 * 2, 540 * 2], CLEAR)

    def test_curves_and_arcs_become_cubic_segments_along_the_outline(self):
        page = svg(
            '<circle cx="512" cy="375" r="200" fill="#fff"/>'
            '<path d="M 412 375 a 100 60 0 0 1 200 0 q -100 100 -200 0" fill="#fff"/>',
            size=_PAGE,
        )
        self.build({"v/_house.svg": page, "v/pages.assets.toml": _LIST})
        data = json.loads((self.folders.output / "v/house.json").read_text())
        for shape in data:
            for part in shape:
                for points in part.get("bezier", []), part.get("line", []):
                    pairs = list(zip(points[::2], points[1::2]))
                    for a, b in zip(pairs, pairs[1:]):
                        # Long curves are cut, so that the app's few samples still look round.
                        self.assertLess(((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5, 40)
        circle, lens = _shapes(data)
        for x, y in circle:
            self.assertAlmostEqual(((x - 512) ** 2 + (y - 375) ** 2) ** 0.5, 200, delta=0.2)
        self.assertAlmostEqual(min(y for _, y in lens), 375 - 60, delta=1)
        self.assertAlmostEqual(max(y for _, y in lens), 375 + 50, delta=1)

    def test_a_page_a_finger_cannot_colour_fails(self):
        cases = {
            "too small": '<rect id="dot" x="500" y="350" width="40" height="200" fill="#fff"/>',
            "hidden but for a sliver": '<rect id="back" x="300" y="300" width="300" height="200"'
            ' fill="#fff"/><rect x="300" y="330" width="300" height="200" fill="#fff"/>',
            "no region": '<path d="M 0 0 L 10 10" fill="none"/>',
            "off the page": '<rect x="-200" y="0" width="1400" height="100" fill="#fff"/>',
            "not a page": '<image href="a.png"/><rect width="100" height="100" fill="#fff"/>',
        }
        for name, body in cases.items():
            with self.subTest(name):
                files = {"v/_house.svg": svg(body, size=_PAGE), "v/pages.assets.toml": _LIST}
                errors = self.errors(files)
                self.assertIn("v/pages.assets.toml", errors)
                if name.startswith(("too small", "hidden")):
                    self.assertIn("too small for a finger of 56 units: ", errors)
        errors = self.errors({"v/_house.svg": svg("<rect/>"), "v/pages.assets.toml": _LIST})
        self.assertIn("1024 x 750", errors)
