"""selector's command line for scripts, run as the built binary: --rate and
--select as a table and as JSON, requirements read from the calculator's
saved files, every refused input with its message and exit status 2, and
--help, --version and the bare command."""

import json
import os
import re
import subprocess
import tempfile
import time

import harness

SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ESTIMATE = "Every figure is an estimate: confirm it with a maker's data or a test."
SINK = ["--width", "100", "--length", "100", "--fin-height", "40"]
RATE_FIELDS = {"rsa": float, "spreading": float, "convection": float, "fin_efficiency": float,
               "h": float, "sink_rise": float, "power": float, "fins": int, "gap": float,
               "volume": float, "mass": float, "correlation": str, "warnings": list,
               "in_range": bool, "width": float, "length": float, "fin_height": float,
               "base": float, "fin_thickness": float, "material": str, "finish": str,
               "emissivity": float}


def run(binary, *args, cwd=None, stdout=subprocess.PIPE):
    started = time.monotonic()
    done = subprocess.run([os.path.abspath(binary), *args], stdin=subprocess.DEVNULL,
                          stdout=stdout, stderr=subprocess.PIPE, timeout=10, cwd=cwd)
    elapsed = time.monotonic() - started
    assert elapsed < 1.0, f"{args} took {elapsed:.2f} s"
    return done


def answer(binary, *args, cwd=None):
    """The JSON object of a run that must succeed."""
    done = run(binary, *args, "--json", cwd=cwd)
    assert done.returncode == 0, (args, done.stderr)
    assert done.stderr == b"", done.stderr
    assert done.stdout.endswith(b"\n") and done.stdout.count(b"\n") == 1, done.stdout
    return json.loads(done.stdout)


def check_rating_fields(obj):
    for field, kind in RATE_FIELDS.items():
        assert field in obj, field
        value = obj[field]
        if kind is float:
            assert isinstance(value, (int, float)) and not isinstance(value, bool), (field, value)
        else:
            assert isinstance(value, kind), (field, value)
    for field in ("radiation", "pressure_drop"):
        assert field in obj, field
        assert obj[field] is None or isinstance(obj[field], (int, float)), (field, obj[field])
    assert obj["in_range"] == (obj["warnings"] == []), obj
    # RΘsa is the spreading plus convection and radiation side by side.
    parallel = obj["convection"] if obj["radiation"] is None else \
        1 / (1 / obj["convection"] + 1 / obj["radiation"])
    assert abs(obj["rsa"] - (obj["spreading"] + parallel)) <= 1e-4 * obj["rsa"], obj


def test_rate_table_names_its_correlation_and_range(binary):
    done = run(binary, "--rate", *SINK, "--fins", "12", "--case-style", "TO-220")
    assert done.returncode == 0 and done.stderr == b"", done
    text = done.stdout.decode()
    lines = text.splitlines()
    assert lines[0] == "Rating of a plate-fin heat sink", lines
    for part in ("100 mm wide, 100 mm long, 5 mm thick", "12, 40 mm high, 1.5 mm thick",
                 "TO-220", "RΘsa", "Correlation", "Bar-Cohen & Rohsenow", "In range"):
        assert part in text, part
    assert lines[-1] == ESTIMATE, lines[-1]
    assert max(len(line) for line in lines) <= 79, text


def test_rate_json_has_every_field_in_the_command_lines_units(binary):
    still = answer(binary, "--rate", *SINK)
    check_rating_fields(still)
    assert (still["width"], still["length"], still["fin_height"]) == (100, 100, 40), still
    assert (still["base"], still["fin_thickness"]) == (5, 1.5), still
    assert (still["material"], still["finish"], still["emissivity"]) == \
        ("6063-T5", "black-anodised", 0.85), still
    assert abs(still["volume"] - 10 * 10 * 4.5) < 1e-6, still["volume"]
    assert still["pressure_drop"] is None and still["radiation"] > 0, still
    assert abs(still["power"] - 10) < 1e-9 and abs(still["sink_rise"] - 10 * still["rsa"]) < 1e-3
    gap = (100 - still["fins"] * 1.5) / (still["fins"] - 1)
    assert abs(still["gap"] - gap) < 1e-3, still

    # --fins best (the default) is the count of lowest RΘsa: its neighbours do worse.
    for fins in (still["fins"] - 1, still["fins"] + 1):
        other = answer(binary, "--rate", *SINK, "--fins", str(fins))
        assert other["fins"] == fins and other["rsa"] >= still["rsa"], (fins, other["rsa"])

    forced = answer(binary, "--rate", *SINK, "--fins=20", "--air-speed=2", "--no-radiation",
                    "--material", "copper", "--finish", "bare", "--ambient", "40",
                    "--source", "10x15")
    check_rating_fields(forced)
    assert forced["radiation"] is None and forced["pressure_drop"] > 0, forced
    assert forced["rsa"] < still["rsa"] and forced["spreading"] > 0, forced
    assert (forced["material"], forced["finish"]) == ("copper", "bare"), forced

    held = answer(binary, "--rate", *SINK, "--sink-rise", "30")
    assert abs(held["sink_rise"] - 30) < 0.05 and abs(held["power"] * held["rsa"] - 30) < 0.05


def test_select_json_ranks_what_meets_the_requirement(binary):
    out = answer(binary, "--select", "--rsa-max", "1.33", "--power", "30", "--rjc", "1.5",
                 "--rcs", "0.5", "--max-width", "150", "--max-height", "60",
                 "--case-style", "TO-220")
    req = out["requirement"]
    assert (req["rsa_max"], req["power"], req["ambient"], req["margin"]) == (1.33, 30, 25, 10)
    assert out["met"] is True and out["limits"] == [], out
    candidates = out["candidates"]
    assert candidates, out
    volumes = [c["volume"] for c in candidates]
    assert volumes == sorted(volumes), volumes
    for c in candidates:
        check_rating_fields(c)
        assert c["meets"] is True and c["rsa"] <= 1.33 / 1.1 + 1e-9, c
        assert c["width"] <= 150 and c["fin_height"] + c["base"] <= 60 + 1e-9, c
        assert abs(c["tj"] - (25 + 30 * (1.5 + 0.5 + c["rsa"]))) < 1e-3, c

    by_mass = answer(binary, "--select", "--rsa-max", "1.33", "--power", "30", "--rank", "mass")
    masses = [c["mass"] for c in by_mass["candidates"]]
    assert by_mass["met"] and masses == sorted(masses), masses
    assert all(c["tj"] is None for c in by_mass["candidates"]), "Tj without RΘjc"


def test_select_that_nothing_meets_lists_the_closest_and_what_stops_them(binary):
    args = ["--select", "--rsa-max", "0.3", "--power", "30", "--max-width", "100",
            "--max-length", "100"]
    out = answer(binary, *args)
    assert out["met"] is False and out["limits"], out
    assert out["candidates"] and not any(c["meets"] for c in out["candidates"]), out
    rsas = [c["rsa"] for c in out["candidates"]]
    assert rsas == sorted(rsas), rsas
    done = run(binary, *args)
    assert done.returncode == 0, done
    text = done.stdout.decode()
    assert "No sink of the grid meets it" in text and "What stops them:" in text, text
    for limit in out["limits"]:
        assert f"  - {limit}\n" in text, limit
    assert text.splitlines()[-1] == ESTIMATE


SAVED = {
    # method line: what the requirement takes from it
    "A": ("1,125,25,30,1.5,.5,1.33,0,0\r\n",
          {"rsa_max": 1.33, "power": 30, "ambient": 25, "tj": 125, "rjc": 1.5, "rcs": 0.5}),
    "B": ("2,0,30,20,0,.4,2.1,76,0\r\n",
          {"rsa_max": 2.1, "power": 20, "ambient": 30, "tj": None, "rjc": None, "rcs": 0.4}),
    "C": ("3,0,40,10,0,0,3.5,0,75\r\n",
          {"rsa_max": 3.5, "power": 10, "ambient": 40, "tj": None, "rjc": None, "rcs": None}),
    "D": ("4,150,50,4,2.5,0,22.5\r\n",
          {"rsa_max": 22.5, "power": 4, "ambient": 50, "tj": 150, "rjc": 2.5, "rcs": None}),
}


def close(a, b):
    return a is None and b is None or a is not None and b is not None and abs(a - b) < 1e-5


def test_saved_calculations_of_each_method_give_the_requirement(binary):
    with tempfile.TemporaryDirectory(prefix="heatsink-selector-") as d:
        for method, (line, wanted) in SAVED.items():
            with open(os.path.join(d, f"{method}.USR"), "w", newline="") as f:
                f.write(line)
            out = answer(binary, "--select", "--from-file", f"{method}.USR", cwd=d)
            req = out["requirement"]
            assert req["method"] == method and req["from_file"] == f"{method}.USR", req
            for key, value in wanted.items():
                assert close(req[key], value), (method, key, req[key], value)
            assert out["candidates"], out
        # Typed values win over the file's.
        typed = answer(binary, "--select", "--from-file", "A.USR", "--power", "20",
                       "--ambient", "30", cwd=d)["requirement"]
        assert (typed["power"], typed["ambient"]) == (20, 30) and close(typed["tj"], 125), typed
        done = run(binary, "--select", "--from-file", "D.USR", cwd=d)
        assert done.returncode == 0, done
        assert done.stdout.decode().startswith("Plate-fin heat sinks for RΘca max 22.5 °C/W")


def test_saved_files_that_cannot_give_a_requirement_are_refused_by_name(binary):
    with tempfile.TemporaryDirectory(prefix="heatsink-selector-") as d:
        files = {"cut.USR": "1,125,25,30\r\n", "odd.USR": "7,1,2,3,4,5,6,7,8\r\n",
                 "hot.USR": "1,125,25,30,1.5,2.5,-.67,0,0\r\n"}
        for name, text in files.items():
            with open(os.path.join(d, name), "w", newline="") as f:
                f.write(text)
        for name, message in (
                ("none.USR", "cannot read none.USR: File not found"),
                ("cut.USR", "cannot read cut.USR: Input past end of file"),
                ("odd.USR", "cannot read odd.USR: Illegal function call"),
                (".", "cannot read .: Path/File access error"),
                ("hot.USR", "hot.USR: RΘsa max -0.67 °C/W: no heat sink can do it")):
            done = run(binary, "--select", "--from-file", name, cwd=d)
            assert done.returncode == 2, (name, done)
            assert done.stderr.decode() == f"selector: {message}\n", done.stderr
            assert done.stdout == b"", done.stdout


RATE = ["--rate", "--width", "40", "--length", "50", "--fin-height", "20"]
SELECT = ["--select", "--rsa-max", "2", "--power", "10"]
REFUSED = [
    (["--rate", "--width", "-40", "--length", "50", "--fin-height", "20"],
     "--width must be above 0 mm, not -40"),
    (RATE + ["--base", "0"], "--base must be above 0 mm, not 0"),
    (RATE + ["--fins", "30"],
     "the fins do not fit the width: 30 fins of 1.5 mm need more than 40 mm"),
    (RATE + ["--fins", "1"], "--fins: a sink has at least 2 fins, not 1"),
    (RATE + ["--fins", "many"], "--fins: \"many\" is neither a whole number of fins nor \"best\""),
    (RATE + ["--speed", "2"], "unknown option \"--speed\""),
    (RATE + ["--material", "brass"],
     "--material: no material \"brass\" (6063-T5, 6061-T6, copper)"),
    (RATE + ["--finish", "red"],
     "--finish: no finish \"red\" (black-anodised, clear-anodised, bare)"),
    (RATE + ["--case-style", "TO-92"],
     "--case-style: no case style \"TO-92\" (TO-3, TO-66, TO-218, TO-220, DO-4, DO-5)"),
    (RATE + ["--power", "12W"], "--power: \"12W\" is not a number"),
    (RATE + ["--power", "NaN"], "--power: \"NaN\" is not a number"),
    (RATE + ["--ambient", "-inf"], "--ambient: \"-inf\" is not a number"),
    (RATE + ["--power", "5", "--sink-rise", "30"], "--power and --sink-rise: give one of them"),
    (RATE + ["--air", "still", "--air-speed", "1"],
     "--air-speed and --air still: give one of them"),
    (RATE + ["--orientation", "horizontal"], None),  # the model's own reason
    (["--rate", "--width", "40"], "--rate needs --length, --fin-height (mm)"),
    (SELECT + ["--rsa-max", "0"], "--rsa-max 0 °C/W: no heat sink can do it"),
    (SELECT + ["--margin", "x"], "--margin: \"x\" is not a number"),
    (SELECT + ["--max-width", "10"], "no sink of the grid fits: the smallest is 25 x 25 mm"),
    (SELECT + ["--fins", "4"], "--fins is for --rate, not --select"),
]


def test_bad_input_is_refused_with_its_reason_and_status_2(binary):
    for args, message in REFUSED:
        done = run(binary, *args)
        assert done.returncode == 2, (args, done)
        assert done.stdout == b"", (args, done.stdout)
        err = done.stderr.decode()
        if message is None:
            assert err.startswith("selector: no published correlation covers"), (args, err)
        else:
            assert err == f"selector: {message}\n", (args, err)


def project_version():
    with open(os.path.join(SOURCE_DIR, "CMakeLists.txt")) as f:
        return re.search(r"project\(heatsink VERSION ([0-9.]+)", f.read()).group(1)


def test_help_version_and_the_bare_command(binary):
    # Without arguments it is the full screen, which needs a terminal.
    bare = run(binary)
    assert bare.returncode == 2 and bare.stdout == b"", bare
    assert bare.stderr.decode() == ("selector: standard input is not a terminal, and the screen "
                                    "needs one; --help lists the commands for scripts\n"), \
        bare.stderr

    version = run(binary, "--version")
    assert version.returncode == 0 and version.stderr == b"", version
    assert version.stdout.decode().splitlines()[0] == f"selector {project_version()}", \
        version.stdout

    help_ = run(binary, "--help")
    assert help_.returncode == 0 and help_.stderr == b"", help_
    text = help_.stdout.decode()
    assert text.startswith("Usage: selector\n  or:  selector --rate"), text
    for option in ("--rate", "--select", "--json", "--width", "--length", "--fin-height", "--base",
                   "--fins", "--fin-thickness", "--material", "--finish", "--emissivity",
                   "--no-radiation", "--ambient", "--power", "--sink-rise", "--air",
                   "--orientation", "--air-speed", "--source", "--case-style", "--rsa-max",
                   "--margin", "--max-width", "--max-length", "--max-height", "--rank",
                   "--from-file", "--rjc", "--rcs", "estimate", "See man selector."):
        assert option in text, option
    assert max(len(line) for line in text.splitlines()) <= 79, text

    with open("/dev/full", "wb") as full:
        done = run(binary, "--help", stdout=full)
    assert done.returncode == 1, done
    assert b"selector: cannot write the usage text: No space left on device" in done.stderr


if __name__ == "__main__":
    harness.main([test_rate_table_names_its_correlation_and_range,
                  test_rate_json_has_every_field_in_the_command_lines_units,
                  test_select_json_ranks_what_meets_the_requirement,
                  test_select_that_nothing_meets_lists_the_closest_and_what_stops_them,
                  test_saved_calculations_of_each_method_give_the_requirement,
                  test_saved_files_that_cannot_give_a_requirement_are_refused_by_name,
                  test_bad_input_is_refused_with_its_reason_and_status_2,
                  test_help_version_and_the_bare_command])
