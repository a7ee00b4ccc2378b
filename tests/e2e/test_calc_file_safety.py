"""Saves a user can trust, in a real terminal: a file-size limit is reported
and the program goes on; a write-protected file is refused and a symbolic
link stays a link; saves killed with SIGKILL at random moments never
leave a partial saved file or any other file; a name with an accent is a
UTF-8 name on disk and loads back, as does such a file made by another tool."""

import errno
import os
import pty
import random
import select
import shlex
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import fcntl
import termios

import harness
from harness import Pane

LINE_A = b"1,125,25,30,1.5,.5,1.33,0,0\r\n"
# From a fresh start to the method-A result menu with the example values.
TO_RESULT_MENU_A = "  1n 1n125\r25\r30\r1.5\r.5\rn"


def test_file_size_limit_is_reported_and_the_program_goes_on(binary):
    work = tempfile.mkdtemp(prefix="heatsink-fsize-")
    try:
        with open(os.path.join(work, "OLD.USR"), "wb") as f:
            f.write(b"2,0,40,5,0,.3,-2.3,30,0\r\n")
        wrapper = os.path.join(work, "limited")
        with open(wrapper, "w") as f:
            f.write(f"#!/bin/sh\nulimit -f 0\nexec {shlex.quote(os.path.abspath(binary))}\n")
        os.chmod(wrapper, 0o755)
        with Pane(wrapper, cwd=work) as p:
            p.wait_for("HEATSINK SELECTION PROGRAM")
            p.send(TO_RESULT_MENU_A)
            p.wait_for("SELECT:", row=22)
            for name in ("NEW", "OLD"):
                p.send("s" + name)
                p.key("Enter")
                rows = p.wait_for("FILE NOT SAVED: Disk full", row=24)
                assert rows[19].strip().startswith("[S] Save value"), rows[19]
                assert "1.33" in rows[14], rows[14]
            # The program still answers keys, and ends as it should.
            p.send("r")
            p.wait_for("Enter value for Tj < 125 >?", row=8)
            p.send("\r\r\r\r\rn")
            p.wait_for("SELECT:", row=22)
            p.leave_from_result_menu()
            before, after = p.stty()
            assert before == after, (before, after)
        with open(os.path.join(work, "OLD.USR"), "rb") as f:
            assert f.read() == b"2,0,40,5,0,.3,-2.3,30,0\r\n"
        assert sorted(os.listdir(work)) == ["OLD.USR", "limited"], os.listdir(work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def test_protected_file_is_refused_and_a_link_stays_a_link(binary):
    work = tempfile.mkdtemp(prefix="heatsink-protect-")
    try:
        keep = os.path.join(work, "KEEP.USR")
        with open(keep, "wb") as f:
            f.write(b"old\r\n")
        os.chmod(keep, 0o444)
        os.mkdir(os.path.join(work, "real"))
        os.symlink("real/REAL.USR", os.path.join(work, "LNK.USR"))
        with Pane(binary, cwd=work) as p:
            p.wait_for("HEATSINK SELECTION PROGRAM")
            p.send(TO_RESULT_MENU_A)
            p.wait_for("SELECT:", row=22)
            p.send("sKEEP")
            p.key("Enter")
            p.wait_for("FILE NOT SAVED: Permission denied", row=24)
            p.send("sLNK")
            p.key("Enter")
            p.wait_gone("FILE NOT SAVED")
            p.leave_from_result_menu()
        with open(keep, "rb") as f:
            assert f.read() == b"old\r\n"
        assert os.stat(keep).st_mode & 0o7777 == 0o444
        assert os.readlink(os.path.join(work, "LNK.USR")) == "real/REAL.USR"
        with open(os.path.join(work, "real", "REAL.USR"), "rb") as f:
            assert f.read() == LINE_A
        assert sorted(os.listdir(work)) == ["KEEP.USR", "LNK.USR", "real"], os.listdir(work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def test_planted_link_is_refused_and_an_acl_is_kept(binary):
    """Root saves in a sticky directory where nobody planted EVIL.USR, a link
    to root's file, under fs.protected_symlinks=1; and over a file with an ACL."""
    if os.geteuid() != 0:
        raise harness.Skip("needs root to give a link to another user")
    if shutil.which("setfacl") is None:
        raise harness.Skip("no setfacl (tools/ensure-tools.sh installs acl)")
    knob = "/proc/sys/fs/protected_symlinks"
    try:
        with open(knob) as f:
            was = f.read().strip()
        with open(knob, "w") as f:
            f.write("1")
    except OSError as error:
        raise harness.Skip(f"cannot set {knob}: {error}")
    work = tempfile.mkdtemp(prefix="heatsink-planted-")
    victim = os.path.join(tempfile.gettempdir(), os.path.basename(work) + ".victim")
    try:
        os.chmod(work, 0o1777)
        with open(victim, "wb") as f:
            f.write(b"old\r\n")
        os.symlink(victim, os.path.join(work, "EVIL.USR"))
        os.lchown(os.path.join(work, "EVIL.USR"), 65534, 65534)
        guarded = os.path.join(work, "ACL.USR")
        with open(guarded, "wb") as f:
            f.write(b"old\r\n")
        subprocess.run(["setfacl", "-m", "u:1234:rw,g::r", guarded], check=True)
        acl_before = subprocess.run(["getfacl", "-cp", guarded], capture_output=True,
                                    text=True, check=True).stdout
        with Pane(binary, cwd=work) as p:
            p.wait_for("HEATSINK SELECTION PROGRAM")
            p.send(TO_RESULT_MENU_A)
            p.wait_for("SELECT:", row=22)
            p.send("sEVIL")
            p.key("Enter")
            p.wait_for("FILE NOT SAVED: Permission denied", row=24)
            p.send("sACL")
            p.key("Enter")
            p.wait_gone("FILE NOT SAVED")
            p.leave_from_result_menu()
        with open(victim, "rb") as f:
            assert f.read() == b"old\r\n"
        with open(guarded, "rb") as f:
            assert f.read() == LINE_A
        acl_after = subprocess.run(["getfacl", "-cp", guarded], capture_output=True,
                                   text=True, check=True).stdout
        assert acl_after == acl_before, (acl_before, acl_after)
        assert "user:1234:rw-" in acl_after, acl_after
    finally:
        with open(knob, "w") as f:
            f.write(was)
        shutil.rmtree(work, ignore_errors=True)
        if os.path.exists(victim):
            os.unlink(victim)


def _start_in_pty(binary, cwd):
    """The program on a pseudo-terminal of 80x25 of its own (much faster to
    start a hundred times than a tmux server)."""
    pid, master = pty.fork()
    if pid == 0:
        try:
            fcntl.ioctl(1, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
            os.chdir(cwd)
            os.execve(binary, [binary], {"TERM": "xterm", "PATH": "/usr/bin:/bin"})
        finally:
            os._exit(127)
    return pid, master


def _read_until(master, marker, timeout=5.0):
    seen = b""
    deadline = time.time() + timeout
    while marker not in seen:
        left = deadline - time.time()
        if left <= 0:
            raise AssertionError(f"timed out waiting for {marker!r}")
        ready, _, _ = select.select([master], [], [], left)
        if ready:
            try:
                seen += os.read(master, 65536)
            except OSError as error:
                if error.errno == errno.EIO:
                    raise AssertionError("the program ended early")
                raise
    return seen


def _wait_terminal_closed(master, timeout=3.0):
    """Until no process holds the terminal: the killed program and any
    process it started are gone."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            try:
                if not os.read(master, 65536):
                    return
            except OSError:
                return
    raise AssertionError("the terminal is still held after the kill")


def test_saves_killed_at_random_moments_leave_only_whole_files(binary):
    binary = os.path.abspath(binary)
    work = tempfile.mkdtemp(prefix="heatsink-kill-")
    names = ["K0", "K1", "K2"]
    rng = random.Random(1234)
    saves = 0
    try:
        for _ in range(100):
            pid, master = _start_in_pty(binary, work)
            try:
                os.write(master, TO_RESULT_MENU_A.encode())
                _read_until(master, b"SELECT:")
                # A run of saves, some over files earlier runs left.
                script = "".join(f"s{rng.choice(names)}\r" for _ in range(6))
                os.write(master, script.encode())
                saves += 6
                time.sleep(rng.uniform(0, 0.02))
                os.kill(pid, signal.SIGKILL)
                os.waitpid(pid, 0)
                _wait_terminal_closed(master)
            finally:
                os.close(master)
            found = os.listdir(work)
            assert set(found) <= {n + ".USR" for n in names}, found
            for name in found:
                with open(os.path.join(work, name), "rb") as f:
                    assert f.read() == LINE_A, name
        print(f"     {saves} saves typed, killed 100 times; left: {sorted(os.listdir(work))}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def _kill_storm(binary, work, rounds, whole_group):
    """Saves killed with SIGKILL at random moments, the program alone or its
    whole process group (a save's helper too, as `kill -9 %1` does). How
    many kills left a temporary file (each run's saves clear the last's)."""
    rng = random.Random(4321)
    leaving = 0
    for _ in range(rounds):
        pid, master = _start_in_pty(binary, work)
        try:
            os.write(master, TO_RESULT_MENU_A.encode())
            _read_until(master, b"SELECT:")
            os.write(master, "".join(f"sK{rng.randrange(3)}\r" for _ in range(10)).encode())
            time.sleep(rng.uniform(0, 0.03))
            os.kill(-pid if whole_group else pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            _wait_terminal_closed(master)
        finally:
            os.close(master)
        leaving += bool(_temporaries(work))
    return leaving


def _save_once(binary, work):
    pid, master = _start_in_pty(binary, work)
    try:
        os.write(master, (TO_RESULT_MENU_A + "sK0\rxxx").encode())
        _wait_terminal_closed(master, timeout=5.0)
    finally:
        os.close(master)
    _, status = os.waitpid(pid, 0)
    assert os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0, status


def _temporaries(work):
    return [n for n in os.listdir(work) if n.startswith(".heatsink-")]


def _storm_then_save(binary, work, whole_group):
    leaving = _kill_storm(binary, work, 40, whole_group)
    _save_once(binary, work)
    assert _temporaries(work) == [], _temporaries(work)
    for name in os.listdir(work):
        with open(os.path.join(work, name), "rb") as f:
            assert f.read() == LINE_A, name
    print(f"     {leaving} of 40 kills left a temporary file; none is left after the next save")


def test_whole_group_killed_leaves_nothing_after_the_next_save(binary):
    work = tempfile.mkdtemp(prefix="heatsink-group-")
    try:
        _storm_then_save(os.path.abspath(binary), work, whole_group=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def test_killed_saves_without_unnamed_temporaries_leave_nothing_after_the_next_save(binary):
    """On a FUSE file system (bindfs), which has no O_TMPFILE: every
    temporary file has a name from the start."""
    if os.geteuid() != 0:
        raise harness.Skip("needs root to mount a FUSE file system")
    if shutil.which("bindfs") is None or not os.path.exists("/dev/fuse"):
        raise harness.Skip("no bindfs or no /dev/fuse (tools/ensure-tools.sh installs bindfs)")
    base = tempfile.mkdtemp(prefix="heatsink-fuse-")
    under, work = os.path.join(base, "under"), os.path.join(base, "mnt")
    os.mkdir(under)
    os.mkdir(work)
    mounted = False
    try:
        done = subprocess.run(["bindfs", under, work], capture_output=True, text=True)
        if done.returncode != 0:
            raise harness.Skip(f"bindfs cannot mount here: {done.stderr.strip()}")
        mounted = True
        _storm_then_save(os.path.abspath(binary), work, whole_group=False)
    finally:
        if mounted:
            subprocess.run(["fusermount3", "-u", "-z", work], capture_output=True)
        shutil.rmtree(base, ignore_errors=True)


def test_accented_name_is_utf8_on_disk_and_loads_back(binary):
    work = tempfile.mkdtemp(prefix="heatsink-utf8-")
    try:
        with Pane(binary, cwd=work) as p:
            p.wait_for("HEATSINK SELECTION PROGRAM")
            p.send(TO_RESULT_MENU_A)
            p.wait_for("SELECT:", row=22)
            p.send("scafé")
            p.wait_for("Enter a filename to SAVE (8 letters max. -ex.,'FORMULA1')? café", row=23)
            p.key("Enter")
            p.wait_gone("Enter a filename to SAVE")
            p.leave_from_result_menu()
        raw = os.listdir(work.encode())
        assert raw == ["café.USR".encode("utf-8")], raw
        with open(os.path.join(work, "café.USR"), "rb") as f:
            assert f.read() == LINE_A

        # Loaded back by the same name; then a file another tool wrote.
        with open(os.path.join(work.encode(), "naïve.USR".encode("utf-8")), "wb") as f:
            f.write(b"2,0,40,5,0,.3,-2.3,30,0\r\n")
        for name, method, first_row in (("café", "1", "Enter value for Tj < 125 >?"),
                                        ("naïve", "2", "Enter value for Tc < 30 >?")):
            with Pane(binary, cwd=work) as p:
                p.to_method_menu()
                p.send(method)
                p.wait_for("Do you have a file that you wish to load first (Y/N)", row=20)
                p.send("y" + name)
                p.wait_for("? " + name, row=21)
                p.key("Enter")
                p.wait_for(first_row, row=8)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    harness.main([test_file_size_limit_is_reported_and_the_program_goes_on,
                  test_protected_file_is_refused_and_a_link_stays_a_link,
                  test_planted_link_is_refused_and_an_acl_is_kept,
                  test_saves_killed_at_random_moments_leave_only_whole_files,
                  test_whole_group_killed_leaves_nothing_after_the_next_save,
                  test_killed_saves_without_unnamed_temporaries_leave_nothing_after_the_next_save,
                  test_accented_name_is_utf8_on_disk_and_loads_back])
