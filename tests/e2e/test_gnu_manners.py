"""Both programs' command lines in GNU's forms, as the built binaries give
them: --help (and -h) a usage line, a description, options two spaces in
with their descriptions in one column and where to report bugs, in the form
help2man reads; --version (and -V) the version, copyright and licence; and
every message names the program once."""

import os
import re
import shutil
import subprocess

import harness

SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
NOTICE = ["Copyright (C) 2026 The heatsink developers.",
          "License MIT: <https://opensource.org/licenses/MIT>.",
          "This is free software: you are free to change and redistribute it.",
          "There is NO WARRANTY, to the extent permitted by law."]
# An option line: two spaces, the option (with its short form and value),
# two spaces or more, its description.
OPTION_LINE = re.compile(r"^  (-\w, )?--[a-z-]+( [A-Za-z/|.]+)?( {2,})\S")


def project_version():
    with open(os.path.join(SOURCE_DIR, "CMakeLists.txt")) as f:
        return re.search(r"project\(heatsink VERSION ([0-9.]+)", f.read()).group(1)


def programs(binary):
    """heatsink and the selector built beside it."""
    heatsink = os.path.abspath(binary)
    return [("heatsink", heatsink), ("selector", os.path.join(os.path.dirname(heatsink),
                                                              "selector"))]


def run(path, *args):
    return subprocess.run([path, *args], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=10)


def answered(path, argument):
    done = run(path, argument)
    assert done.returncode == 0, (argument, done)
    assert done.stderr == b"", (argument, done.stderr)
    return done.stdout.decode()


def option_lines(text):
    return [line for line in text.splitlines() if line.startswith("  -")]


def test_help_in_gnu_form(binary):
    for name, path in programs(binary):
        text = answered(path, "--help")
        assert answered(path, "-h") == text, f"{name} -h differs from --help"
        lines = text.splitlines()
        assert lines[0] == f"Usage: {name}" or lines[0].startswith(f"Usage: {name} "), lines[0]
        usage_end = 1
        while lines[usage_end].startswith(f"  or:  {name} "):
            usage_end += 1
        description = lines[usage_end]
        assert description and not description.startswith(" "), \
            f"{name}: no one-line description after the usage: {description!r}"
        assert max(len(line) for line in lines) <= 79, name
        # Plain ASCII reads the same in every locale, and help2man (which
        # runs the program in the C locale) takes it as it is.
        assert text.isascii(), [line for line in lines if not line.isascii()]

        options = option_lines(text)
        for line, description in (("  -h, --help", "display this help and exit"),
                                  ("  -V, --version", "output version information and exit")):
            matching = [o for o in options if o.startswith(line + " ")]
            assert len(matching) == 1 and matching[0].split(None, 2)[2] == description, \
                (name, line, matching)
        # Every option's description starts in one column, and lines that
        # carry one on start there too.
        columns = set()
        for line in options:
            match = OPTION_LINE.match(line)
            assert match, f"{name}: not an option line GNU-style: {line!r}"
            columns.add(match.end() - 1)
        assert len(columns) == 1, f"{name}: descriptions in columns {sorted(columns)}"
        column = columns.pop()
        in_option = False
        for line in lines:
            if line.startswith("  -"):
                in_option = True
            elif in_option and line.startswith("   "):
                assert len(line) - len(line.lstrip()) == column, f"{name}: continued {line!r}"
            else:
                in_option = False
        reports = [line for line in lines if line.startswith("Report bugs to: ")]
        assert len(reports) == 1 and re.fullmatch(r"Report bugs to: <[^@ ]+@[^@ ]+>", reports[0]), \
            (name, reports)


def test_version_in_gnu_form(binary):
    version = project_version()
    for name, path in programs(binary):
        for argument in ("--version", "-V"):
            assert answered(path, argument).splitlines() == [f"{name} {version}"] + NOTICE, \
                (name, argument)


def test_help2man_reads_every_option(binary):
    help2man = shutil.which("help2man")
    if help2man is None:
        raise harness.Skip("help2man is not installed (tools/ensure-tools.sh installs it)")
    version = project_version()
    for name, path in programs(binary):
        page = subprocess.run([help2man, "--no-info", path], stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=20, check=True).stdout.decode()
        assert re.search(rf'^\.TH {name.upper()} "1" "[^"]*" "{name} {version}"', page, re.M), \
            page[:300]
        # Each option of the usage text is an item of the OPTIONS section.
        items = re.findall(r"^\.TP\n(.*)$", page, re.M)
        named = {m for item in items for m in re.findall(r"\\fB((?:\\-)+(?:\\-|[A-Za-z])+)", item)}
        named = {m.replace("\\-", "-") for m in named}
        for line in option_lines(answered(path, "--help")):
            for option in re.findall(r"(?<![\w-])--?[A-Za-z][a-z-]*", line.split("  ")[1]):
                assert option in named, f"{name}: help2man has no item for {option}: {named}"
        for section in ("REPORTING BUGS", "COPYRIGHT"):
            assert re.search(rf'^\.SH "?{section}"?$', page, re.M), f"{name}: no {section}"
        assert "Copyright \\(co 2026 The heatsink developers." in page, name


def test_messages_name_the_program_once(binary):
    # Without a terminal the screen cannot start: status 2, one line that
    # names the program once.
    for name, path, args in (("heatsink", programs(binary)[0][1], ()),
                             ("heatsink", programs(binary)[0][1], ("--rate",)),
                             ("selector", programs(binary)[1][1], ()),
                             ("selector", programs(binary)[1][1], ("--json",)),
                             ("selector", programs(binary)[1][1], ("-x",))):
        done = run(path, *args)
        message = done.stderr.decode()
        assert done.returncode == 2 and done.stdout == b"", (name, args, done)
        assert message.startswith(f"{name}: ") and message.count("\n") == 1, (name, args, message)
        assert message.count(name) == 1, f"{name} {args}: the name more than once: {message!r}"


if __name__ == "__main__":
    harness.main([test_help_in_gnu_form, test_version_in_gnu_form,
                  test_help2man_reads_every_option, test_messages_name_the_program_once])
