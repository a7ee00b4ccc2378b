"""Terminal and keyboard corners under the real program: a window too small
to see anything, the screen left after X and after the hand-over, a
`selector` that cannot start, every signal that ends the program, and lines
pasted with CR LF."""

import fcntl
import os
import pty
import signal
import stat
import struct
import termios
import time
from concurrent.futures import ThreadPoolExecutor

import harness
from harness import Pane

PROMPT_TJ = "Enter value for Tj < 0 >? "
MAKER_TITLE = "HEATSINK SELECTION PROGRAM"


def _write_selector(p, text):
    script = os.path.join(p.workdir, "selector")
    with open(script, "w") as f:
        f.write(text)
    os.chmod(script, stat.S_IRWXU)


def _to_tj_prompt(p):
    p.past_start_screens()
    p.send("1n 1n")
    p.wait_for(PROMPT_TJ.rstrip(), row=8)


def test_too_small_window_pauses_until_enlarged(binary):
    with Pane(binary, height=24) as p:
        p.wait_for("Please enlarge the window to at least 80x25")
        p.send("  X")
        p.key("C-c")
        time.sleep(0.4)
        assert harness.process_alive(p.program_pid())
        assert not os.path.exists(p.status_file)
        assert p.row(1) == "Please enlarge the window to at least 80x25"
        p.resize(80, 25)
        rows = p.wait_until(lambda r: len(r) == 25 and MAKER_TITLE in r[2]
                            and "Press any key to continue..." in r[24],
                            what="the whole maker screen")
        assert rows[0].startswith("   Dravenholt, Inc.  "), rows[0]
        assert rows[1] == "▀" * 80
        assert not any("80x25" in r for r in rows)
        p.send(" ")  # the next key acts: on to the purpose screen
        p.wait_for("This program will provide:", row=7)


def test_exit_on_25_rows_keeps_rows_1_to_24(binary):
    with Pane(binary, after="printf 'shell$ '") as p:
        p.past_start_screens()
        menu = p.screen()
        p.send("x")
        assert p.exit_status() == 0
        rows = p.wait_for("shell$", row=25)
        assert rows[:24] == menu[:24], "\n".join(rows)
        assert rows[0].startswith("   Dravenholt, Inc.  ")
        assert rows[24].rstrip() == "shell$"
        assert p.cursor() == (25, 8, True)
        before, after = p.stty()
        assert before == after


def test_hand_over_ends_the_line_once(binary):
    with Pane(binary) as p:
        _write_selector(p, "#!/bin/sh\nprintf SELECTOR-RUNNING\nexec sleep 600\n")
        p.past_start_screens()
        menu = p.screen()
        p.send("2")
        rows = p.wait_for("SELECTOR-RUNNING", row=24)
        assert rows[:23] == menu[1:24], "\n".join(rows)
        assert rows[23] == "SELECTOR-RUNNING"
        assert rows[24] == menu[24]
        assert p.cursor() == (24, 17, True)


def test_selector_without_interpreter_line_starts(binary):
    with Pane(binary, args=["one", "two words"]) as p:
        out = os.path.join(p.workdir, "selector.out")
        _write_selector(p, f"for a in \"$@\"; do echo \"arg:$a\"; done > {out}.tmp\n"
                           f"mv {out}.tmp {out}\nexit 3\n")
        p.past_start_screens()
        p.send("2")
        assert p.exit_status() == 3
        with open(out) as f:
            assert f.read().splitlines() == ["arg:one", "arg:two words"]


def test_selector_that_cannot_start_brings_the_menu_back(binary):
    with Pane(binary) as p:
        _write_selector(p, "#!/nonexistent/interpreter\necho never\n")
        p.past_start_screens()
        menu = p.screen()
        p.send("2")
        rows = p.wait_for("YOU ARE IN ERROR..PLEASE REDO")
        # The menu as it was, one line up behind the notice (as for a
        # missing selector); the session goes on.
        assert rows[:22] == menu[1:23], "\n".join(rows)
        assert rows[22].rstrip() == " " * 29 + "SELECT DESIRED OPTION YOU ARE IN ERROR..PLEASE REDO"
        assert harness.process_alive(p.program_pid())
        p.main_menu_to_method_menu()
        p.send("x")
        p.wait_for("SELECT DESIRED OPTION", row=24)
        p.send("x")
        assert p.exit_status() == 0
        before, after = p.stty()
        assert before == after


# Every signal whose default action ends the program; a few more than the
# terminal's own.
ENDING_SIGNALS = [
    signal.SIGQUIT, signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGVTALRM,
    signal.SIGPROF, signal.SIGXCPU, signal.SIGPWR, signal.SIGSYS, signal.SIGTRAP,
    signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGSEGV, signal.SIGABRT,
    signal.SIGBUS, signal.SIGFPE, signal.SIGILL, signal.SIGIO, signal.SIGSTKFLT,
    signal.SIGRTMIN, signal.SIGRTMAX,
]


def _in_line_entry(p):
    _to_tj_prompt(p)
    p.send("12")
    p.wait_for(PROMPT_TJ + "12", row=8)


def _signal_ends_restored(binary, sig, get_there):
    with Pane(binary) as p:
        get_there(p)
        pid = p.program_pid()
        os.kill(pid, sig)
        where = f"{signal.Signals(sig).name} at {get_there.__name__}"
        assert p.exit_status(timeout=3) == 128 + sig, where
        before, after = p.stty_all()
        assert before == after, where
        assert p.stty()[0] == p.stty()[1], where
        _row, _col, visible = p.cursor()
        assert visible, where


def test_every_ending_signal_restores_the_terminal(binary):
    cases = [(sig, there) for sig in ENDING_SIGNALS
             for there in (harness.Pane.past_start_screens, _in_line_entry)]
    with ThreadPoolExecutor(max_workers=8) as pool:
        results = list(pool.map(lambda c: _catch(_signal_ends_restored, binary, *c), cases))
    failures = [r for r in results if r is not None]
    assert not failures, "\n".join(failures)


def _catch(test, *args):
    """None when the test passes, else what failed."""
    try:
        test(*args)
        return None
    except Exception as error:  # noqa: BLE001 - collect every case
        case = ", ".join(str(getattr(a, "__name__", a)) for a in args[1:])
        return f"{type(error).__name__}: {error} ({case})"


def _bells(log):
    return open(log).read().count("bell") if os.path.exists(log) else 0


def test_modified_function_keys_are_silent_in_line_entry(binary):
    with Pane(binary) as p:
        log = os.path.join(p.workdir, "bells")
        p.tmux("set-option", "-g", "monitor-bell", "on")
        p.tmux("set-hook", "-g", "alert-bell", f"run-shell 'echo bell >> {log}'")
        _to_tj_prompt(p)
        p.send("4")
        for key in ("S-F1", "C-F5", "M-F2", "C-S-F12", "S-F3", "F7"):
            p.key(key)
            time.sleep(0.05)
        p.send("2")
        p.wait_for(PROMPT_TJ + "42", row=8)
        time.sleep(0.3)
        assert _bells(log) == 0, "a modified function key rang the bell"
        p.key("Up")  # a key that does ring, so the bells are seen at all
        deadline = time.time() + 3
        while _bells(log) == 0 and time.time() < deadline:
            time.sleep(0.03)
        assert _bells(log) == 1


def _set_size(fd, cols, rows):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))


def test_signal_ends_at_once_while_output_is_blocked(binary):
    # A terminal that reads nothing: the program's output fills it and stays.
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm"
        os.execv(binary, [binary])
    try:
        _set_size(fd, 80, 25)
        time.sleep(0.3)
        for i in range(300):  # every resize repaints the whole screen
            _set_size(fd, 80 + i % 2, 25)
            os.kill(pid, signal.SIGWINCH)
            time.sleep(0.002)
        time.sleep(0.3)
        waiting = struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0" * 4))[0]
        assert waiting >= 4000, waiting  # the terminal's input buffer is full
        start = time.time()
        os.kill(pid, signal.SIGTERM)
        status = None
        while status is None and time.time() - start < 1.0:
            done, status = os.waitpid(pid, os.WNOHANG)
            status = status if done else None
            time.sleep(0.005)
        # Within 100 ms, plus the 100 ms the terminal is given to take the reset.
        assert status is not None and time.time() - start < 0.2, "still running"
        assert os.WIFSIGNALED(status) and os.WTERMSIG(status) == signal.SIGTERM, status
        # The settings are given back (on Linux the master reports the slave's).
        fresh_master, fresh_slave = pty.openpty()
        assert termios.tcgetattr(fd)[:6] == termios.tcgetattr(fresh_slave)[:6]
        os.close(fresh_master)
        os.close(fresh_slave)
    finally:
        if harness.process_alive(pid):
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
        os.close(fd)


def test_pasted_lines_with_cr_lf_answer_one_prompt_each(binary):
    with Pane(binary) as p:
        _to_tj_prompt(p)
        p.send_bytes(b"125\r\n25\r\n10\r\n1.5\r\n.5\r\n")
        rows = p.wait_for("value calculated is", row=15)
        assert [r.rstrip() for r in rows[7:12]] == [
            PROMPT_TJ + "125",
            "Enter value for Ta < 0 >? 25",
            "Enter value for Pd < 0 >? 10",
            "Enter value for RΘjc < 0 >? 1.5",
            "Enter value for RΘcs < 0 >? .5",
        ], "\n".join(rows)
        assert rows[14].rstrip() == "The maximum RΘsa value calculated is--> 8 °C/W", rows[14]


if __name__ == "__main__":
    harness.main([test_too_small_window_pauses_until_enlarged,
                  test_exit_on_25_rows_keeps_rows_1_to_24, test_hand_over_ends_the_line_once,
                  test_selector_without_interpreter_line_starts,
                  test_selector_that_cannot_start_brings_the_menu_back,
                  test_every_ending_signal_restores_the_terminal,
                  test_signal_ends_at_once_while_output_is_blocked,
                  test_modified_function_keys_are_silent_in_line_entry,
                  test_pasted_lines_with_cr_lf_answer_one_prompt_each])
