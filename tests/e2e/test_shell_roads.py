"""The shell as a user meets it: start-up screens, main menu, the equation
pages, the method menu and the way out, in an 80x25 tmux pane."""

import os
import re
import shutil
import signal
import stat
import tempfile

import harness
from harness import Pane


def test_start_screens_and_main_menu(binary):
    with Pane(binary) as p:
        rows = p.wait_for("HEATSINK SELECTION PROGRAM", row=3)
        assert rows[0].startswith("   Dravenholt, Inc.  "), rows[0]
        assert rows[1] == "▀" * 80
        assert rows[8].startswith(" " * 26 + "Release Date:July 15, 1988")
        assert rows[24].startswith(" " * 29 + "Press any key to continue...")
        p.send("q")
        rows = p.wait_for("This program will provide:", row=7)
        assert rows[10] == "           *       Assistance in thermal calculations."
        p.key("Enter")
        rows = p.wait_for("SELECT DESIRED OPTION", row=24)
        assert rows[3].startswith(" " * 31 + "║PROGRAM OPTIONS║")
        assert rows[6] == "          [ 1 ]  Thermal Performance Calculations"
        assert rows[21] == "          [ X ]  Exit to SYSTEM"
        assert rows[23].rstrip() == " " * 29 + "SELECT DESIRED OPTION"


def test_tutorial_road_and_back(binary):
    with Pane(binary) as p:
        p.past_start_screens()
        p.send("1")
        p.wait_for("thermal performance (Y/N)", row=3)
        p.send("y")
        rows = p.wait_for("DETERMINING POWER DISSIPATION", row=3)
        assert rows[2] == "thermal performance (Y/N)DETERMINING POWER DISSIPATION"
        assert rows[24].startswith("Press any key to continue...")
        p.send("a")
        rows = p.wait_for("A simplified schematic", row=3)
        assert rows[5].rstrip() == " " * 16 + "Tj             Tc             Ts             Ta"
        p.key("Escape")
        p.wait_for("be stated in three forms:", row=8)
        p.send("5")
        p.wait_for("Method (C)", row=16)
        p.key("Enter")
        rows = p.wait_for("Exit to main menu", row=16)
        assert rows[4].startswith("[ 1 ] Method A")
        p.send("6")
        p.wait_for("Solving for the thermal resistance", row=3)
        p.send(" ")
        p.wait_for("Exit to main menu", row=16)
        p.send("x")
        p.wait_for("SELECT DESIRED OPTION", row=24)
        p.send("X")
        assert p.exit_status() == 0


def test_exit_restores_terminal_and_leaves_menu(binary):
    with Pane(binary, height=30) as p:
        p.past_start_screens()
        p.send("x")
        assert p.exit_status() == 0
        before, after = p.stty()
        assert before == after, (before, after)
        rows = p.screen()
        assert rows[21] == "          [ X ]  Exit to SYSTEM"
        assert rows[23].rstrip() == " " * 29 + "SELECT DESIRED OPTION"
        row, _col, visible = p.cursor()
        assert row >= 26 and visible, (row, visible)


def test_menu_ignores_keys_without_meaning(binary):
    with Pane(binary) as p:
        p.past_start_screens()
        before = p.screen()
        p.key("Up", "Down", "Left", "Right", "F1", "F5", "F12", "Home", "End", "PageUp",
              "DC", "IC", "Escape", "Enter", "M-a", "C-c")
        p.send("3")
        p.send("1")
        p.wait_for("thermal performance (Y/N)", row=3)
        p.key("Escape", "F2", "Up")
        p.send("n")
        p.wait_for("Solving for the thermal resistance", row=3)
        # the screen before the keys was the main menu, intact
        assert before[23].rstrip() == " " * 29 + "SELECT DESIRED OPTION"


def test_selector_receives_arguments_and_environment(binary):
    with Pane(binary, args=["one", "two words"], env={"HEATSINK_PROBE": "seen"}) as p:
        out = os.path.join(p.workdir, "selector.out")
        script = os.path.join(p.workdir, "selector")
        with open(script, "w") as f:
            f.write("#!/bin/sh\n"
                    f"for a in \"$@\"; do echo \"arg:$a\"; done > {out}.tmp\n"
                    f"echo \"env:$HEATSINK_PROBE\" >> {out}.tmp\n"
                    f"stty -g >> {out}.tmp\n"
                    f"mv {out}.tmp {out}\n")
        os.chmod(script, stat.S_IRWXU)
        p.past_start_screens()
        p.send("2")
        assert p.exit_status() == 0
        with open(out) as f:
            lines = f.read().splitlines()
        assert lines[:3] == ["arg:one", "arg:two words", "env:seen"], lines
        before, _after = p.stty()
        assert lines[3] == before  # the terminal was restored before the hand-over


def test_missing_selector_shows_notice_and_x_still_works(binary):
    # A copy of the program alone: none beside it, none in the current directory.
    alone = tempfile.mkdtemp(prefix="heatsink-alone-")
    try:
        copy = os.path.join(alone, "heatsink")
        shutil.copy2(binary, copy)
        with Pane(copy) as p:
            p.past_start_screens()
            p.send("2")
            rows = p.wait_for("YOU ARE IN ERROR..PLEASE REDO")
            assert rows[22].rstrip() == \
                " " * 29 + "SELECT DESIRED OPTION YOU ARE IN ERROR..PLEASE REDO"
            p.send("x")
            assert p.exit_status() == 0
    finally:
        shutil.rmtree(alone, ignore_errors=True)


def _foreign_elf():
    """The opening of an ELF program for a processor this one is not."""
    machine = 183 if os.uname().machine in ("x86_64", "i686") else 62
    return b"\x7fELF\x02\x01\x01" + bytes(9) + bytes([2, 0, machine, 0]) + bytes(44)


def test_selector_that_is_no_program_comes_back_to_the_notice(binary):
    for what, data in (("empty", b""), ("for another processor", _foreign_elf())):
        with Pane(binary) as p:
            script = os.path.join(p.workdir, "selector")
            with open(script, "wb") as f:
                f.write(data)
            os.chmod(script, stat.S_IRWXU)
            p.past_start_screens()
            p.send("2")
            p.wait_for("YOU ARE IN ERROR..PLEASE REDO", row=23)
            p.send("x")
            assert p.exit_status() == 0, what


def _status_field(pid, name):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(name + ":"):
                return int(line.split()[1], 16)
    raise AssertionError(f"no {name} in /proc/{pid}/status")


SIGCHLD_BIT = 1 << (signal.SIGCHLD - 1)
SIGXFSZ_BIT = 1 << (signal.SIGXFSZ - 1)
SIGUSR2_BIT = 1 << (signal.SIGUSR2 - 1)


def test_signals_known_at_start_and_given_back_to_selector(binary):
    """Started with SIGCHLD ignored and SIGUSR2 blocked: the program runs with
    SIGCHLD at its default and SIGXFSZ ignored, and `selector` gets what the
    program got."""
    binary = os.path.abspath(binary)
    p = Pane("/usr/bin/python3")
    wrapper = os.path.join(p.workdir, "start")
    with open(wrapper, "w") as f:
        f.write("import os, signal\n"
                "signal.signal(signal.SIGCHLD, signal.SIG_IGN)\n"
                "for s in (signal.SIGPIPE, signal.SIGXFSZ):\n"
                "    signal.signal(s, signal.SIG_DFL)\n"
                "signal.pthread_sigmask(signal.SIG_BLOCK, [signal.SIGUSR2])\n"
                "with open('status.at.start', 'w') as out:\n"
                "    out.write(open('/proc/self/status').read())\n"
                f"os.execv({binary!r}, [{binary!r}])\n")
    selector = os.path.join(p.workdir, "selector")
    with open(selector, "w") as f:
        f.write("#!/usr/bin/env -S grep -E ^Sig(Ign|Blk) /proc/self/status\n")
    os.chmod(selector, stat.S_IRWXU)
    p.args = [wrapper]
    with p:
        p.past_start_screens()
        ignored = _status_field(p.program_pid(program=binary), "SigIgn")
        assert not ignored & SIGCHLD_BIT, "SIGCHLD still ignored"
        assert ignored & SIGXFSZ_BIT, "SIGXFSZ not ignored"
        p.send("2")
        assert p.exit_status() == 0
        rows = p.wait_for("SigIgn:")
        # The output starts where the main menu left the cursor.
        shown = {m[0]: int(m[1], 16) for m in re.findall(r"(Sig\w+):\s+([0-9a-f]+)", "\n".join(rows))}
        with open(os.path.join(p.workdir, "status.at.start")) as f:
            at_start = dict(re.findall(r"(Sig\w+):\s+([0-9a-f]+)", f.read()))
        assert int(at_start["SigIgn"], 16) & SIGCHLD_BIT
        assert int(at_start["SigBlk"], 16) == SIGUSR2_BIT
        for field in ("SigIgn", "SigBlk"):
            assert shown[field] == int(at_start[field], 16), (field, rows)


if __name__ == "__main__":
    harness.main([test_start_screens_and_main_menu, test_tutorial_road_and_back,
                  test_exit_restores_terminal_and_leaves_menu, test_menu_ignores_keys_without_meaning,
                  test_selector_receives_arguments_and_environment,
                  test_missing_selector_shows_notice_and_x_still_works,
                  test_selector_that_is_no_program_comes_back_to_the_notice,
                  test_signals_known_at_start_and_given_back_to_selector])
