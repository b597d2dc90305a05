"""The room's table pictures against the positions the room reads for them:
the kinds' folders (make_table_art.py) and HallRes's match tables."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "components", "hallres", "res")
sys.dont_write_bytecode = True
sys.path.insert(0, ART)
from PIL import Image  # noqa: E402
import room_art  # noqa: E402

FACE = 48        # a user's face, drawn at the chair's left + 1, top + 1
FOCUS = 56       # the focus frame, drawn at the chair's left - 4, top - 4
MARK = 20        # the ready and lock pictures


def read_ini(path):
    """Sections of keys, values as the numbers in their text (a number is a
    run of digits; anything else separates)."""
    sections, current = {}, None
    with open(path, encoding="ascii") as f:
        for line in f.read().splitlines():
            line = line.strip()
            if line.startswith("["):
                current = sections.setdefault(line[1:-1], {})
            elif "=" in line and current is not None:
                key, value = line.split("=", 1)
                current[key] = [int(n) for n in re.findall(r"\d+", value)]
    return sections


def inside(box, size):
    l, t, r, b = box
    return 0 <= l < r <= size[0] and 0 <= t < b <= size[1]


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def square(x, y, n):
    return (x, y, x + n, y + n)


class KindFolderTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        subprocess.run([sys.executable, os.path.join(ART, "make_table_art.py"), cls.folder.name], check=True)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_every_kind_has_its_pictures_and_their_places(self):
        # folder, chairs the room draws (a table of more than 9 chairs shows one)
        for game, chairs in (("TileClient", 4), ("BullClient", 1), ("Baccarat", 1)):
            with self.subTest(game=game):
                base = os.path.join(self.folder.name, game)
                with Image.open(os.path.join(base, "TableNormal.BMP")) as picture:
                    normal = picture.convert("RGB")
                with Image.open(os.path.join(base, "TablePlaying.BMP")) as playing:
                    self.assertEqual(normal.size, playing.size)
                for name in ("TABLE_FILL.bmp", "TABLE_READY.png", "TABLE_LOCK.png", "TableFaceBack.png"):
                    with Image.open(os.path.join(base, name)) as picture:
                        picture.load()
                ini = read_ini(os.path.join(base, "TableConfig.ini"))
                self.assertEqual({"Accounts", "Note", "TableID"}, set(ini["Color"]))
                place = ini["Position"]
                size = normal.size
                self.assertTrue(inside(tuple(place["TableID"]), size))
                self.assertTrue(inside(square(*place["Lock"], MARK), size))
                faces, names = [], []
                for i in range(chairs):
                    chair = tuple(place["Chair%d" % i])
                    face = square(chair[0] + 1, chair[1] + 1, FACE)
                    self.assertTrue(inside(face, (chair[2] + 1, chair[3] + 1)), chair)
                    self.assertTrue(inside(face, size), chair)
                    if chairs <= 9:
                        self.assertTrue(inside(square(chair[0] - 4, chair[1] - 4, FOCUS), size), chair)
                    # the picture shows a seat where the chair is
                    centre = ((chair[0] + chair[2]) // 2, (chair[1] + chair[3]) // 2)
                    self.assertNotEqual(room_art.TABLE_BACK, normal.getpixel(centre), chair)
                    faces.append(face)
                    names.append(tuple(place["Accounts%d" % i]))
                    self.assertTrue(inside(names[-1], size))
                    ready = square(*place["Ready%d" % i], MARK)
                    self.assertTrue(inside(ready, size))
                    self.assertIn("DrawStyle%d" % i, place)
                boxes = faces + names + [square(*place["Ready%d" % i], MARK) for i in range(chairs)]
                for a in range(len(boxes)):
                    for b in range(a + 1, len(boxes)):
                        self.assertFalse(overlap(boxes[a], boxes[b]), (boxes[a], boxes[b]))
                self.assertNotIn("Chair%d" % chairs, place)


class HallResTablesTest(unittest.TestCase):
    def test_the_match_tables_fit_the_rooms_fixed_places(self):
        # the four-chair match table's chairs and label, which the room uses
        # instead of a kind's file
        chairs = [(76, 22, 124, 70), (145, 89, 193, 137), (76, 155, 124, 203), (10, 89, 58, 137)]
        names = [(129, 28, 177, 64), (145, 142, 193, 178), (23, 162, 71, 198), (10, 50, 58, 86)]
        label = (64, 243, 144, 255)
        for kind in ("room:match4", "room:match4_playing"):
            img = room_art.draw(kind, 204, 262, 1)
            self.assertTrue(inside(label, img.size))
            for chair, name in zip(chairs, names):
                self.assertTrue(inside(square(chair[0] + 1, chair[1] + 1, FACE), img.size))
                self.assertTrue(inside(square(chair[0] - 4, chair[1] - 4, FOCUS), img.size))
                self.assertTrue(inside(name, img.size))
                centre = ((chair[0] + chair[2]) // 2, (chair[1] + chair[3]) // 2)
                self.assertNotEqual(room_art.TABLE_BACK, img.getpixel(centre)[:3], chair)

    def test_sizes_are_checked(self):
        with self.assertRaises(SystemExit):
            room_art.draw("room:focus", 56, 56, 1)


if __name__ == "__main__":
    unittest.main()
