#!/usr/bin/env python3
"""Plays painted byte streams on a small model terminal and checks that after
every frame it shows the frame's cells: the glyph and the background of
every cell, and for non-blank cells the foreground and blink too.

The model erases (ECH, EL, ED, ICH) in the current background only where the
terminal named by --term=TERM does so (terminfo's bce); elsewhere erased
cells show the terminal's default colours, which match no cell colour, so
a stream that erases there fails. On an 8-colour TERM bold brightens the
foreground. Colours may also come as the PC's own values (SGR 38;2, 48;2)
or their nearest 256-colour entries (38;5, 48;5); an OSC (the cursor's
colour) shows in no cell. It knows the sequences FramePainter and ncurses
use (ncurses also deletes characters, inserts and deletes lines and scrolls
within a scrolling region); anything
else is an error. Our stream may never rely on the automatic wrap at the
end of a row; a stream whose file name ends in "ncurses" may (it is
ncurses's own choice and harmless inside the window).

Usage: check_paint.py --term=TERM FRAMES STREAM..."""
import curses
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import screen_tables  # noqa: E402

BLANKS = {0x00, 0x20, 0xFF}
# The PC colours by their own values, and the xterm 256-colour entries (from
# 16 up) nearest to them: a stream may give them so (SGR 38;2 / 38;5).
PC_RGB = screen_tables.pc_rgb()
xterm256 = screen_tables.xterm256
nearest256 = screen_tables.nearest256
PC_OF_256 = {nearest256(rgb): pc for pc, rgb in enumerate(PC_RGB)}
ANSI_TO_PC = screen_tables.ansi_of_pc()
CSI = re.compile(r"\x1b\[([?>]?)([0-9;:]*)( ?)([@A-Za-z`])")
cp437_table = screen_tables.glyphs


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
    def __init__(self, bce, colours, may_wrap):
        self.bce, self.colours, self.may_wrap = bce, colours, may_wrap
        self.cells = [[(" ", -1, -1, False)] * 80 for _ in range(25)]
        self.row, self.col, self.wrap = 0, 0, False
        self.fg, self.bg, self.blink, self.bold = -1, -1, False, False
        self.last = None
        self.saved = (0, 0)
        self.insert = False
        self.top, self.bottom = 0, 24  # the scrolling region

    def blank(self):
        return (" ", -1, self.bg if self.bce else -1, False)

    def shown_fg(self):
        if self.bold and self.colours < 16 and 0 <= self.fg < 8:
            return self.fg + 8
        return self.fg

    def sgr(self, params):
        # The colon form of direct colour (38:2::r:g:b) as the semicolon one.
        params = params.replace(":2::", ";2;").replace(":", ";")
        nums = [int(p) if p else 0 for p in params.split(";")] if params else [0]
        k = 0
        while k < len(nums):
            p = nums[k]
            if p in (38, 48):
                if nums[k + 1] == 5:
                    colour, k = PC_OF_256.get(nums[k + 2]), k + 3
                elif nums[k + 1] == 2:
                    rgb = tuple(nums[k + 2:k + 5])
                    colour, k = (PC_RGB.index(rgb) if rgb in PC_RGB else None), k + 5
                else:
                    raise ValueError("SGR %d;%d" % (p, nums[k + 1]))
                if colour is None or (p == 48 and colour >= 8):
                    raise ValueError("SGR %s: no PC colour" % params)
                if p == 38:
                    self.fg = colour
                else:
                    self.bg = colour
                continue
            k += 1
            if p == 0:
                self.fg, self.bg, self.blink, self.bold = -1, -1, False, False
            elif p == 1:
                self.bold = True
            elif p == 22:
                self.bold = False
            elif p == 5:
                self.blink = True
            elif p == 25:
                self.blink = False
            elif 30 <= p <= 37:
                self.fg = ANSI_TO_PC[p - 30]
            elif p == 39:
                self.fg = -1
            elif 90 <= p <= 97:
                self.fg = 8 + ANSI_TO_PC[p - 90]
            elif 40 <= p <= 47:
                self.bg = ANSI_TO_PC[p - 40]
            elif p == 49:
                self.bg = -1
            else:
                raise ValueError("SGR %d" % p)

    def put(self, ch):
        if self.wrap:
            if not self.may_wrap:
                raise ValueError("write in the pending-wrap state at row %d" % (self.row + 1))
            if self.row == 24:
                raise ValueError("a write at the bottom right scrolls the window")
            self.row, self.col, self.wrap = self.row + 1, 0, False
        if self.insert:
            row = self.cells[self.row]
            self.cells[self.row] = (row[:self.col] + [row[self.col]] + row[self.col:])[:80]
        self.cells[self.row][self.col] = (ch, self.shown_fg(), self.bg, self.blink)
        self.last = ch
        if self.col == 79:
            self.wrap = True
        else:
            self.col += 1

    def scroll(self, n):
        """The scrolling region up n lines (down for n < 0), blanks coming in."""
        region = self.cells[self.top:self.bottom + 1]
        blanks = [[self.blank()] * 80 for _ in range(abs(n))]
        region = region[n:] + blanks if n > 0 else (blanks + region)[:len(region)]
        self.cells[self.top:self.bottom + 1] = region

    def erase(self, row, first, last):
        for c in range(first, last):
            self.cells[row][c] = self.blank()

    def play(self, text):
        i = 0
        while i < len(text):
            ch = text[i]
            if ch in "\r\n\b":
                if ch == "\r":
                    self.col = 0
                elif ch == "\b":
                    if self.wrap:
                        raise ValueError("BS in the pending-wrap state")
                    self.col = max(0, self.col - 1)
                elif self.row == self.bottom and (self.top, self.bottom) != (0, 24):
                    self.scroll(1)  # within the scrolling region only
                elif self.row == 24:
                    raise ValueError("LF on the last row scrolls the window")
                else:
                    self.row += 1
                self.wrap = False
                i += 1
                continue
            if ch in "\x0f\x07":  # shift-in (the ASCII set, sent with a reset), bell
                i += 1
                continue
            if ch != "\x1b":
                if ord(ch) < 0x20:
                    raise ValueError("control byte %#x" % ord(ch))
                self.put(ch)
                i += 1
                continue
            two = text[i:i + 2]
            if two in ("\x1b=", "\x1b>"):  # keypad modes
                i += 2
                continue
            if text[i:i + 3] == "\x1b(B":  # the ASCII set
                i += 3
                continue
            if two == "\x1b]":  # OSC (the cursor's colour): shows nothing in a cell
                end = text.find("\x07", i)
                if end < 0:
                    raise ValueError("OSC without its end")
                i = end + 1
                continue
            if two == "\x1b7":
                self.saved = (self.row, self.col)
                i += 2
                continue
            if two == "\x1b8":
                self.row, self.col = self.saved
                self.wrap = False
                i += 2
                continue
            if two == "\x1bM" and self.row == self.top and (self.top, self.bottom) != (0, 24):
                self.scroll(-1)
                i += 2
                continue
            if two == "\x1bM":
                if self.row == 0:
                    raise ValueError("reverse index on the top row scrolls")
                self.row, self.wrap = self.row - 1, False
                i += 2
                continue
            m = CSI.match(text, i)
            if not m:
                raise ValueError("unknown sequence %r" % text[i:i + 8])
            private, params, space, final = m.groups()
            i = m.end()
            nums = [int(p) if p else 0 for p in re.split("[;:]", params)] if params else []
            n = nums[0] if nums and nums[0] else 1
            if not private and not space and final in "hl" and nums == [4]:
                self.insert = final == "h"  # IRM: writes push the rest of the row right
                continue
            if not private and not space and final in "hl" and nums == [34]:
                continue  # GNU screen's cursor visibility
            if private or space:
                if final not in "hlqc":
                    raise ValueError("unknown sequence %r" % m.group(0))
                continue  # modes, cursor visibility and shape
            if final == "m":
                self.sgr(params)
                continue
            if final in "HABCDGd`":
                if final == "H":
                    self.row = (nums[0] if nums and nums[0] else 1) - 1
                    self.col = (nums[1] if len(nums) > 1 and nums[1] else 1) - 1
                elif final == "A":
                    self.row -= n
                elif final == "B":
                    self.row += n
                elif final == "C":
                    self.col = min(79, self.col + n)
                elif final == "D":
                    self.col = max(0, self.col - n)
                elif final in "G`":
                    self.col = n - 1
                elif final == "d":
                    self.row = n - 1
                if not (0 <= self.row < 25 and 0 <= self.col < 80):
                    raise ValueError("cursor outside the window: %r" % m.group(0))
                self.wrap = False
            elif final == "J":
                mode = nums[0] if nums else 0
                if mode == 2:
                    for r in range(25):
                        self.erase(r, 0, 80)
                elif mode == 0:
                    self.erase(self.row, self.col, 80)
                    for r in range(self.row + 1, 25):
                        self.erase(r, 0, 80)
                else:
                    raise ValueError("ED %d" % mode)
            elif final == "K":
                mode = nums[0] if nums else 0
                if mode == 0:
                    self.erase(self.row, self.col, 80)
                elif mode == 1:
                    self.erase(self.row, 0, self.col + 1)
                elif mode == 2:
                    self.erase(self.row, 0, 80)
                else:
                    raise ValueError("EL %d" % mode)
            elif final == "@":
                row = self.cells[self.row]
                self.cells[self.row] = (row[:self.col] + [self.blank()] * n + row[self.col:])[:80]
            elif final == "P":
                row = self.cells[self.row]
                self.cells[self.row] = row[:self.col] + row[self.col + n:] + [self.blank()] * n
                self.cells[self.row] = self.cells[self.row][:80]
            elif final in "LM":
                if not self.top <= self.row <= self.bottom:
                    raise ValueError("IL/DL outside the scrolling region")
                region = self.cells[self.row:self.bottom + 1]
                blanks = [[self.blank()] * 80 for _ in range(n)]
                region = (blanks + region if final == "L" else region[n:] + blanks)
                self.cells[self.row:self.bottom + 1] = region[:self.bottom + 1 - self.row] \
                    if final == "L" else region[-(self.bottom + 1 - self.row):]
                self.col = 0
            elif final in "ST":  # scroll the region up or down
                self.scroll(n if final == "S" else -n)
            elif final == "r":
                self.top = (nums[0] if nums and nums[0] else 1) - 1
                self.bottom = (nums[1] if len(nums) > 1 and nums[1] else 25) - 1
                self.row, self.col = 0, 0
            elif final == "X":
                self.erase(self.row, self.col, min(80, self.col + n))
            elif final == "b":
                for _ in range(n):
                    self.put(self.last)
            else:
                raise ValueError("unknown sequence %r" % m.group(0))


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--term=")]
    term = next((a[7:] for a in sys.argv[1:] if a.startswith("--term=")), "xterm-256color")
    curses.setupterm(term, sys.stdout.fileno() if sys.stdout.isatty() else -1)
    bce = curses.tigetflag("bce") > 0
    colours = max(curses.tigetnum("colors"), 8)
    table = cp437_table()
    frames = read_frames(args[0])
    failed = 0
    for path in args[1:]:
        stream = read_stream(path)
        model = Term(bce, colours, path.endswith("ncurses"))
        bad = None
        try:
            if len(stream) != len(frames):
                raise ValueError("%d frames painted of %d" % (len(stream), len(frames)))
            for k, (frame, text) in enumerate(zip(frames, stream)):
                model.play(text)
                for r in range(25):
                    for c in range(80):
                        code, attr = frame[r][c]
                        fg, bg, blink = attr & 15, (attr >> 4) & 7, bool(attr & 0x80)
                        ch, tfg, tbg, tblink = model.cells[r][c]
                        if code in BLANKS:
                            ok = ch == " " and tbg == bg
                            want = " "
                        else:
                            want = table[code]
                            ok = ch == want and tbg == bg and tfg == fg and tblink == blink
                        if not ok and bad is None:
                            bad = "frame %d row %d col %d: shows %r %s/%s%s, wants %r %d/%d%s" % (
                                k + 1, r + 1, c + 1, ch, tfg, tbg, "*" if tblink else "", want,
                                fg, bg, "*" if blink else "")
                if bad:
                    break
        except ValueError as error:
            bad = str(error)
        print("TERM=%s (bce %s) %s: %s" % (term, "yes" if bce else "no", path,
                                          bad or "every frame shown right (%d frames)" % len(stream)))
        failed += bad is not None
    sys.exit(1 if failed else 0)


main()
