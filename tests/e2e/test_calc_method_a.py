"""A whole method-A road in a real terminal, typed as a user types it: from
the main menu to the result, the result menu, and back to the main menu."""

import harness
from harness import Pane


def test_method_a_road(binary):
    with Pane(binary) as p:
        p.past_start_screens()
        p.send("1")
        p.wait_for("thermal performance (Y/N)", row=3)
        p.send("N")
        p.wait_for("Solving for the thermal resistance", row=3)
        p.send("x")  # any key
        p.wait_for("Exit to main menu", row=16)
        p.send("1")
        p.wait_for("Do you have a file that you wish to load first (Y/N)", row=20)
        p.send("N")
        for row, label, answer in ((8, "Tj", "125"), (9, "Ta", "25"), (10, "Pd", "30"),
                                   (11, "RΘjc", "1.5"), (12, "RΘcs", ".5")):
            p.wait_for(f"Enter value for {label} < 0 >?", row=row)
            p.send(answer)
            p.key("Enter")
        rows = p.wait_for("Would you like to change any values? (Y/N)", row=20)
        assert rows[0].startswith("Tj =junc.tempTc =case temp"), rows[0]
        assert rows[3].rstrip() == " " * 31 + "125 - 25", rows[3]
        assert rows[4].rstrip() == ("METHOD (A)-->          RΘsa = ─────────── - ( 1.5  + .5   )"), rows[4]
        assert rows[5].rstrip() == " " * 34 + "30", rows[5]
        assert rows[14].rstrip() == "The maximum RΘsa value calculated is--> 1.33 °C/W", rows[14]
        assert rows[16].strip() == "", rows[16]  # no negative message
        p.send("N")
        rows = p.wait_for("SELECT:", row=22)
        assert rows[19].rstrip() == (
            " [S] Save value [L] Load saved file [R] Restart Calculation [X] Exit [C]lear"), rows[19]
        assert rows[21].index("SELECT:") == 31, rows[21]
        assert rows[14].rstrip() == "The maximum RΘsa value calculated is--> 1.33 °C/W", rows[14]
        p.send("X")
        p.wait_for("Exit to main menu", row=16)
        p.send("X")
        rows = p.wait_for("SELECT DESIRED OPTION", row=24)
        assert any("Thermal Performance Calculations" in r for r in rows), "\n".join(rows)
        p.send("X")
        assert p.exit_status() == 0


if __name__ == "__main__":
    harness.main([test_method_a_road])
