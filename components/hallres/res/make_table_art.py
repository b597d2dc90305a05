#!/usr/bin/env python3
"""Draws the games' table pictures and writes their TableConfig.ini into
their folders of the program folder.

Usage: make_table_art.py PROGRAM_FOLDER

For every game of GAMES, PROGRAM_FOLDER/<folder>/ gets TableNormal.BMP,
TablePlaying.BMP, TABLE_FILL.bmp, TABLE_READY.png, TABLE_LOCK.png,
TableFaceBack.png and TableConfig.ini, which tells the room where each
chair, name, ready mark, lock mark and table number goes on the pictures.
TileClient has four-player tables (chairs top, right, bottom, left); the
betting games' tables seat many players and show one chair, the way in.
The drawing is room_art.py's, shared with HallRes's match tables.

The ini's colours are three numbers "r,g,b", as the room's table resource
reads them (RGB of the three).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import room_art as art  # noqa: E402

NAME_COLOUR = (0x1E, 0x2D, 0x4B)
LABEL_COLOUR = (0xFF, 0xFF, 0xFF)
NOTE_COLOUR = (0xFF, 0xF0, 0xA0)


class Layout:
    """A kind's table: its pictures' drawing and the positions on them."""

    def __init__(self, draw, chairs, names, styles, ready, lock, label):
        self.draw, self.chairs, self.names, self.styles = draw, chairs, names, styles
        self.ready, self.lock, self.label = ready, lock, label


MAHJONG = Layout(art.mahjong_table, art.MAHJONG_CHAIRS, art.MAHJONG_NAMES, art.MAHJONG_STYLES,
                 art.MAHJONG_READY, art.MAHJONG_LOCK, art.MAHJONG_LABEL)
OX = Layout(lambda playing: art.betting_table(playing, art.OX_AREAS), art.BETTING_CHAIRS, art.BETTING_NAMES,
            art.BETTING_STYLES, art.BETTING_READY, art.BETTING_LOCK, art.BETTING_LABEL)
BACCARAT = Layout(lambda playing: art.betting_table(playing, art.BACCARAT_AREAS), art.BETTING_CHAIRS,
                  art.BETTING_NAMES, art.BETTING_STYLES, art.BETTING_READY, art.BETTING_LOCK, art.BETTING_LABEL)

# (folder, layout): the folders of the games the local logon server lists.
GAMES = [("TileClient", MAHJONG), ("BullClient", OX), ("Baccarat", BACCARAT)]

FILES = ["TableNormal.BMP", "TablePlaying.BMP", "TABLE_FILL.bmp", "TABLE_READY.png", "TABLE_LOCK.png",
         "TableFaceBack.png", "TableConfig.ini"]


def colour(rgb):
    return "%d,%d,%d" % rgb


def rect(box):
    return "%d,%d,%d,%d" % box


def config_text(layout):
    """TableConfig.ini: layout 0 in "Position"; a table of n chairs uses
    layout n - 1, whose missing keys fall back to layout 0."""
    lines = ["[Color]", "Accounts=" + colour(NAME_COLOUR), "Note=" + colour(NOTE_COLOUR),
             "TableID=" + colour(LABEL_COLOUR), "", "[Position]", "Lock=%d,%d" % layout.lock,
             "TableID=" + rect(layout.label)]
    for i, box in enumerate(layout.chairs):
        lines += ["Chair%d=%s" % (i, rect(box)), "Accounts%d=%s" % (i, rect(layout.names[i])),
                  "Ready%d=%d,%d" % (i, layout.ready[i][0], layout.ready[i][1]),
                  "DrawStyle%d=%d" % (i, layout.styles[i])]
    return "\r\n".join(lines) + "\r\n"


def write_game(folder, layout):
    os.makedirs(folder, exist_ok=True)
    normal, playing = layout.draw(False), layout.draw(True)
    normal.convert("RGB").save(os.path.join(folder, "TableNormal.BMP"), "BMP")
    playing.convert("RGB").save(os.path.join(folder, "TablePlaying.BMP"), "BMP")
    art.fill_tile(64, 64).save(os.path.join(folder, "TABLE_FILL.bmp"), "BMP")
    art.ready_mark(20, 20).save(os.path.join(folder, "TABLE_READY.png"), "PNG")
    art.lock_mark(20, 20).save(os.path.join(folder, "TABLE_LOCK.png"), "PNG")
    art.face_back(48, 48).save(os.path.join(folder, "TableFaceBack.png"), "PNG")
    with open(os.path.join(folder, "TableConfig.ini"), "w", encoding="ascii", newline="") as f:
        f.write(config_text(layout))


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: make_table_art.py PROGRAM_FOLDER")
    for name, layout in GAMES:
        write_game(os.path.join(sys.argv[1], name), layout)


if __name__ == "__main__":
    main()
