"""The PC's own colours in tmux: its panes have 256 colours (tmux-256color),
so the program gives every cell the 256-colour entries nearest to the PC
colours; with COLORTERM=truecolor it gives their exact values (SGR 38;2 and
48;2), which tmux keeps. Every cell of the main menu and form A is read back
with capture-pane -e and compared, as RGB, with the program's own screen
model: the background of every cell, the foreground of every glyph. The
ANSI colours (which every terminal themes) must not appear at all. A row's
closing cells erased in the background in force (EL) are left out by
capture-pane, and their colour cannot be read back: those must be blanks in
the model."""

import os
import re
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import harness  # noqa: E402
import screen_tables  # noqa: E402
from harness import Pane  # noqa: E402
from test_gnu_screen_colours import model_cells  # noqa: E402

BLANKS = {0x00, 0x20, 0xFF}
PC_RGB = screen_tables.pc_rgb()
SGR = re.compile(r"\x1b\[([0-9;:]*)m")
xterm256 = screen_tables.xterm256
nearest256 = screen_tables.nearest256


def shown_colours(pane):
    """The pane's cells as (glyph, fg, bg): RGB triples, "ansi" for a themed
    colour, None for the default."""
    text = pane.tmux("capture-pane", "-p", "-e", "-N", "-t", "main").stdout
    rows = []
    fg = bg = None
    for line in text.split("\n")[:25]:
        row, i = [], 0
        while i < len(line):
            m = SGR.match(line, i)
            if not m:
                row.append((line[i], fg, bg))
                i += 1
                continue
            nums = [int(p) if p else 0 for p in re.split("[;:]", m.group(1))] or [0]
            k = 0
            while k < len(nums):
                p = nums[k]
                if p in (38, 48) and k + 1 < len(nums):
                    if nums[k + 1] == 5:
                        value = xterm256(nums[k + 2]) if nums[k + 2] >= 16 else "ansi"
                        k += 3
                    else:
                        value = tuple(nums[k + 2:k + 5])
                        k += 5
                    if p == 38:
                        fg = value
                    else:
                        bg = value
                    continue
                if p == 0:
                    fg = bg = None
                elif 30 <= p <= 37 or 90 <= p <= 97:
                    fg = "ansi"
                elif 40 <= p <= 47 or 100 <= p <= 107:
                    bg = "ansi"
                elif p == 39:
                    fg = None
                elif p == 49:
                    bg = None
                k += 1
            i = m.end()
        rows.append((row + [None] * 80)[:80])
    return (rows + [[None] * 80] * 25)[:25]


def check(pane, keys, what, colour_of):
    model = model_cells(keys)
    wrong = []
    for _ in range(40):
        shown = shown_colours(pane)
        wrong = []
        for r in range(25):
            for c in range(80):
                code, fg, bg, _ = model[r][c]
                if shown[r][c] is None:
                    if code not in BLANKS:
                        wrong.append((r + 1, c + 1, (colour_of(fg), colour_of(bg)), "left out"))
                    continue
                _, sfg, sbg = shown[r][c]
                if sbg != colour_of(bg) or (code not in BLANKS and sfg != colour_of(fg)):
                    wrong.append((r + 1, c + 1, (colour_of(fg), colour_of(bg)), (sfg, sbg)))
        if not wrong:
            return
        time.sleep(0.05)
    raise AssertionError(f"{what}: {len(wrong)} cells in other colours (row, col, wanted fg/bg, "
                         f"shown fg/bg): {wrong[:3]}")


def walk(pane, what, colour_of):
    pane.past_start_screens()
    check(pane, "  ", f"{what}: main menu", colour_of)
    pane.main_menu_to_method_menu()
    pane.send("1")
    pane.wait_for("wish to load first")
    pane.send("n")
    pane.wait_for("Enter value for Tj")
    check(pane, "  1n 1n", f"{what}: form A", colour_of)


def test_256_colours_nearest_to_the_pc(binary):
    with Pane(binary, env={"COLORTERM": ""}) as p:
        walk(p, "256 colours", lambda c: xterm256(nearest256(PC_RGB[c])))


def test_direct_colour_exactly_the_pc(binary):
    with Pane(binary, env={"COLORTERM": "truecolor"}) as p:
        walk(p, "direct colour", lambda c: PC_RGB[c])


if __name__ == "__main__":
    harness.main([test_256_colours_nearest_to_the_pc, test_direct_colour_exactly_the_pc])
