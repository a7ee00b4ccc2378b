#!/usr/bin/env python3
"""Plays painted byte streams on a small model terminal and checks that after
every frame it shows the frame's cells: the glyph, the background, and for
non-blank cells the foreground and blink. Knows the sequences the painters
use (CUP, CUF, CUB, CR, SGR, ED 2, ECH, REP, DECTCEM, DECSCUSR); anything
else is an error.  Usage: check_paint.py FRAMES STREAM..."""
import re
import sys

CP437_BLANKS = {0x00, 0x20}
ANSI_TO_PC = [0, 4, 2, 6, 1, 5, 3, 7]


def cp437_table():
    text = bytes(range(256)).decode("cp437")
    table = list(text)
    # The console's own glyphs for the control codes and 127 (as kCp437Utf8).
    controls = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
    for i, ch in enumerate(controls):
        table[i] = ch
    table[127] = "⌂"
    table[255] = "\u00a0"
    return table


def read_frames(path):
    frames = []
    with open(path) as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines) and lines[i].startswith("frame"):
        rows = []
        for r in range(25):
            line = lines[i + 1 + r]
            rows.append([(int(line[4 * c:4 * c + 2], 16), int(line[4 * c + 2:4 * c + 4], 16))
                         for c in range(80)])
        frames.append(rows)
        i += 26
    return frames


def read_stream(path):
    data = open(path, "rb").read()
    out, i = [], 0
    while i < len(data):
        nl = data.index(b"\n", i)
        n = int(data[i:nl])
        out.append(data[nl + 1:nl + 1 + n].decode("utf-8"))
        i = nl + 1 + n
    return out


class Term:
    def __init__(self):
        self.cells = [[(" ", -1, -1, False)] * 80 for _ in range(25)]
        self.row, self.col, self.wrap = 0, 0, False
        self.fg, self.bg, self.blink = -1, -1, False
        self.last = None

    def sgr(self, params):
        for p in (params.split(";") if params else ["0"]):
            p = int(p or 0)
            if p == 0:
                self.fg, self.bg, self.blink = -1, -1, False
            elif p == 5:
                self.blink = True
            elif 30 <= p <= 37:
                self.fg = ANSI_TO_PC[p - 30]
            elif 90 <= p <= 97:
                self.fg = 8 + ANSI_TO_PC[p - 90]
            elif 40 <= p <= 47:
                self.bg = ANSI_TO_PC[p - 40]
            else:
                raise ValueError("SGR %d" % p)

    def put(self, ch):
        if self.wrap:
            raise ValueError("write in the pending-wrap state at row %d" % (self.row + 1))
        self.cells[self.row][self.col] = (ch, self.fg, self.bg, self.blink)
        self.last = ch
        if self.col == 79:
            self.wrap = True
        else:
            self.col += 1

    def play(self, text):
        i = 0
        while i < len(text):
            ch = text[i]
            if ch == "\r":
                self.col, self.wrap = 0, False
                i += 1
                continue
            if ch != "\x1b":
                self.put(ch)
                i += 1
                continue
            m = re.compile(r"\x1b\[([?]?)([0-9;]*)( ?)([A-Za-z])").match(text, i)
            if not m:
                raise ValueError("unknown sequence %r" % text[i:i + 8])
            private, params, space, final = m.groups()
            i = m.end()
            nums = [int(p) if p else 0 for p in params.split(";")] if params else []
            n = nums[0] if nums and nums[0] else 1
            if private or space:
                continue  # cursor visibility and shape
            if final == "m":
                self.sgr(params)
            elif final == "H":
                self.row = (nums[0] if nums and nums[0] else 1) - 1
                self.col = (nums[1] if len(nums) > 1 and nums[1] else 1) - 1
                self.wrap = False
            elif final == "C":
                self.col, self.wrap = min(79, self.col + n), False
            elif final == "D":
                self.col, self.wrap = max(0, self.col - n), False
            elif final == "J" and nums == [2]:
                self.cells = [[(" ", -1, self.bg, False)] * 80 for _ in range(25)]
            elif final == "X":
                for c in range(self.col, min(80, self.col + n)):
                    self.cells[self.row][c] = (" ", self.fg, self.bg, False)
            elif final == "b":
                for _ in range(n):
                    self.put(self.last)
            else:
                raise ValueError("unknown sequence %r" % m.group(0))


def main():
    table = cp437_table()
    frames = read_frames(sys.argv[1])
    failed = 0
    for path in sys.argv[2:]:
        stream = read_stream(path)
        term = Term()
        bad = None
        try:
            for k, (frame, text) in enumerate(zip(frames, stream)):
                term.play(text)
                for r in range(25):
                    for c in range(80):
                        code, attr = frame[r][c]
                        fg, bg, blink = attr & 15, (attr >> 4) & 7, bool(attr & 0x80)
                        ch, tfg, tbg, tblink = term.cells[r][c]
                        want = " " if code in CP437_BLANKS else table[code]
                        ok = ch == want and tbg == bg
                        if code not in CP437_BLANKS:
                            ok = ok and tfg == fg and tblink == blink
                        if not ok and bad is None:
                            bad = "frame %d row %d col %d: shows %r %s/%s, wants %r %d/%d" % (
                                k + 1, r + 1, c + 1, ch, tfg, tbg, want, fg, bg)
                if bad:
                    break
        except ValueError as error:
            bad = str(error)
        print("%s: %s" % (path, bad or "every frame shown right (%d frames)" % len(stream)))
        failed += bad is not None
    sys.exit(1 if failed else 0)


main()
