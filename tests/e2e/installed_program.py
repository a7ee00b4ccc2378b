"""The installed program, as CI checks it after installing the Debian
package: python3 tests/e2e/installed_program.py /usr/bin/heatsink.
It runs to the main menu in an 80x25 tmux pane and out with X, option 2
reaches the selector installed with it, and its man pages and copyright
file sit where the package puts them."""

import os
import subprocess

import harness
from harness import Pane


def test_main_menu_and_out_with_x(binary):
    with Pane(binary, height=30) as p:
        p.past_start_screens()
        p.send("x")
        assert p.exit_status() == 0
        before, after = p.stty()
        assert before == after, "terminal settings not restored"
        assert p.row(24).strip() == "SELECT DESIRED OPTION", p.screen()


def test_option_2_reaches_the_installed_selector(binary):
    with Pane(binary) as p:
        p.past_start_screens()
        p.send("2")
        rows = p.wait_for("HEATSINK SELECTION", row=5)
        assert "Version " in rows[5], rows
        p.send(" ")
        p.wait_for("Load a saved calculation? (Y/N)", row=4)
        p.send("n")
        p.wait_for("Largest RΘsa (°C/W) <", row=7)
        # heatsink's process became selector's in the hand-over.
        prefix = os.path.dirname(os.path.dirname(os.path.abspath(binary)))
        os.kill(p.program_pid(program=os.path.join(prefix, "lib/heatsink/selector")), 15)
        assert p.exit_status() == 128 + 15
        before, after = p.stty()
        assert before == after, "terminal settings not restored"


def test_version_and_files_in_place(binary):
    done = subprocess.run([binary, "--version"], capture_output=True, text=True, timeout=5)
    assert done.returncode == 0 and done.stdout.startswith("heatsink "), done
    prefix = os.path.dirname(os.path.dirname(os.path.abspath(binary)))
    for path in ("share/man/man1/heatsink.1.gz", "share/man/man1/selector.1.gz",
                 "share/doc/heatsink/copyright", "lib/heatsink/selector"):
        assert os.path.isfile(os.path.join(prefix, path)), path


if __name__ == "__main__":
    harness.main([test_main_menu_and_out_with_x, test_option_2_reaches_the_installed_selector,
                  test_version_and_files_in_place])
