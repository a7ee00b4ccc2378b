"""The program in GNU screen with its default settings (which erase in the
terminal's default colours, not the current background), inside a tmux
pane: every cell of the maker screen, the main menu and form A must show the
background of the program's own screen model, and every text cell its glyph,
foreground and blink.

The cells are read from tmux with capture-pane -e -N, which gives each
cell's colours as SGR. A cell that capture-pane leaves out (an erased cell at
the end of a row) counts as the default background, which no cell of these
screens has: so a wrong background fails there too. The expected cells come
from the program's model after the same keys (the screen_model helper, a
headless run against the scripted terminal), named by HEATSINK_SCREEN_MODEL."""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import harness  # noqa: E402
import screen_tables  # noqa: E402
from harness import Pane

ANSI_TO_PC = screen_tables.ansi_of_pc()
BLANKS = {0x00, 0x20, 0xFF}
SGR = re.compile(r"\x1b\[([0-9;:]*)m")


TABLE = screen_tables.glyphs()


def model_cells(keys):
    """The model's 25 rows of (code, fg, bg, blink) after the keys."""
    tool = os.environ["HEATSINK_SCREEN_MODEL"]
    out = subprocess.run([tool, keys.replace("\r", "\\r")], check=True, capture_output=True,
                         text=True, timeout=10).stdout.split("\n")
    rows = []
    for line in out[:25]:
        row = []
        for c in range(80):
            code, attr = int(line[4 * c:4 * c + 2], 16), int(line[4 * c + 2:4 * c + 4], 16)
            row.append((code, attr & 15, (attr >> 4) & 7, bool(attr & 0x80)))
        rows.append(row)
    return rows


def shown_cells(pane):
    """The pane's cells as (glyph, fg, bg, blink); None for a default colour,
    and cells capture-pane leaves out as blanks in the default colours."""
    text = pane.tmux("capture-pane", "-p", "-e", "-N", "-t", "main").stdout
    fg, bg, blink, bold = None, None, False, False
    rows = []
    for line in text.split("\n")[:25]:
        row, i = [], 0
        while i < len(line):
            m = SGR.match(line, i)
            if m:
                params = [int(p) if p else 0 for p in re.split("[;:]", m.group(1))] or [0]
                k = 0
                while k < len(params):
                    p = params[k]
                    if p == 0:
                        fg, bg, blink, bold = None, None, False, False
                    elif p == 1:
                        bold = True
                    elif p == 22:
                        bold = False
                    elif p == 5:
                        blink = True
                    elif p == 25:
                        blink = False
                    elif 30 <= p <= 37:
                        fg = ANSI_TO_PC[p - 30]
                    elif 90 <= p <= 97:
                        fg = 8 + ANSI_TO_PC[p - 90]
                    elif p == 39:
                        fg = None
                    elif 40 <= p <= 47:
                        bg = ANSI_TO_PC[p - 40]
                    elif p == 49:
                        bg = None
                    elif p in (38, 48):
                        # 256-colour form: colours 0-15 are ours, anything else is not.
                        n = params[k + 2] if k + 2 < len(params) and params[k + 1] == 5 else -1
                        value = (ANSI_TO_PC[n] if n < 8 else 8 + ANSI_TO_PC[n - 8]) if 0 <= n < 16 else -1
                        if p == 38:
                            fg = value
                        else:
                            bg = value
                        k += 2
                    k += 1
                i = m.end()
                continue
            shown_fg = fg + 8 if bold and fg is not None and 0 <= fg < 8 else fg
            row.append((line[i], shown_fg, bg, blink))
            i += 1
        while len(row) < 80:
            row.append((" ", None, None, False))
        rows.append(row[:80])
    while len(rows) < 25:
        rows.append([(" ", None, None, False)] * 80)
    return rows


def faults(model, shown):
    """Every cell that shows other than the model: wrong background anywhere,
    wrong glyph, foreground or blink in text."""
    wrong_bg, wrong_text = [], []
    for r in range(25):
        for c in range(80):
            code, fg, bg, blink = model[r][c]
            glyph, sfg, sbg, sblink = shown[r][c]
            if sbg != bg:
                wrong_bg.append((r + 1, c + 1, bg, sbg))
            if code in BLANKS:
                if glyph not in (" ", "\u00a0"):
                    wrong_text.append((r + 1, c + 1, " ", glyph))
            elif (glyph, sfg, sblink) != (TABLE[code], fg, blink):
                wrong_text.append((r + 1, c + 1, (TABLE[code], fg, blink), (glyph, sfg, sblink)))
    return wrong_bg, wrong_text


class ScreenInTmux(Pane):
    """GNU screen, defaults kept (only its start-up notice off), in the pane,
    running the program; TERM inside is screen's own choice: "screen"."""

    def __init__(self, binary, inner_env=None):
        self.rc_dir = tempfile.mkdtemp(prefix="heatsink-screenrc-")
        rc = os.path.join(self.rc_dir, "screenrc")
        with open(rc, "w") as f:
            f.write("startup_message off\n")
        command = ["env"] + [f"{k}={v}" if v is not None else f"-u{k}"
                             for k, v in (inner_env or {}).items()] + [os.path.abspath(binary)]
        super().__init__(shutil.which("screen"), args=["-c", rc, *command],
                         env={"SYSSCREENRC": "/dev/null", "SCREENDIR": self.rc_dir})

    def close(self):
        # GNU screen detaches when its pane goes (autodetach is on by
        # default) and would live on with the program: end its session
        # first, through the session directory only this pane uses.
        subprocess.run([shutil.which("screen"), "-X", "quit"], capture_output=True, timeout=5,
                       env={**os.environ, "SCREENDIR": self.rc_dir, "SYSSCREENRC": "/dev/null"})
        super().close()
        deadline = time.time() + 3
        while time.time() < deadline and _screen_processes(self.rc_dir):
            time.sleep(0.05)
        for pid in _screen_processes(self.rc_dir):
            os.kill(pid, signal.SIGKILL)
        shutil.rmtree(self.rc_dir, ignore_errors=True)


def _screen_processes(rc_dir):
    """The pids of GNU screen processes started with this pane's screenrc."""
    pids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                if rc_dir.encode() in f.read():
                    pids.append(int(entry))
        except OSError:
            continue
    return pids


def _check(pane, keys, what):
    expected = model_cells(keys)
    wrong_bg, wrong_text = [], []
    # The screen settles once the program's bytes have passed through screen.
    for _ in range(40):
        wrong_bg, wrong_text = faults(expected, shown_cells(pane))
        if not wrong_bg and not wrong_text:
            return
        time.sleep(0.05)
    raise AssertionError(f"{what}: {len(wrong_bg)} cells with a wrong background "
                         f"(first: {wrong_bg[:3]}), {len(wrong_text)} wrong text cells "
                         f"(first: {wrong_text[:3]})")


def test_maker_screen_main_menu_and_form_a(binary):
    with ScreenInTmux(binary) as p:
        p.wait_for("HEATSINK SELECTION PROGRAM")
        _check(p, "", "maker screen")
        p.send(" ")
        p.wait_for("This program will provide:")
        p.send(" ")
        p.wait_for("SELECT DESIRED OPTION", row=24)
        _check(p, "  ", "main menu")
        p.main_menu_to_method_menu()
        p.send("1")
        p.wait_for("wish to load first")
        p.send("n")
        p.wait_for("Enter value for Tj")
        _check(p, "  1n 1n", "form A")


def test_unknown_or_missing_term_writes_blanks(binary):
    # No description to go by: the program runs, and assumes no erase in the
    # background, which is right in GNU screen.
    for env in ({"TERM": "no-such-terminal"}, {"TERM": None}):
        with ScreenInTmux(binary, inner_env=env) as p:
            p.past_start_screens()
            _check(p, "  ", f"main menu with {env}")


if __name__ == "__main__":
    harness.main([test_maker_screen_main_menu_and_form_a, test_unknown_or_missing_term_writes_blanks])
