"""The terminal edition's side of the web tests: runs build/heatsink in a real
terminal (tmux) along the roads the web test takes, and writes what it saw
(screen rows) and the files it saved into a directory, with a JSON summary.

Usage: terminal_edition.py <heatsink binary> <output directory>"""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import Pane  # noqa: E402

# The calculations the web test repeats: file name and the five answers of form A.
CALCULATIONS = {
    "MYCALC": ("125", "25", "30", "1.5", ".5"),
    "OTHER": ("100", "40", "10", "2", ".3"),
}


def calculate_and_save(p, name, values):
    p.to_method_menu()
    p.send("1")
    p.wait_for("Do you have a file that you wish to load first (Y/N)", row=20)
    p.send("n")
    for row, value in zip(range(8, 13), values):
        p.wait_for("Enter value for", row=row)
        p.send(value)
        p.key("Enter")
    rows = p.wait_for("Would you like to change any values? (Y/N)", row=20)
    p.send("n")
    p.wait_for("SELECT:", row=22)
    p.send("s")
    p.wait_for("Enter a filename to SAVE", row=23)
    p.send(name)
    p.key("Enter")
    p.wait_gone("Enter a filename to SAVE")
    p.wait_for("SELECT:", row=22)
    return [r.rstrip() for r in rows]


def main():
    binary, out = sys.argv[1], os.path.abspath(sys.argv[2])
    os.makedirs(out, exist_ok=True)
    seen = {}
    for name, values in CALCULATIONS.items():
        with Pane(binary, cwd=out) as p:
            seen["form_" + name] = calculate_and_save(p, name, values)
    with Pane(binary, cwd=out) as p:
        p.past_start_screens()
        p.send("2")
        seen["option_2"] = [r.rstrip() for r in p.wait_for("PLEASE REDO")]
    with Pane(binary, cwd=out) as p:
        p.to_method_menu()
        p.send("1")
        p.wait_for("Do you have a file that you wish to load first (Y/N)", row=20)
        p.send("n")
        p.wait_for("Enter value for", row=8)
        p.key("C-c")
        seen["break_report"] = [r.rstrip() for r in p.wait_for("Hit any key to return to system")]
    with open(os.path.join(out, "seen.json"), "w") as f:
        json.dump(seen, f, indent=1, ensure_ascii=False)


if __name__ == "__main__":
    main()
