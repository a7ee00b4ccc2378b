"""Terminal faults under the real program: type-ahead while drawing, key
sequences split across reads, resize storms, signals at every kind of wait,
and a terminal that goes away."""

import errno
import fcntl
import os
import pty
import select
import signal
import struct
import subprocess
import sys
import termios
import time

import harness
from harness import Pane

PROMPT_TJ = "Enter value for Tj < 0 >? "


def _to_tj_prompt(p):
    p.past_start_screens()
    p.send("1n 1n")
    p.wait_for(PROMPT_TJ.rstrip(), row=8)


def test_type_ahead_is_taken_in_order(binary):
    with Pane(binary) as p:
        p.wait_for("HEATSINK SELECTION PROGRAM")
        # Everything typed at once, while the screens are still being drawn.
        p.send("  1y    1n125\r25\r10\r1.5\r.5\r")
        rows = p.wait_for("value calculated is", row=15)
        assert "RΘsa value calculated is--> 8 °C/W" in rows[14], rows[14]
        assert rows[11].startswith("Enter value for RΘcs < 0 >? .5")


# The program tells an Escape alone from a sequence by a pause of 40 ms
# (KeyDecoder::kEscapeTimeoutMs): a split sequence tests the decoder only
# when its pieces reach the program within that.
ESCAPE_TIMEOUT = 0.040


def test_split_sequences_decode(binary):
    # A loaded machine may take longer than the program waits between the
    # pieces of the split arrow (each is a tmux command of its own); such a
    # try proves nothing either way and is made again.
    for _ in range(5):
        with Pane(binary) as p:
            _to_tj_prompt(p)
            p.send("123")
            p.send_bytes(b"\x1b")          # Escape alone: erases the line
            time.sleep(0.15)
            p.send("45")
            # An arrow split over three reads; the program waits for each
            # next piece from the one before.
            sent = []
            for piece in (b"\x1b", b"[", b"D"):
                if sent:
                    time.sleep(0.01)
                p.send_bytes(piece)
                sent.append(time.monotonic())
            longest_pause = max(b - a for a, b in zip(sent, sent[1:]))
            p.send("9")
            p.send_bytes(b"\x1ba")         # Alt+a: one key, the bell, nothing typed
            p.send("7")
            if longest_pause >= ESCAPE_TIMEOUT * 0.75:
                continue
            rows = p.wait_for(PROMPT_TJ + "497", row=8)
            assert rows[7].rstrip() == PROMPT_TJ + "497", rows[7]
            return
    raise harness.Skip("the pieces of the split sequence took longer than the program waits "
                       "for them in every try: the machine is too busy to test this")


def test_resize_storm_while_typing(binary):
    with Pane(binary) as p:
        _to_tj_prompt(p)
        sizes = [(60, 20), (80, 25), (100, 40), (79, 25), (80, 24), (120, 30)]
        typed = ""
        for i in range(20):
            w, h = sizes[i % len(sizes)]
            p.resize(w, h)
            if i % 2 == 0:
                # Typed once the program shows the size: while the window is
                # too small nothing acts, so the key is dropped.
                small = w < 80 or h < 25
                p.wait_until(lambda rows: any("80x25" in r for r in rows) == small
                             and (small or rows[7].rstrip() == (PROMPT_TJ + typed).rstrip()),
                             what=f"the screen at {w}x{h}")
                p.send(str(i % 10))
                if not small:
                    typed += str(i % 10)
            time.sleep(0.05)
        assert typed == "284"
        p.resize(80, 25)
        p.wait_until(lambda rows: len(rows) == 25
                     and rows[7].rstrip() == PROMPT_TJ + typed
                     and rows[0].startswith("Tj =junc.tempTc =case temp")
                     and rows[1] == "─" * 80
                     and rows[4].startswith("METHOD (A)-->          RΘsa = ───────────")
                     and not any("80x25" in r for r in rows),
                     what="the whole form after the resizes")


def _signal_at(binary, sig, get_there):
    with Pane(binary) as p:
        get_there(p)
        pid = p.program_pid()
        start = time.time()
        os.kill(pid, sig)
        assert p.exit_status(timeout=1.5) == 128 + sig
        assert time.time() - start < 1.0
        before, after = p.stty()
        assert before == after
        assert not harness.process_alive(pid)


def _at_menu(p):
    p.past_start_screens()


def _at_wait_any_key(p):
    p.wait_for("Press any key to continue...", row=25)


def test_signals_at_every_wait(binary):
    for sig in (signal.SIGHUP, signal.SIGTERM):
        for there in (_at_menu, _to_tj_prompt, _at_wait_any_key):
            _signal_at(binary, sig, there)


# The kernel's rt_sigaction, by processor: how a wrapper gives signals 32 and
# 33 their default action (the C library refuses to, and GNU make starts its
# commands with them ignored, which the program would rightly keep).
RT_SIGACTION = {"x86_64": 13, "aarch64": 134}
DEFAULT_32_33 = """import ctypes, os, sys
libc = ctypes.CDLL(None, use_errno=True)
for sig in (32, 33):
    if libc.syscall({call}, sig, ctypes.create_string_buffer(64), None, 8) != 0:
        sys.exit(125)
os.execv({binary!r}, [{binary!r}])
"""


def test_signals_the_c_library_keeps_restore_the_terminal(binary):
    # 32 and 33 lie below glibc's SIGRTMIN; by default they end a process too.
    call = RT_SIGACTION.get(os.uname().machine)
    if call is None:
        raise harness.Skip(f"no rt_sigaction number known for {os.uname().machine}")
    binary = os.path.abspath(binary)
    for sig in (32, 33):
        p = Pane(sys.executable)
        wrapper = os.path.join(p.workdir, "defaults")
        with open(wrapper, "w") as f:
            f.write(DEFAULT_32_33.format(call=call, binary=binary))
        p.args = [wrapper]
        with p:
            p.past_start_screens()
            os.kill(p.program_pid(program=binary), sig)
            assert p.exit_status(timeout=1.5) == 128 + sig
            before, after = p.stty()
            assert before == after, sig
            assert p.cursor()[2], f"cursor hidden after signal {sig}"


RESET = b"\x1b[0m\x1b[0 q\x1b[?25h"


def _set_size(fd, cols, rows):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))


def test_blocked_terminal_later_reads_a_complete_reset(binary):
    binary = os.path.abspath(binary)
    pid, master = pty.fork()
    if pid == 0:
        try:
            _set_size(1, 80, 25)
            os.execve(binary, [binary], {"TERM": "xterm", "PATH": "/usr/bin:/bin"})
        finally:
            os._exit(127)
    try:
        seen = b""
        while b"HEATSINK SELECTION PROGRAM" not in seen:
            select.select([master], [], [], 2.0)
            seen += os.read(master, 65536)
        # The terminal stops reading; every resize repaints the whole screen
        # until the program's writes find no room.
        for i in range(120):
            _set_size(master, 100 if i % 2 == 0 else 80, 30 if i % 2 == 0 else 25)
            time.sleep(0.004)
        start = time.time()
        os.kill(pid, signal.SIGTERM)
        time.sleep(0.03)  # the terminal catches up within the program's wait
        out = b""
        while True:
            ready, _, _ = select.select([master], [], [], 2.0)
            if not ready:
                break
            try:
                chunk = os.read(master, 65536)
            except OSError as error:
                if error.errno == errno.EIO:
                    break
                raise
            if not chunk:
                break
            out += chunk
        _, status = os.waitpid(pid, 0)
        took = time.time() - start
    finally:
        os.close(master)
    assert os.WIFSIGNALED(status) and os.WTERMSIG(status) == signal.SIGTERM, status
    assert took < 0.6, took
    assert len(out) > 4096, "the terminal was never blocked"
    assert RESET in out[-64:], out[-64:]


def test_stop_gives_the_terminal_back_and_continue_resumes(binary):
    with Pane(binary) as p:
        _to_tj_prompt(p)
        p.send("42")
        pid = p.program_pid()
        os.kill(pid, signal.SIGTSTP)
        deadline = time.time() + 2
        while _state(pid) != "T" and time.time() < deadline:
            time.sleep(0.02)
        assert _state(pid) == "T"
        tty = p.tmux("display-message", "-p", "-t", "main", "#{pane_tty}").stdout.strip()
        with open(tty) as t:
            stopped = subprocess.run(["stty", "-g"], stdin=t, capture_output=True, text=True)
        before, _ = _stty_before(p)
        assert stopped.stdout.strip() == before  # the shell has its terminal back
        os.kill(pid, signal.SIGCONT)
        p.send("7\r")
        rows = p.wait_for("Enter value for Ta < 0 >?", row=9)
        assert rows[7].rstrip() == PROMPT_TJ + "427"


def _stty_before(p):
    with open(p.stty_before) as f:
        return f.read().strip(), None


def _state(pid):
    with open(f"/proc/{pid}/stat") as f:
        return f.read().rsplit(")", 1)[1].split()[0]


def _cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def test_closed_terminal_ends_without_spinning(binary):
    with Pane(binary) as p:
        _to_tj_prompt(p)
        pid = p.program_pid()
        idle_before = _cpu_ticks(pid)
        time.sleep(0.5)
        assert _cpu_ticks(pid) - idle_before <= 1  # waiting costs no processor time
        p.tmux("kill-server", check=False)
        deadline = time.time() + 1.0
        while harness.process_alive(pid) and time.time() < deadline:
            time.sleep(0.02)
        assert not harness.process_alive(pid)


if __name__ == "__main__":
    harness.main([test_type_ahead_is_taken_in_order, test_split_sequences_decode,
                  test_resize_storm_while_typing, test_signals_at_every_wait,
                  test_signals_the_c_library_keeps_restore_the_terminal,
                  test_blocked_terminal_later_reads_a_complete_reset,
                  test_stop_gives_the_terminal_back_and_continue_resumes,
                  test_closed_terminal_ends_without_spinning])
