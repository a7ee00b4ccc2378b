"""The terminal edition's side of the web tests: runs build/heatsink in a real
terminal (tmux) along the roads the web test takes, and writes what it saw
(screen rows) and the files it saved into a directory, with a JSON summary.
selector's screens come from its screen model, headless (screen_model of
the same build): dumps of text and colours, as the page gives them.

Usage: terminal_edition.py <heatsink binary> <output directory>"""

import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import Pane  # noqa: E402

# The calculations the web test repeats: file name and the five answers of form A.
CALCULATIONS = {
    "MYCALC": ("125", "25", "30", "1.5", ".5"),
    "OTHER": ("100", "40", "10", "2", ".3"),
}

# selector's screens after option 2, by the keys typed to it ("\\r" is Enter):
# the requirement typed (forced air at 2 m/s, the rest kept), a candidate's
# page and a save of it.
TO_LIST = " n\\r\\r\\r3\\r114\\r\\r\\r\\rn"
SELECTOR_ROADS = {
    "title": "",
    "form": " ",
    "list": TO_LIST,
    "candidate": TO_LIST + "1",
    "saved": TO_LIST + "1sSINK1\\r",
}


def model_dump(screen_model, cwd, keys, selector=True):
    args = [screen_model, "--dump"] + (["--selector"] if selector else []) + [keys]
    return subprocess.run(args, cwd=cwd, check=True, capture_output=True, text=True,
                          timeout=30).stdout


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
        p.to_method_menu()
        p.send("1")
        p.wait_for("Do you have a file that you wish to load first (Y/N)", row=20)
        p.send("n")
        p.wait_for("Enter value for", row=8)
        p.key("C-c")
        seen["break_report"] = [r.rstrip() for r in p.wait_for("Hit any key to return to system")]
    screen_model = os.path.join(os.path.dirname(os.path.abspath(binary)), "tests", "screen_model")
    seen["selector"] = {name: model_dump(screen_model, out, keys)
                        for name, keys in SELECTOR_ROADS.items()}
    # The key back starts heatsink afresh: its first screen.
    seen["selector"]["maker"] = model_dump(screen_model, out, "", selector=False)
    with open(os.path.join(out, "seen.json"), "w") as f:
        json.dump(seen, f, indent=1, ensure_ascii=False)


if __name__ == "__main__":
    main()
