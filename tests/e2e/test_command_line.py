"""--help and --version (-h, -V) as the only argument: the text on standard
output, exit status 0, and the terminal left exactly as it was; any other
command line starts the program as before."""

import os
import re
import shlex
import subprocess

import harness
from harness import Pane

SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def project_version():
    with open(os.path.join(SOURCE_DIR, "CMakeLists.txt")) as f:
        return re.search(r"project\(heatsink VERSION ([0-9.]+)", f.read()).group(1)


def answer(binary, argument, stdout=subprocess.PIPE):
    return subprocess.run([binary, argument], stdin=subprocess.DEVNULL, stdout=stdout,
                          stderr=subprocess.PIPE, timeout=5)


def test_version_line_from_project_version(binary):
    done = answer(binary, "--version")
    assert done.returncode == 0, done
    assert done.stdout.decode().splitlines()[0] == f"heatsink {project_version()}", done.stdout
    assert done.stderr == b"", done.stderr


def test_help_text_without_a_terminal(binary):
    done = answer(binary, "--help")
    assert done.returncode == 0, done
    assert done.stderr == b"", done.stderr
    text = done.stdout.decode()
    assert text.startswith("Usage: heatsink [OPTION]...\n"), text
    for part in ("engineering aid", "Keys:", "NAME.USR", "./selector", "Exit status: 0 after X",
                 "TERM", "See man heatsink."):
        assert part in text, part
    assert "\x1b" not in text, "escape sequence in the usage text"
    assert max(len(line) for line in text.splitlines()) <= 79
    assert len(text.splitlines()) <= 23, "the text must fit on a 25-row terminal"


def test_text_that_cannot_be_written_is_a_failure(binary):
    with open("/dev/full", "wb") as full:
        done = answer(binary, "--help", stdout=full)
    assert done.returncode == 1, done
    assert b"heatsink: cannot write the usage text: No space left on device" in done.stderr


def test_text_into_a_closed_pipe_is_a_failure(binary):
    # `heatsink --version | head -c0`: the reader has gone before the write.
    for argument, text in (("--version", b"version"), ("--help", b"usage")):
        read_end, write_end = os.pipe()
        os.close(read_end)
        try:
            done = answer(binary, argument, stdout=write_end)
        finally:
            os.close(write_end)
        assert done.returncode == 1, done
        assert b"heatsink: cannot write the " + text + b" text: Broken pipe" in done.stderr, done


def test_in_a_terminal_modes_stay_as_they_were(binary):
    for argument, first_line, last_line in (
            ("--help", "Usage: heatsink [OPTION]...", "See man heatsink."),
            ("-h", "Usage: heatsink [OPTION]...", "See man heatsink."),
            ("--version", f"heatsink {project_version()}", "There is NO WARRANTY"),
            ("-V", f"heatsink {project_version()}", "There is NO WARRANTY")):
        p = Pane("/bin/sh")
        before, after = (os.path.join(p.workdir, name) for name in ("all.before", "all.after"))
        p.args = ["-c", f"stty -a > {before}; {shlex.quote(os.path.abspath(binary))} {argument};"
                        f" status=$?; stty -a > {after}; exit $status"]
        with p:
            assert p.exit_status() == 0
            rows = p.wait_for(last_line)
            assert rows[0] == first_line, rows
            with open(before) as b, open(after) as a:
                assert b.read() == a.read(), "stty -a changed"
            assert p.stty()[0] == p.stty()[1], "stty -g changed"


def test_other_arguments_start_the_program(binary):
    for args in (["--help", "--version"], ["--helps"], ["-H"], ["-v"], ["--version", "x"]):
        with Pane(binary, args=args) as p:
            p.wait_for("HEATSINK SELECTION PROGRAM", row=3)


if __name__ == "__main__":
    harness.main([test_version_line_from_project_version, test_help_text_without_a_terminal,
                  test_text_that_cannot_be_written_is_a_failure,
                  test_text_into_a_closed_pipe_is_a_failure,
                  test_in_a_terminal_modes_stay_as_they_were,
                  test_other_arguments_start_the_program])
