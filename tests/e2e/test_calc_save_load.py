"""Saving a calculation in a real terminal, the file it leaves on disk, and
loading it back in a second run of the program."""

import os
import shutil
import tempfile

import harness
from harness import Pane


def test_save_then_load_in_a_new_run(binary):
    work = tempfile.mkdtemp(prefix="heatsink-save-")
    try:
        with Pane(binary, cwd=work) as p:
            p.to_method_menu()
            p.form_a(("125", "25", "30", "1.5", ".5"), first_row=8)
            p.wait_for("Would you like to change any values? (Y/N)", row=20)
            p.save_from_result("MYCALC",
                               prompt="Enter a filename to SAVE (8 letters max. -ex.,'FORMULA1')?")
            rows = p.wait_for("SELECT:", row=22)
            assert rows[22].strip() == "" and rows[23].strip() == "", rows
            p.leave_from_result_menu()
        with open(os.path.join(work, "MYCALC.USR"), "rb") as f:
            assert f.read() == b"1,125,25,30,1.5,.5,1.33,0,0\r\n"
        assert sorted(os.listdir(work)) == ["MYCALC.USR"], os.listdir(work)

        with Pane(binary, cwd=work) as p:
            p.to_method_menu()
            p.send("1")
            p.wait_for("Do you have a file that you wish to load first (Y/N)", row=20)
            p.send("y")
            p.wait_for("Enter a filename to LOAD (8 letters max. -ex.,'FORMULA')?", row=21)
            p.send("MYCALC")
            p.key("Enter")
            rows = p.wait_for("Enter value for Tj < 125 >?", row=8)
            for _ in range(5):
                p.key("Enter")
            rows = p.wait_for("Would you like to change any values? (Y/N)", row=20)
            assert rows[8].rstrip() == "Enter value for Ta < 25 >?", rows[8]
            assert rows[9].rstrip() == "Enter value for Pd < 30 >?", rows[9]
            assert rows[10].rstrip() == "Enter value for RΘjc < 1.5 >?", rows[10]
            assert rows[11].rstrip() == "Enter value for RΘcs < .5 >?", rows[11]
            assert rows[14].rstrip() == "The maximum RΘsa value calculated is--> 1.33 °C/W"
            p.send("n")
            p.wait_for("SELECT:", row=22)
            p.leave_from_result_menu()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    harness.main([test_save_then_load_in_a_new_run])
