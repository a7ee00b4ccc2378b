"""Runs the built heatsink binary in a real terminal: a private tmux server
with one 80x25 pane. Tests type with send()/key() and read the screen back
with screen()/wait_for(). The program runs inside a small shell wrapper that
records the terminal settings before and after, and the exit status."""

import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time


class Pane:
    def __init__(self, binary, cwd=None, width=80, height=25, env=None, args=(), after=None):
        self.binary = os.path.abspath(binary)
        self.workdir = tempfile.mkdtemp(prefix="heatsink-e2e-")
        self.cwd = cwd or self.workdir
        # The server's socket lives in the work folder, which close() removes:
        # tmux -L would leave a dead socket in /tmp/tmux-UID/ after every test.
        self.socket = os.path.join(self.workdir, "tmux")
        self.width, self.height = width, height
        self.env = env or {}
        self.args = list(args)
        self.status_file = os.path.join(self.workdir, "status")
        self.stty_before = os.path.join(self.workdir, "stty.before")
        self.stty_after = os.path.join(self.workdir, "stty.after")
        self.pid_file = os.path.join(self.workdir, "pid")
        # A shell command run once the program has ended (a prompt, say).
        self.after = after

    # -- lifetime ---------------------------------------------------------
    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-S", self.socket, "-f", "/dev/null", *args],
                              check=check, capture_output=True, text=True)

    def start(self):
        exports = "".join(f"export {k}={shlex.quote(v)}; " for k, v in self.env.items())
        program = " ".join(shlex.quote(a) for a in [self.binary, *self.args])
        script = (
            f"cd {shlex.quote(self.cwd)}; {exports}"
            "ulimit -c 0; "
            f"stty -g > {shlex.quote(self.stty_before)}; "
            f"stty -a > {shlex.quote(self.stty_before)}.a; "
            f"echo $$ > {shlex.quote(self.pid_file)}; "
            f"{program}; echo $? > {shlex.quote(self.status_file)}.tmp; "
            f"stty -g > {shlex.quote(self.stty_after)}; "
            f"stty -a > {shlex.quote(self.stty_after)}.a; "
            f"mv {shlex.quote(self.status_file)}.tmp {shlex.quote(self.status_file)}; "
            + (f"{self.after}; " if self.after else "")
            + "exec sleep 600")
        self.tmux("new-session", "-d", "-s", "main", "-x", str(self.width), "-y", str(self.height),
                  "sh", "-c", script)
        self.tmux("set-option", "-t", "main", "status", "off", check=False)
        self.tmux("resize-window", "-t", "main", "-x", str(self.width), "-y", str(self.height),
                  check=False)

    def close(self):
        self.tmux("kill-server", check=False)
        shutil.rmtree(self.workdir, ignore_errors=True)

    # -- input ------------------------------------------------------------
    def send(self, text):
        """Types text literally, one key per character."""
        if text:
            self.tmux("send-keys", "-t", "main", "-l", text)

    def key(self, *names):
        """Presses named keys: Enter, Escape, Up, F1, C-c, M-a ..."""
        self.tmux("send-keys", "-t", "main", *names)

    def send_bytes(self, data):
        """Sends raw bytes, as a terminal would deliver them."""
        self.tmux("send-keys", "-t", "main", "-H", *[f"{b:02x}" for b in data])

    def resize(self, width, height):
        self.tmux("resize-window", "-t", "main", "-x", str(width), "-y", str(height))
        self.width, self.height = width, height

    # -- output -----------------------------------------------------------
    def screen(self, escapes=False):
        args = ["capture-pane", "-p", "-t", "main"]
        if escapes:
            args.append("-e")
        out = self.tmux(*args).stdout
        return out.split("\n")[: self.height]

    def row(self, n):
        """Row n (from 1) of the pane, trailing blanks removed."""
        rows = self.screen()
        return rows[n - 1].rstrip() if n - 1 < len(rows) else ""

    def wait_for(self, text, timeout=5.0, row=None):
        """Waits until text shows (on a given row, when row is set)."""
        deadline = time.time() + timeout
        while True:
            rows = self.screen()
            if row is None and any(text in r for r in rows):
                return rows
            if row is not None and row - 1 < len(rows) and text in rows[row - 1]:
                return rows
            if time.time() > deadline:
                raise AssertionError(f"timed out waiting for {text!r}\n" + "\n".join(rows))
            time.sleep(0.03)

    def wait_until(self, check, timeout=5.0, what="the expected screen"):
        """Waits until check(rows) holds; the screen settles after resizes."""
        deadline = time.time() + timeout
        while True:
            rows = self.screen()
            if check(rows):
                return rows
            if time.time() > deadline:
                raise AssertionError(f"timed out waiting for {what}\n" + "\n".join(rows))
            time.sleep(0.03)

    def wait_gone(self, text, timeout=5.0):
        deadline = time.time() + timeout
        while any(text in r for r in self.screen()):
            if time.time() > deadline:
                raise AssertionError(f"{text!r} still shown\n" + "\n".join(self.screen()))
            time.sleep(0.03)

    def cursor(self):
        out = self.tmux("display-message", "-p", "-t", "main",
                        "#{cursor_y} #{cursor_x} #{cursor_flag}").stdout.split()
        return int(out[0]) + 1, int(out[1]) + 1, out[2] == "1"

    # -- the program --------------------------------------------------------
    def exit_status(self, timeout=5.0):
        deadline = time.time() + timeout
        while not os.path.exists(self.status_file):
            if time.time() > deadline:
                raise AssertionError("program did not end\n" + "\n".join(self.screen()))
            time.sleep(0.03)
        with open(self.status_file) as f:
            return int(f.read().strip())

    def stty(self):
        with open(self.stty_before) as f:
            before = f.read().strip()
        with open(self.stty_after) as f:
            after = f.read().strip()
        return before, after

    def stty_all(self):
        """The settings as `stty -a` shows them, before and after the program."""
        with open(self.stty_before + ".a") as f:
            before = f.read()
        with open(self.stty_after + ".a") as f:
            after = f.read()
        return before, after

    def program_pid(self, timeout=3.0, program=None):
        """The pid of the program (a child of the wrapper shell): the pane's
        own, or the one at `program` (started through a wrapper, or in the
        pane program's place)."""
        wanted = os.path.realpath(program or self.binary)
        deadline = time.time() + timeout
        while time.time() < deadline:
            if os.path.exists(self.pid_file):
                with open(self.pid_file) as f:
                    shell = f.read().strip()
                for pid in _children(shell):
                    try:
                        if os.path.realpath(f"/proc/{pid}/exe") == wanted:
                            return pid
                    except OSError:
                        continue
            time.sleep(0.03)
        raise AssertionError(f"{os.path.basename(wanted)} process not found")

    def past_start_screens(self):
        """From a fresh start to the main menu."""
        self.wait_for("HEATSINK SELECTION PROGRAM")
        self.send(" ")
        self.wait_for("This program will provide:")
        self.send(" ")
        self.wait_for("SELECT DESIRED OPTION", row=24)

    def answer_values(self, prompts, first_row=None):
        """A method form's value prompts: (label, typed value) pairs, each
        typed once its prompt shows (on first_row and the rows after it,
        when given)."""
        for i, (label, value) in enumerate(prompts):
            self.wait_for(f"Enter value for {label} <",
                          row=None if first_row is None else first_row + i)
            self.send(value)
            self.key("Enter")

    def to_method_menu(self):
        """From a fresh start to the method menu, past the equation summary."""
        self.past_start_screens()
        self.main_menu_to_method_menu()

    def main_menu_to_method_menu(self):
        """From the main menu to the method menu, past the equation summary."""
        self.send("1")
        self.wait_for("thermal performance (Y/N)", row=3)
        self.send("n")
        self.wait_for("Solving for the thermal resistance", row=3)
        self.send(" ")
        self.wait_for("Exit to main menu", row=16)

    def form_a(self, values, first_row=None):
        """From the method menu into form A without a file, and Tj, Ta, Pd,
        RΘjc and RΘcs answered with values."""
        self.send("1")
        self.wait_for("Do you have a file that you wish to load first (Y/N)", row=20)
        self.send("n")
        self.answer_values(tuple(zip(("Tj", "Ta", "Pd", "RΘjc", "RΘcs"), values)),
                           first_row=first_row)

    def save_from_result(self, name, prompt="Enter a filename to SAVE"):
        """From a form's change question through the result menu's S: the
        name typed and the save done."""
        self.send("n")
        self.wait_for("SELECT:", row=22)
        self.send("s")
        self.wait_for(prompt, row=23)
        self.send(name)
        self.key("Enter")
        self.wait_gone("Enter a filename to SAVE")

    def leave_from_result_menu(self):
        """From a result menu back through the method and main menus, and out
        with status 0."""
        self.send("x")
        self.wait_for("Exit to main menu", row=16)
        self.send("x")
        self.wait_for("SELECT DESIRED OPTION", row=24)
        self.send("x")
        assert self.exit_status() == 0


def _children(parent):
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if fields[1] == str(parent):
            found.append(int(entry))
    return found


def process_alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
        return state != "Z"
    except OSError:
        return False


class Skip(Exception):
    """Raised by a test that cannot run here; the message says why."""


# ctest counts a script that skipped every test as skipped (SKIP_RETURN_CODE).
SKIPPED_ALL = 77


def main(tests):
    """Runs the test functions given, each with the binary path; exit 1 on failure."""
    binary = sys.argv[1]
    failed = skipped = 0
    for test in tests:
        try:
            test(binary)
            print(f"ok   {test.__name__}")
        except Skip as why:
            skipped += 1
            print(f"skip {test.__name__}: {why}")
        except Exception as error:  # noqa: BLE001 - report every failure and go on
            failed += 1
            print(f"FAIL {test.__name__}: {error}")
    sys.exit(1 if failed else SKIPPED_ALL if skipped == len(tests) else 0)
