"""TileClient's scripted table (kind 10) for the local game server.

A room plays it when its scenario says "play": true. A user who sits at a
table whose three other chairs hold robots (users without a connection)
gets the game status and the free scene when his game asks for its options
(101/101), and one game once he is ready (101/102), in the mahjong layouts
of the game's messages (main 100):

    he is the banker with fourteen tiles: 1-2-3 and 4-5-6 of characters,
    1-2-3 of bamboos and of dots, the 7 of dots and the north wind, with the
    white dragon as the wildcard; his discard (100/1) is echoed (100/101),
    then each robot draws (100/102) and discards (100/101): the red
    dragon, the green dragon, and last the 7 of dots, which is offered to
    him (100/104, win); a win (100/3 code 0x40) ends the game with his
    scores (100/106); a pass (100/3 code 0) or a discard that does not wait
    on the 7 gives him one more draw (the 7 of dots, win offered in the
    draw's mask), after which a win ends it the same way and anything else
    ends it as a drawn game (provider 0xFFFF).

Every game is bounded (at most MAX_TURNS requests of the player); the play
answers only its own chairs and leaves every other message to the room.
Log lines: "conn <n> tile <what>".
"""

import struct

KIND_ID = 10

MAIN_GAME, MAIN_FRAME = 100, 101
FRAME_OPTION, FRAME_READY, FRAME_STATUS, FRAME_SCENE = 101, 102, 105, 106

SUB_S_GAME_START, SUB_S_OUT_CARD, SUB_S_SEND_CARD = 100, 101, 102
SUB_S_LISTEN_CARD, SUB_S_OPERATE_NOTIFY, SUB_S_OPERATE_RESULT = 103, 104, 105
SUB_S_GAME_END = 106
SUB_C_OUT_CARD, SUB_C_LISTEN_CARD, SUB_C_OPERATE_CARD = 1, 2, 3
SUB_C_REPLACE_CARD, SUB_C_PHRASE = 4, 5

ACT_LISTEN, ACT_WIN = 0x20, 0x40
GS_FREE, GS_PLAYING = 0, 101
NO_CHAIR = 0xFFFF
CHAIRS = 4
MAX_TURNS = 8

WILD_TILE = 0x37
OWN_HAND = [0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x27, 0x34]
WAIT_TILE = 0x27
ROBOT_DISCARDS = [0x35, 0x36, WAIT_TILE]
ROBOT_HANDS = [
    [0x07, 0x07, 0x08, 0x08, 0x09, 0x14, 0x15, 0x16, 0x24, 0x25, 0x26, 0x31, 0x31],
    [0x17, 0x17, 0x18, 0x18, 0x19, 0x19, 0x28, 0x28, 0x29, 0x29, 0x32, 0x32, 0x33],
    [0x01, 0x09, 0x11, 0x19, 0x21, 0x29, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x07],
]
CELL_SCORE = 10
FAN_WORDS = (0x00000005, 0, 0)   # two fans of the fan table's first word
TOTAL_FANS = 8


# ---- Bodies (the game's layouts, byte for byte)

def game_status(status):
    """101/105: the status, allow-lookon, padding, the base multiple."""
    return struct.pack("<BBxxi", status, 0, 0)


def scene_free(banker):
    """The free scene (16 bytes): cell score, unused, banker, unused."""
    return struct.pack("<IIH6x", CELL_SCORE, 0, banker)


def game_start(wild, dice, banker, current, action, draw_wall, replace_wall, taken, tiles, flower, wind):
    """SUB_S_GAME_START (88 bytes)."""
    hand = bytes(tiles) + bytes(14 - len(tiles))
    walls = b"".join(struct.pack("<BB", end, start) for end, start in taken)
    return (struct.pack("<B3xIHHBxHH", wild, dice, banker, current, action, draw_wall, replace_wall)
            + walls + hand + bytes(42) + struct.pack("<HB3x", flower, wind))


def out_card(chair, tile):
    return struct.pack("<HBx", chair, tile)


def send_card(tile, action, current, flower, chair, replace=0):
    return struct.pack("<BBHHHBx", tile, action, current, flower, chair, replace)


def operate_notify(action, tile):
    return struct.pack("<HBB", 0, action, tile)


def operate_result(chair, provider, code, tile):
    return struct.pack("<HHBB2x", chair, provider, code, tile)


def game_end(provider, tile, win_kinds, fans, flower_fans, total_fans, scores, hands):
    """SUB_S_GAME_END (136 bytes); hands: per chair its tiles (at most 14)."""
    body = struct.pack("<IHBx", 0, provider, tile)
    body += struct.pack("<4I", *win_kinds) + struct.pack("<3I", *fans)
    body += struct.pack("<BB2x", flower_fans, total_fans) + struct.pack("<4q", *scores)
    body += bytes(len(h) for h in hands)
    body += b"".join(bytes(h) + bytes(14 - len(h)) for h in hands)
    return body + bytes(4)


def parse_operate(data):
    """SUB_C_OPERATE_CARD (4 bytes): the code and three tiles, or None."""
    if len(data) != 4:
        return None
    return data[0], tuple(data[1:])


# ---- The table

class Game:
    """One scripted game of one player at his chair."""

    def __init__(self, chair):
        self.chair = chair
        self.hand = list(OWN_HAND)
        self.stage = "discard"   # discard, claim, drawn, over
        self.turns = 0

    def robot(self, k):
        return (self.chair + 1 + k) % CHAIRS

    def start(self):
        taken = [(0, 0)] * CHAIRS
        taken = list(taken)
        taken[self.chair] = (0, 20)
        taken[self.robot(0)] = (0, 34)
        return game_start(WILD_TILE, 0x0304, self.chair, self.chair, 0, self.chair, self.chair, taken,
                          self.hand, NO_CHAIR, 0)

    def waits(self):
        return WAIT_TILE in self.hand and len(self.hand) == 13 and 0x34 not in self.hand

    def end_won(self, provider):
        kinds = [0] * CHAIRS
        kinds[self.chair] = 1
        scores = [0] * CHAIRS
        hands = [[] for _ in range(CHAIRS)]
        for k in range(3):
            r = self.robot(k)
            hands[r] = ROBOT_HANDS[k]
            scores[r] = -TOTAL_FANS * CELL_SCORE if r == provider or provider == self.chair else 0
        scores[self.chair] = -sum(scores)
        hands[self.chair] = sorted(self.hand + [WAIT_TILE])[:14]
        return game_end(provider, WAIT_TILE, kinds, FAN_WORDS, 0, TOTAL_FANS, scores, hands)

    def end_drawn(self):
        hands = [[] for _ in range(CHAIRS)]
        for k in range(3):
            hands[self.robot(k)] = ROBOT_HANDS[k]
        hands[self.chair] = sorted(self.hand)[:14]
        return game_end(NO_CHAIR, 0, [0] * CHAIRS, (0, 0, 0), 0, 0, [0] * CHAIRS, hands)

    def on_discard(self, tile):
        """The player's discard: the robots' turn and the offer, as packets."""
        if self.stage not in ("discard", "drawn") or tile not in self.hand:
            return None
        self.hand.remove(tile)
        packets = [(SUB_S_OUT_CARD, out_card(self.chair, tile))]
        if self.stage == "drawn":
            self.stage = "over"
            return packets + [(SUB_S_GAME_END, self.end_drawn())]
        for k in range(3):
            r = self.robot(k)
            packets.append((SUB_S_SEND_CARD, send_card(0, 0, r, NO_CHAIR, r)))
            packets.append((SUB_S_OUT_CARD, out_card(r, ROBOT_DISCARDS[k])))
        if self.waits():
            self.stage = "claim"
            packets.append((SUB_S_OPERATE_NOTIFY, operate_notify(ACT_WIN, WAIT_TILE)))
        else:
            packets += self.draw_last()
        return packets

    def draw_last(self):
        self.stage = "drawn"
        self.hand.append(WAIT_TILE)
        action = ACT_WIN if sorted(self.hand) == sorted(OWN_HAND[:13] + [WAIT_TILE]) else 0
        return [(SUB_S_SEND_CARD, send_card(WAIT_TILE, action, self.chair, NO_CHAIR, self.chair))]

    def on_operate(self, code):
        if code == ACT_WIN and self.stage == "claim":
            self.stage = "over"
            return [(SUB_S_GAME_END, self.end_won(self.robot(2)))]
        if code == ACT_WIN and self.stage == "drawn":
            self.stage = "over"
            self.hand.remove(WAIT_TILE)
            return [(SUB_S_GAME_END, self.end_won(self.chair))]
        if code == 0 and self.stage == "claim":
            return self.draw_last()
        return []


class Play:
    """The play of a room: the games of its players by connection."""

    def __init__(self, room, scenario):
        self.games = {}

    def robots_only(self, room, me):
        table = me.get("table")
        for chair in range(CHAIRS):
            if chair == me.get("chair"):
                continue
            uid = room.seats.get((table, chair))
            if uid is None or uid in room.links:
                return False
        return True

    def handle(self, link, room, me, main, sub, data):
        if me.get("chair") is None or me["chair"] >= CHAIRS or not self.robots_only(room, me):
            return None
        chair = me["chair"]
        if main == MAIN_FRAME and sub == FRAME_OPTION:
            if len(data) != 1:
                return False
            link.log.write("conn %d tile option -> free scene" % link.number)
            link.send(MAIN_FRAME, FRAME_STATUS, game_status(GS_FREE))
            link.send(MAIN_FRAME, FRAME_SCENE, scene_free(chair))
            return True
        if main == MAIN_FRAME and sub == FRAME_READY:
            game = Game(chair)
            self.games[link.number] = game
            link.log.write("conn %d tile ready -> game start" % link.number)
            link.send(MAIN_GAME, SUB_S_GAME_START, game.start())
            return True
        game = self.games.get(link.number)
        if main != MAIN_GAME or game is None or game.stage == "over":
            return None
        game.turns += 1
        if game.turns > MAX_TURNS:
            return None
        if sub == SUB_C_OUT_CARD:
            if len(data) != 1:
                return False
            packets = game.on_discard(data[0])
            link.log.write("conn %d tile discard %02x -> %s" % (link.number, data[0],
                                                               "refused" if packets is None else game.stage))
        elif sub == SUB_C_OPERATE_CARD:
            request = parse_operate(data)
            if request is None:
                return False
            packets = game.on_operate(request[0])
            link.log.write("conn %d tile operate %s -> %s" % (link.number, data.hex(), game.stage))
        elif sub in (SUB_C_LISTEN_CARD, SUB_C_REPLACE_CARD, SUB_C_PHRASE):
            link.log.write("conn %d tile request sub=%d data=%s" % (link.number, sub, data.hex()))
            return True
        else:
            return None
        for packet_sub, body in packets or []:
            link.send(MAIN_GAME, packet_sub, body)
        if game.stage == "over":
            link.log.write("conn %d tile game end" % link.number)
        return True
