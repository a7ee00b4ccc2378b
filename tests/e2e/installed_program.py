"""The installed program, as CI checks it after installing the Debian
package: python3 tests/e2e/installed_program.py /usr/bin/heatsink.
It runs to the main menu in an 80x25 tmux pane and out with X, and its man
page and copyright file sit where the package puts them."""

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


def test_version_and_files_in_place(binary):
    done = subprocess.run([binary, "--version"], capture_output=True, text=True, timeout=5)
    assert done.returncode == 0 and done.stdout.startswith("heatsink "), done
    prefix = os.path.dirname(os.path.dirname(os.path.abspath(binary)))
    for path in ("share/man/man1/heatsink.1.gz", "share/doc/heatsink/copyright"):
        assert os.path.isfile(os.path.join(prefix, path)), path


if __name__ == "__main__":
    harness.main([test_main_menu_and_out_with_x, test_version_and_files_in_place])
