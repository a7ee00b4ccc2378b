"""The interface dialog in a real terminal: a value confirmed for TO-220
becomes the default RΘcs of method A."""

import harness
from harness import Pane


def test_confirmed_value_is_method_a_default(binary):
    with Pane(binary) as p:
        p.to_method_menu()
        p.send("5")
        rows = p.wait_for("Select case style:", row=18)
        assert rows[9].rstrip() == " " * 30 + "[ 4 ] TO-220", rows[9]
        p.send("4")
        rows = p.wait_for("Select interface material", row=21)
        assert rows[1].startswith("║          INTERFACE DATA TABLE FOR TO-220        ║"), rows[1]
        assert rows[8].startswith("║[ C ] Quenvarlite .002(.05) Thick"), rows[8]
        assert rows[15].startswith("╚═"), rows[15]
        p.send("c")
        p.wait_for("with Thermal compound", row=22)
        p.send("2")
        rows = p.wait_for("Is this correct (Y/N)", row=24)
        assert rows[22].rstrip() == "You have selected to use:", rows[22]
        assert rows[23].rstrip() == "Quenvarlite .002(.05) Thick RΘcs= 2.2 Is this correct (Y/N)"
        p.send("y")
        p.wait_for("Exit to main menu", row=16)
        p.send("1")
        p.wait_for("Do you have a file that you wish to load first (Y/N)", row=20)
        p.send("n")
        for row, label, answer in ((8, "Tj", "125"), (9, "Ta", "25"), (10, "Pd", "10"),
                                   (11, "RΘjc", "1.5")):
            p.wait_for(f"Enter value for {label} <", row=row)
            p.send(answer)
            p.key("Enter")
        # The pane drops trailing blanks; the cursor shows the blank after "?".
        prompt = "Enter value for RΘcs < 2.2 >? "
        rows = p.wait_for(prompt.rstrip(), row=12)
        assert rows[11].rstrip() == prompt.rstrip(), rows[11]
        assert p.cursor()[:2] == (12, len(prompt) + 1), p.cursor()
        p.key("Enter")
        rows = p.wait_for("Would you like to change any values? (Y/N)", row=20)
        assert rows[4][52:56] == " 2.2", rows[4]


if __name__ == "__main__":
    harness.main([test_confirmed_value_is_method_a_default])
