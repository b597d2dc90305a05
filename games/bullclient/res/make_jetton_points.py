#!/usr/bin/env python3
"""Writes the ox game's chip coordinate files into the program folder.

Usage: make_jetton_points.py PROGRAM_FOLDER

Writes PROGRAM_FOLDER/BullClient/PT/坐标位置0.ini to 坐标位置3.ini, one per
betting area 1 to 4: section [Point], keys pt0x/pt0y to pt199x/pt199y, the
centre of a chip picture in view coordinates. The points are scattered
inside the area's drawn region of the table (AREAS, left, top, right, bottom
of the chip centres), the same points on every run.
"""
import os
import random
import sys

# Chip centres of areas 1 (天) to 4 (黄): inside each area's shadow, which
# the view draws from (258, 185), (353, 274), (498, 279) and (588, 185),
# kept clear of its rim by half a chip.
AREAS = [
    (283, 205, 408, 250),
    (378, 294, 503, 339),
    (523, 299, 648, 344),
    (613, 205, 738, 250),
]
POINTS = 200


def points(area, seed):
    left, top, right, bottom = AREAS[area]
    rng = random.Random(seed)
    return [(rng.randint(left, right), rng.randint(top, bottom)) for _ in range(POINTS)]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = os.path.join(sys.argv[1], "BullClient", "PT")
    os.makedirs(folder, exist_ok=True)
    for area in range(len(AREAS)):
        lines = ["[Point]"]
        for n, (x, y) in enumerate(points(area, 9111 + area)):
            lines.append("pt%dx=%d" % (n, x))
            lines.append("pt%dy=%d" % (n, y))
        path = os.path.join(folder, "坐标位置%d.ini" % area)
        with open(path, "w", encoding="ascii", newline="\r\n") as out:
            out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
