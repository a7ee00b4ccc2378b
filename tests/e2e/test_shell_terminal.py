"""The terminal back end under the real program: signals, resizes, and a
program started without a terminal."""

import os
import signal
import subprocess

import harness
from harness import Pane


def _ends_restored(binary, sig, expected_status):
    with Pane(binary) as p:
        p.past_start_screens()
        p.send("1")
        p.wait_for("thermal performance (Y/N)", row=3)
        pid = p.program_pid()
        os.kill(pid, sig)
        assert p.exit_status(timeout=2) == expected_status
        before, after = p.stty()
        assert before == after, (before, after)
        assert not harness.process_alive(pid)
        _row, _col, visible = p.cursor()
        assert visible


def test_sigterm_restores_and_ends(binary):
    _ends_restored(binary, signal.SIGTERM, 128 + signal.SIGTERM)


def test_sighup_restores_and_ends(binary):
    _ends_restored(binary, signal.SIGHUP, 128 + signal.SIGHUP)


def test_small_window_shows_notice_then_whole_screen(binary):
    with Pane(binary) as p:
        p.past_start_screens()
        menu = p.screen()
        p.resize(60, 20)
        p.wait_for("80x25")
        p.send("1")  # nothing acts unseen: the key is dropped
        p.resize(80, 25)
        rows = p.wait_until(lambda r: r == menu, what="the main menu, unchanged")
        assert not any("80x25" in r for r in rows)
        p.send("1")
        rows = p.wait_for("thermal performance (Y/N)", row=3)
        assert rows[0].startswith(" " * 26 + "Equations and Calculations")


def test_not_a_terminal_is_refused(binary):
    result = subprocess.run([binary], stdin=subprocess.DEVNULL, capture_output=True, text=True,
                            timeout=5)
    assert result.returncode == 2
    assert "terminal" in result.stderr
    assert result.stdout == ""


if __name__ == "__main__":
    harness.main([test_sigterm_restores_and_ends, test_sighup_restores_and_ends,
                  test_small_window_shows_notice_then_whole_screen, test_not_a_terminal_is_refused])
