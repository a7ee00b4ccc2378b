"""A failed load in a real terminal says why, on row 24 of the screen where
it ends, and loses nothing: a missing file from the load-first prompt, a
damaged file from the A-C result menu (which comes back with the values
still shown), and damaged files for method D."""

import os
import shutil
import tempfile

import harness
from harness import Pane


def _in_dir_with(files):
    work = tempfile.mkdtemp(prefix="heatsink-notice-")
    for name, data in files.items():
        with open(os.path.join(work, name), "wb") as f:
            f.write(data)
    return work


def _load_first(p, method, name):
    p.send(method)
    p.wait_for("Do you have a file that you wish to load first (Y/N)", row=20)
    p.send("y" + name)
    p.wait_for("? " + name, row=21)
    p.key("Enter")


def test_missing_file_from_the_load_first_prompt(binary):
    work = _in_dir_with({})
    try:
        with Pane(binary, cwd=work) as p:
            p.to_method_menu()
            _load_first(p, "1", "NOFILE")
            rows = p.wait_for("FILE NOT LOADED: File not found", row=24)
            assert rows[15].strip() == "[ X ] Exit to main menu", rows[15]
            # It stays until the next choice, which works as always.
            p.send("2")
            p.wait_for("Do you have a file that you wish to load first (Y/N)", row=20)
            p.wait_gone("FILE NOT LOADED")
            p.send("n")
            p.wait_for("Enter value for Tc <", row=8)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def test_missing_directory_is_a_missing_path_as_for_a_save(binary):
    work = _in_dir_with({})
    try:
        with Pane(binary, cwd=work) as p:
            p.to_method_menu()
            _load_first(p, "1", "nodir/x")
            p.wait_for("FILE NOT LOADED: Path not found", row=24)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def test_damaged_file_from_the_a_to_c_result_menu_keeps_the_calculation(binary):
    work = _in_dir_with({"BAD.USR": b"1,125,25,3\r\n"})
    try:
        with Pane(binary, cwd=work) as p:
            p.to_method_menu()
            p.send("1n")
            for label, value in (("Tj", "125"), ("Ta", "25"), ("Pd", "30"), ("RΘjc", "1.5"),
                                 ("RΘcs", ".5")):
                p.wait_for(f"Enter value for {label} <")
                p.send(value)
                p.key("Enter")
            p.wait_for("Would you like to change any values? (Y/N)", row=20)
            p.send("n")
            shown = p.wait_for("SELECT:", row=22)
            p.send("lBAD")
            p.key("Enter")
            rows = p.wait_for("FILE NOT LOADED: Input past end of file", row=24)
            assert rows[:19] == shown[:19], "\n".join(rows)
            assert rows[14].rstrip() == "The maximum RΘsa value calculated is--> 1.33 °C/W"
            assert rows[19].strip().startswith("[S] Save value"), rows[19]
            assert rows[21].strip() == "SELECT:", rows[21]
            # The values are still there for the next pass.
            p.send("r")
            p.wait_for("Enter value for Tj < 125 >?", row=8)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def test_damaged_files_for_method_d(binary):
    work = _in_dir_with({"JUNK.USR": b"4,150,fifty,4,2.5,0,22.5\r\n",
                         "EMPTY.USR": b""})
    try:
        with Pane(binary, cwd=work) as p:
            p.to_method_menu()
            _load_first(p, "4", "EMPTY")
            p.wait_for("FILE NOT LOADED: Input past end of file", row=24)
            p.wait_for("Exit to main menu", row=16)
            p.send("4")
            p.wait_for("Do you have a file that you wish to load first (Y/N)", row=20)
            p.send("n")
            for label, value in (("Tj", "150"), ("Ta", "50"), ("Pd", "4"), ("RΘjc", "2.5")):
                p.wait_for(f"Enter value for {label} <")
                p.send(value)
                p.key("Enter")
            p.wait_for("Would you like to change any values (Y/N)")
            p.send("n")
            p.wait_for("SELECT:", row=22)
            p.send("lJUNK")
            p.key("Enter")
            rows = p.wait_for("FILE NOT LOADED: Illegal function call", row=24)
            assert rows[12].rstrip() == "The maximum RΘca value calculated is--> 22.5 °C/W", rows[12]
            assert rows[22].rstrip() == "Enter filename to load (8 letters max. -ex.,'FORMULA')? JUNK"
            assert rows[21].strip() == "SELECT:", rows[21]
            p.send("r")
            p.wait_for("Enter value for Tj < 150 >?", row=8)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    harness.main([test_missing_file_from_the_load_first_prompt,
                  test_missing_directory_is_a_missing_path_as_for_a_save,
                  test_damaged_file_from_the_a_to_c_result_menu_keeps_the_calculation,
                  test_damaged_files_for_method_d])
