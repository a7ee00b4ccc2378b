"""The program in terminals whose locale is not UTF-8: LANG=C and ISO-8859-1
(a locale made for the test with localedef, in its own folder, LOCPATH).
Every cell of the maker screen, the main menu, form A with its result and
the TO-3 interface table must show the glyph expected for that terminal:
the code page 437 glyph where the terminal has it, the line-drawing set for
boxes and shades, else the documented ASCII stand-in; one cell each.

What each terminal really shows:
- tmux takes only UTF-8 from its panes (and shows each client the glyphs in
  the client's own set): inside it the program writes UTF-8 whatever the
  locale. Run with TMUX unset, it follows the locale: under LANG=C, ASCII
  and the line-drawing set, which tmux shows (capture-pane -e gives the set
  as SO/SI around the cells).
- GNU screen translates a window's encoding (encoding ISO-8859-1, screen -U
  for its UTF-8 display in the tmux pane): the Latin-1 glyphs show as such,
  and the line-drawing set as box glyphs.
A name typed in Latin-1 in GNU screen is saved under its UTF-8 name."""

import os
import re
import shutil
import subprocess
import tempfile
import time

import harness
from harness import Pane
from test_gnu_screen_colours import ScreenInTmux, TABLE, model_cells

BLANKS = {0x00, 0x20, 0xFF}
# The documented stand-ins (README, src/terminal/glyph_set.cpp), code by code.
STAND_INS = (
    " oo*****#o#mfdd*><|!PS_|^v><L-^v"
    + "".join(chr(c) for c in range(32, 127)) + "^"
    + "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--%%!<>"
    + "###|++++++|+++++++++-++++++++-+++++++++++++#####"
    + "aBGpSsutF0Od8fen=+><()/~o..vn2# ")
assert len(STAND_INS) == 256
# The line-drawing set: the codes drawn with it, by its VT100 character, and
# what GNU screen shows for that character on a UTF-8 display.
LINE_DRAWN = {}
for codes, vt100 in (("─═", "q"), ("│║", "x"), ("┌╔╒╓", "l"), ("┐╗╕╖", "k"), ("└╚╘╙", "m"),
                     ("┘╝╛╜", "j"), ("├╠╞╟", "t"), ("┤╣╡╢", "u"), ("┬╦╤╥", "w"), ("┴╩╧╨", "v"),
                     ("┼╬╪╫", "n"), ("░▒▓", "a"), ("█■", "0"), ("°", "f"), ("±", "g"),
                     ("≤", "y"), ("≥", "z"), ("π", "{"), ("£", "}"), ("·∙•", "~"),
                     ("↑▲", "-"), ("↓▼", "."), ("→►", "+"), ("←◄", ",")):
    for glyph in codes:
        LINE_DRAWN[TABLE.index(glyph)] = vt100
SHOWN_AS = {"q": "─", "x": "│", "l": "┌", "k": "┐", "m": "└", "j": "┘", "t": "├", "u": "┤",
            "w": "┬", "v": "┴", "n": "┼", "a": "▒", "0": "█", "f": "°", "g": "±", "y": "≤",
            "z": "≥", "{": "π", "}": "£", "~": "·", "+": "→", ",": "←", "-": "↑", ".": "↓"}
SGR_OR_CHARSET = re.compile(r"\x1b\[[0-9;:]*m|\x1b[()][0B]|[\x0e\x0f]")

FORM_A = "  1n 1n125\r25\r10\r1.5\r.5\r"


def acsc(term):
    out = subprocess.run(["infocmp", "-1", term], capture_output=True, text=True).stdout
    m = re.search(r"^\s*acsc=(.*),$", out, re.M)
    return m.group(1).replace("\\,", ",") if m else ""


def expected_glyph(code, utf8=False, latin1=False, line_pairs="", drawn_as_glyphs=False):
    """What a cell of this code shows: (glyph, in the line-drawing set)."""
    if code in BLANKS:
        return (" ", False)
    glyph = TABLE[code]
    if utf8 or 32 <= code < 127:
        return (glyph, False)
    if latin1 and glyph != "\u00a0":
        try:
            glyph.encode("iso-8859-1")
            return (glyph, False)
        except UnicodeEncodeError:
            pass
    vt100 = LINE_DRAWN.get(code)
    if vt100 and vt100 in line_pairs[0::2]:
        drawn = line_pairs[line_pairs.index(vt100) + 1]
        return (SHOWN_AS.get(drawn, drawn), False) if drawn_as_glyphs else (drawn, True)
    return (STAND_INS[code], False)


def shown_glyphs(pane):
    """The pane's 25x80 cells as (glyph, in the line-drawing set)."""
    text = pane.tmux("capture-pane", "-p", "-e", "-N", "-t", "main").stdout
    # The set in force carries on from one line to the next, as in the pane.
    rows, drawing = [], False
    for line in text.split("\n")[:25]:
        row, i = [], 0
        while i < len(line):
            m = SGR_OR_CHARSET.match(line, i)
            if m:
                token = m.group(0)
                if token in ("\x0e", "\x1b(0"):
                    drawing = True
                elif token in ("\x0f", "\x1b(B"):
                    drawing = False
                i = m.end()
                continue
            row.append((line[i], drawing and line[i] != " "))
            i += 1
        rows.append((row + [(" ", False)] * 80)[:80])
    return (rows + [[(" ", False)] * 80] * 25)[:25]


def check(pane, keys, what, **mode):
    model = model_cells(keys)
    wrong = []
    for _ in range(40):
        shown = shown_glyphs(pane)
        wrong = [(r + 1, c + 1, expected_glyph(model[r][c][0], **mode), shown[r][c])
                 for r in range(25) for c in range(80)
                 if shown[r][c] != expected_glyph(model[r][c][0], **mode)]
        if not wrong:
            return
        time.sleep(0.05)
    raise AssertionError(f"{what}: {len(wrong)} cells differ (row, col, wanted, shown): "
                         f"{wrong[:4]}")


def walk_screens(pane, what, **mode):
    """The four screens, each checked cell by cell; the prompts' Θ shows as
    its stand-in where the terminal has no Θ."""
    theta = "Θ" if mode.get("utf8") else "0"
    pane.wait_for("HEATSINK SELECTION PROGRAM")
    check(pane, "", f"{what}: maker screen", **mode)
    pane.send(" ")
    pane.wait_for("This program will provide:")
    pane.send(" ")
    pane.wait_for("SELECT DESIRED OPTION", row=24)
    check(pane, "  ", f"{what}: main menu", **mode)
    pane.main_menu_to_method_menu()
    pane.send("1")
    pane.wait_for("wish to load first")
    pane.send("n")
    pane.answer_values([("Tj", "125"), ("Ta", "25"), ("Pd", "10"), (f"R{theta}jc", "1.5"),
                        (f"R{theta}cs", ".5")])
    pane.wait_for("change any values")
    check(pane, FORM_A, f"{what}: form A", **mode)
    pane.send("n")
    pane.wait_for("Save value")
    pane.send("x")
    pane.wait_for("Exit to main menu", row=16)
    pane.send("51")
    pane.wait_for("Select interface material")
    check(pane, "  1n 51", f"{what}: table TO-3", **mode)


class Latin1Locale:
    """An ISO-8859-1 locale made with localedef in a folder of its own."""

    def __enter__(self):
        self.dir = tempfile.mkdtemp(prefix="heatsink-locale-")
        if shutil.which("localedef") is None:
            raise harness.Skip("no localedef (the locales package)")
        made = subprocess.run(["localedef", "-i", "en_US", "-f", "ISO-8859-1",
                               os.path.join(self.dir, "en_US.ISO-8859-1")],
                              capture_output=True, text=True)
        if not os.path.isdir(os.path.join(self.dir, "en_US.ISO-8859-1")):
            shutil.rmtree(self.dir, ignore_errors=True)
            raise harness.Skip("cannot make an ISO-8859-1 locale: " + made.stderr.strip()[:200])
        return {"LOCPATH": self.dir, "LC_ALL": "en_US.ISO-8859-1", "LANG": "en_US.ISO-8859-1"}

    def __exit__(self, *exc):
        shutil.rmtree(self.dir, ignore_errors=True)
        return False


class ScreenWithEncoding(ScreenInTmux):
    """GNU screen with a UTF-8 display (-U) and its window in `encoding`."""

    def __init__(self, binary, inner_env, encoding=None):
        super().__init__(binary, inner_env=inner_env)
        if encoding:
            with open(os.path.join(self.rc_dir, "screenrc"), "a") as f:
                f.write(f"defencoding {encoding}\n")
        self.args = ["-U", *self.args]


def test_tmux_with_the_locale_followed(binary):
    # TMUX unset: the program goes by LANG=C, ASCII and the line-drawing set.
    with Pane("/usr/bin/env", env={"LC_ALL": "C", "LANG": "C"},
              args=["-u", "TMUX", os.path.abspath(binary)]) as p:
        pairs = acsc(p.tmux("show-options", "-gv", "default-terminal").stdout.strip())
        assert pairs, "tmux's terminal has a line-drawing set"
        walk_screens(p, "tmux, LANG=C, TMUX unset", line_pairs=pairs)


def test_tmux_takes_utf8_whatever_the_locale(binary):
    with Latin1Locale() as latin1:
        for env, what in (({"LC_ALL": "C", "LANG": "C"}, "LANG=C"), (latin1, "ISO-8859-1")):
            with Pane(binary, env=env) as p:
                walk_screens(p, f"tmux, {what}", utf8=True)


def test_gnu_screen_in_latin1_and_in_c(binary):
    pairs = acsc("screen")
    with Latin1Locale() as latin1:
        with ScreenWithEncoding(binary, latin1, "iso8859-1") as p:
            walk_screens(p, "GNU screen, ISO-8859-1", latin1=True, line_pairs=pairs,
                         drawn_as_glyphs=True)
    with ScreenWithEncoding(binary, {"LC_ALL": "C", "LANG": "C"}) as p:
        walk_screens(p, "GNU screen, LANG=C", line_pairs=pairs, drawn_as_glyphs=True)


def test_latin1_name_is_saved_in_utf8(binary):
    with Latin1Locale() as latin1:
        with ScreenWithEncoding(binary, latin1, "iso8859-1") as p:
            p.to_method_menu()
            p.send("1")
            p.wait_for("wish to load first")
            p.send("n")
            p.answer_values([("Tj", "125"), ("Ta", "25"), ("Pd", "10"), ("R0jc", "1.5"),
                             ("R0cs", ".5")])
            p.wait_for("change any values")
            p.send("n")
            p.wait_for("Save value")
            p.send("s")
            p.wait_for("Enter a filename to SAVE")
            p.send("café")
            p.wait_for("café")  # echoed as typed, in Latin-1 through screen
            p.key("Enter")
            path = os.path.join(p.workdir, "café.USR")
            deadline = time.time() + 5
            while time.time() < deadline and not os.path.exists(path):
                time.sleep(0.05)
            names = os.listdir(os.fsencode(p.workdir))
            assert "café.USR".encode("utf-8") in names, names


if __name__ == "__main__":
    harness.main([test_tmux_with_the_locale_followed, test_tmux_takes_utf8_whatever_the_locale,
                  test_gnu_screen_in_latin1_and_in_c, test_latin1_name_is_saved_in_utf8])
