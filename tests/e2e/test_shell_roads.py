"""The shell as a user meets it: start-up screens, main menu, the equation
pages, the method menu and the way out, in an 80x25 tmux pane."""

import os
import stat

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
    with Pane(binary) as p:
        p.past_start_screens()
        p.send("2")
        rows = p.wait_for("YOU ARE IN ERROR..PLEASE REDO")
        assert rows[22].rstrip() == " " * 29 + "SELECT DESIRED OPTION YOU ARE IN ERROR..PLEASE REDO"
        p.send("x")
        assert p.exit_status() == 0


if __name__ == "__main__":
    harness.main([test_start_screens_and_main_menu, test_tutorial_road_and_back,
                  test_exit_restores_terminal_and_leaves_menu, test_menu_ignores_keys_without_meaning,
                  test_selector_receives_arguments_and_environment,
                  test_missing_selector_shows_notice_and_x_still_works])
