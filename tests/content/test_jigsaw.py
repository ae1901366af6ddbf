import xml.etree.ElementTree as ET

from .support import ContentTest

_CUT = """
[jigsaws."{grid}"]
each.grid = "2x2 3x2 7x5"
grid = "{grid}"
picture = [300, 211]
centre = [400, 300]
tray = 190
slot = 180
"""


class JigsawTest(ContentTest):
    def test_the_masks_of_a_level_cover_the_picture_once_each_with_real_tabs(self):
        built = self.build({"p/assets.toml": _CUT})
        self.assertIn("p/masks/7x5/mask35.png", built)
        self.assertNotIn("p/masks/7x5/mask36.png", built)
        for columns, rows in ((2, 2), (3, 2), (7, 5)):
            with self.subTest(f"{columns}x{rows}"):
                layout = ET.parse(self.folders.output / f"p/layouts/layout{columns}x{rows}.xml")
                puzzle = layout.find("puzzle")
                self.assertEqual(puzzle.get("columns"), str(columns))
                self.assertEqual(self.image(f"p/layouts/outline{columns}x{rows}.png").size,
                                 (300, 211))
                items = puzzle.find("pieces").findall("item")
                self.assertEqual(len(items), columns * rows)
                owners, into_others = {}, 0
                for number in range(1, columns * rows + 1):
                    # Piece i is the i-th item from the end.
                    item = items[-number]
                    width, height = int(item.get("width")), int(item.get("height"))
                    left = float(item.get("left")) - width / 2
                    top = float(item.get("top")) - height / 2
                    mask = self.image(f"p/masks/{columns}x{rows}/mask{number}.png")
                    self.assertEqual(mask.size, (width, height))
                    cell_width, cell_height = 300 / columns, 211 / rows
                    centre = (round(width / 2), round(height / 2))
                    self.assertEqual(mask[centre][0], 255)
                    for y in range(height):
                        for x in range(width):
                            if mask[x, y][0] < 128:
                                continue
                            at = (round(left) + x, round(top) + y)
                            self.assertTrue(0 <= at[0] < 300 and 0 <= at[1] < 211, at)
                            self.assertNotIn(at, owners, f"piece {number} and {owners.get(at)}")
                            owners[at] = number
                            column, row = (number - 1) % columns, (number - 1) // columns
                            if (at[0] // cell_width, at[1] // cell_height) != (column, row):
                                into_others += 1
                self.assertEqual(len(owners), 300 * 211)
                # Pieces are numbered by rows from the top left, and their tabs reach into the
                # cells of their neighbours: each inner edge gives one a good bite of the other.
                inner_edges = (columns - 1) * rows + (rows - 1) * columns
                self.assertGreater(into_others, inner_edges * (cell_height / 6) ** 2)

    def test_a_cut_that_cannot_be_made_fails(self):
        cases = {
            "not a grid": '"4-4"',
            "cells too small": '"40x4"',
        }
        for name, grid in cases.items():
            with self.subTest(name):
                text = f'[jigsaws.bad]\ngrid = {grid}\npicture = [300, 211]\ncentre = [0, 0]\n' \
                       'tray = 190\nslot = 180\n'
                self.assertIn("jigsaws.bad", self.errors({"p/assets.toml": text}))
