"""selector's full screen as a user meets it, from the built tree: option 2
of the calculator reaches it (a ./selector of the user's own still wins), a
calculation saved in the calculator loads into it and lists sinks that meet
it, a candidate's page shows the profile and the plot, the key back starts
the calculator, and X ends it with status 0 and the terminal as it was."""

import os
import re
import shutil
import signal
import stat
import tempfile
import time

import harness
from harness import Pane


def selector_of(binary):
    return os.path.join(os.path.dirname(os.path.abspath(binary)), "selector")


def to_form(p):
    p.wait_for("HEATSINK SELECTION", row=5)
    p.send(" ")
    p.wait_for("Load a saved calculation? (Y/N)", row=4)


def fill_rest(p, forced=False):
    """Cooling (still air, fins vertical; or forced air at the speed kept),
    finish, material and device by their first keys, the room and the
    margin kept; then the search."""
    p.wait_for("Cooling: [1]", row=10)
    if forced:
        p.send("3")
        p.wait_for("Approach air speed (m/s) <", row=11)
        p.key("Enter")
    else:
        p.send("1")
    p.wait_for("Finish: [1]", row=12)
    p.send("1")
    p.wait_for("Material: [1]", row=13)
    p.send("1")
    p.wait_for("Device: [1]", row=14)
    p.send("4")
    for _ in range(4):
        p.key("Enter")
    p.wait_for("Would you like to change any values? (Y/N)", row=22)
    p.send("n")


def test_option_2_reaches_our_selector_and_the_key_back_starts_the_calculator(binary):
    with Pane(binary) as p:
        p.past_start_screens()
        p.send("2")
        rows = p.wait_for("HEATSINK SELECTION", row=5)
        assert "Version " in rows[5], rows[5]
        p.send(" ")
        p.wait_for("Load a saved calculation? (Y/N)", row=4)
        p.send("n")
        for _ in range(3):
            p.key("Enter")
        fill_rest(p)
        p.wait_for("HEATSINK SELECTION: THE CANDIDATES", row=1)
        p.send("h")
        p.wait_for("HEATSINK SELECTION PROGRAM", row=3)
        p.send(" ")
        p.wait_for("This program will provide:")
        p.send(" ")
        p.wait_for("SELECT DESIRED OPTION", row=24)
        p.send("x")
        assert p.exit_status() == 0
        assert p.stty()[0] == p.stty()[1], "stty -g changed"


def test_a_selector_of_the_users_own_still_wins(binary):
    with Pane(binary) as p:
        mine = os.path.join(p.cwd, "selector")
        with open(mine, "w") as f:
            f.write("#!/bin/sh\necho \"the user's own selector\"\n")
        os.chmod(mine, stat.S_IRWXU)
        p.past_start_screens()
        p.send("2")
        p.wait_for("the user's own selector")
        assert p.exit_status() == 0


def test_no_selector_anywhere_shows_the_notice(binary):
    alone = tempfile.mkdtemp(prefix="heatsink-alone-")
    try:
        copy = os.path.join(alone, "heatsink")
        shutil.copy2(binary, copy)
        if os.path.exists(os.path.join(alone, "..", "lib", "heatsink", "selector")):
            raise harness.Skip("a selector is installed where the copy would find it")
        with Pane(copy) as p:
            p.past_start_screens()
            p.send("2")
            p.wait_for("YOU ARE IN ERROR..PLEASE REDO")
            p.send("x")
            assert p.exit_status() == 0
    finally:
        shutil.rmtree(alone, ignore_errors=True)


def test_a_method_a_calculation_saved_then_loaded_lists_sinks_that_meet_it(binary):
    work = tempfile.mkdtemp(prefix="heatsink-selector-")
    try:
        with Pane(binary, cwd=work) as p:
            p.to_method_menu()
            p.form_a(("125", "40", "30", "1.5", ".5"))
            p.wait_for("The maximum RΘsa value calculated is--> .83 °C/W")
            p.save_from_result("POWER")
            p.send("x")
            p.wait_for("Exit to main menu", row=16)
            p.send("x")
            p.wait_for("SELECT DESIRED OPTION", row=24)
            p.send("2")
            to_form(p)
            p.send("y")
            p.wait_for("Enter a filename to LOAD", row=5)
            p.send("POWER")
            p.key("Enter")
            p.wait_for("From POWER.USR, method A", row=5)
            p.wait_for("Largest RΘsa (°C/W) < .83 >?", row=7)
            for _ in range(3):
                p.key("Enter")
            # Forced air at 2 m/s, so that sinks of the grid meet it.
            fill_rest(p, forced=True)
            rows = p.wait_for("that meet it, smallest volume first", row=16)
            assert rows[2].startswith("RΘsa ≤ 0.755 °C/W (0.83 - 10 %), 30 W, Ta 40 °C, 2 m/s"), \
                rows[2]
            shown = [r for r in rows[4:14] if r.strip()]
            assert len(shown) == 10, rows
            for row in shown:
                # RΘsa and Tj (Ta + Pd (RΘjc + RΘcs + RΘsa)), before the margin.
                found = re.search(r"\s([\d.]+)\s+([\d.]+)\s+-?\d+%", row)
                assert found, row
                rsa, tj = float(found.group(1)), float(found.group(2))
                assert rsa <= 0.755, row
                assert tj <= 125, row
            p.send("1")
            rows = p.wait_for("CANDIDATE 1 OF", row=1)
            screen = "\n".join(rows)
            assert "█" in screen or "▌" in screen, screen  # the profile
            assert "m/s" in rows[21] and "at most 0.755 °C/W" in screen, screen  # the plot
            assert "Pressure drop" in screen, screen
            p.send("x")
            assert p.exit_status() == 0
            assert p.stty()[0] == p.stty()[1], "stty -g changed"
    finally:
        shutil.rmtree(work, ignore_errors=True)


def test_selector_alone_ends_with_x_and_gives_the_terminal_back(binary):
    with Pane(selector_of(binary)) as p:
        to_form(p)
        p.send("n")
        for _ in range(3):
            p.key("Enter")
        fill_rest(p)
        p.wait_for("HEATSINK SELECTION: THE CANDIDATES", row=1)
        p.send("x")
        assert p.exit_status() == 0
        before, after = p.stty()
        assert before == after, "stty -g changed"
        # The last screen stays on the terminal.
        assert "HEATSINK SELECTION: THE CANDIDATES" in p.row(1)


def test_signals_a_small_window_and_a_closed_terminal_as_in_the_calculator(binary):
    for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        with Pane(selector_of(binary)) as p:
            to_form(p)
            p.send("n")
            p.wait_for("Largest RΘsa (°C/W) <", row=7)
            pid = p.program_pid()
            os.kill(pid, sig)
            assert p.exit_status(timeout=1.5) == 128 + sig, sig
            before, after = p.stty()
            assert before == after, sig
    with Pane(selector_of(binary), height=24) as p:
        p.wait_for("Please enlarge the window to at least 80x25")
        p.send("  ")  # dropped while the window is too small
        time.sleep(0.3)
        p.resize(80, 25)
        p.wait_for("HEATSINK SELECTION", row=5)
        p.send(" ")
        p.wait_for("Load a saved calculation? (Y/N)", row=4)
    with Pane(selector_of(binary)) as p:
        to_form(p)
        pid = p.program_pid()
        p.tmux("kill-pane", "-t", "main")
        deadline = time.time() + 3
        while time.time() < deadline and harness.process_alive(pid):
            time.sleep(0.05)
        assert not harness.process_alive(pid), "selector outlived its terminal"


if __name__ == "__main__":
    harness.main([test_option_2_reaches_our_selector_and_the_key_back_starts_the_calculator,
                  test_a_selector_of_the_users_own_still_wins,
                  test_no_selector_anywhere_shows_the_notice,
                  test_a_method_a_calculation_saved_then_loaded_lists_sinks_that_meet_it,
                  test_selector_alone_ends_with_x_and_gives_the_terminal_back,
                  test_signals_a_small_window_and_a_closed_terminal_as_in_the_calculator])
