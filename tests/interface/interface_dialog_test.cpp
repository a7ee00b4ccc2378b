// The interface dialog run through the real screen loop from the method menu.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/test_support.h"

namespace heatsink {
namespace {

using test::Harness;

// The keys after the method menu's 5.
void RunDialog(Harness& h, std::string_view keys) {
  h.Run(Go(ScreenId::MethodMenu), std::string("5").append(keys));
}

bool AtMethodMenu(const Harness& h) {
  return h.Row(1).find("Equations and Calculations") != std::string::npos &&
         h.Row(13) == "[ 5 ] Interface data information";
}

TEST(CaseStyleMenu, Screen) {
  Harness h;
  RunDialog(h, "");
  test::ExpectMatchesFixture(h.Dump(), "interface_case_style_menu.txt");
  EXPECT_EQ(h.Cells(1, 20, 40), "Determining Interface Thermal Resistance");
  EXPECT_EQ(h.screen().DumpRowAttrs(1), "1-19 15/0, 20-59 0/7, 60-80 15/0");
  EXPECT_EQ(h.Cells(10, 31, 12), "[ 4 ] TO-220");
  EXPECT_EQ(h.screen().DumpRowAttrs(10), "1-31 15/0, 32-34 0/7, 35-80 15/0");
  EXPECT_EQ(h.Cells(8, 37, 13), "TO-218(TO-3P)");
  EXPECT_EQ(h.Cells(16, 31, 11), "[ 7 ] Other");
  EXPECT_EQ(h.Cells(18, 30, 18), "Select case style:");
  EXPECT_EQ(h.screen().DumpRowAttrs(18), "1-29 15/0, 30-47 15/0*, 48-80 15/0");
}

TEST(CaseStyleMenu, KeysNotOfferedAreIgnored) {
  Harness h;
  RunDialog(h, "0 8X{F1}a");
  test::ExpectMatchesFixture(h.Dump(), "interface_case_style_menu.txt");
}

TEST(InterfaceTableScreen, TenRowTableTo3) {
  Harness h;
  RunDialog(h, "1");
  test::ExpectMatchesFixture(h.Dump(), "interface_table_to3.txt");
  // The frame's empty cells hold code 0, the heading text real blanks.
  EXPECT_EQ(h.screen().At(2, 52).ch, 0);
  EXPECT_EQ(h.screen().At(4, 2).ch, 0);
  EXPECT_EQ(h.screen().At(5, 78).ch, 0);
  EXPECT_EQ(h.screen().At(2, 2).ch, ' ');
  EXPECT_EQ(h.screen().At(1, 80).ch, ' ');
  EXPECT_EQ(h.Cells(2, 37, 4), "TO-3");
  EXPECT_EQ(h.Cells(2, 62, 8), "RΘcs°C/W");
  EXPECT_EQ(h.Cells(16, 1, 79),
            "║[ J ] Quenvardex III .006(1.52) Thick            ║     0.45    ║     n/a     ║");
  EXPECT_EQ(h.screen().DumpRowAttrs(16), "1-2 15/0, 3-5 0/7, 6-80 15/0");
  EXPECT_EQ(h.Cells(17, 1, 2), "╚═");
  EXPECT_EQ(h.Cells(18, 10, 3), "(AL");
  EXPECT_EQ(h.screen().DumpRowAttrs(18), "1-9 15/0, 10-68 0/7, 69-80 15/0");
  EXPECT_EQ(h.Cells(19, 1, 3), "***");
  EXPECT_EQ(h.Cells(21, 28, 25), "Select interface material");
  EXPECT_EQ(h.screen().DumpRowAttrs(21), "1-27 15/0, 28-52 15/0*, 53-80 15/0");
}

// Every table's screen, whole: its rows, values and colours as the fixture
// holds them (TO-3 and TO-220 have tests of their own above and below).
struct TableScreenCase {
  const char* key;
  const char* fixture;
};

class EveryTableScreen : public testing::TestWithParam<TableScreenCase> {};

void PrintTo(const TableScreenCase& c, std::ostream* os) { *os << c.fixture; }

TEST_P(EveryTableScreen, MatchesItsFixture) {
  Harness h;
  RunDialog(h, GetParam().key);
  test::ExpectMatchesFixture(h.Dump(), GetParam().fixture);
}

INSTANTIATE_TEST_SUITE_P(CaseStyles, EveryTableScreen,
                         testing::Values(TableScreenCase{"1", "interface_table_to3.txt"},
                                         TableScreenCase{"2", "interface_table_to66.txt"},
                                         TableScreenCase{"3", "interface_table_to218.txt"},
                                         TableScreenCase{"4", "interface_table_to220.txt"},
                                         TableScreenCase{"5", "interface_table_do4.txt"},
                                         TableScreenCase{"6", "interface_table_do5.txt"}),
                         [](const testing::TestParamInfo<TableScreenCase>& param) {
                           return std::string("key") + param.param.key;
                         });

TEST(InterfaceTableScreen, NineRowTableTo220) {
  Harness h;
  RunDialog(h, "4");
  test::ExpectMatchesFixture(h.Dump(), "interface_table_to220.txt");
  EXPECT_EQ(h.Cells(2, 37, 6), "TO-220");
  EXPECT_EQ(h.Cells(15, 1, 79),
            "║[ I ] Quenvardex III .006(1.52) Thick            ║     1.70    ║     n/a     ║");
  EXPECT_EQ(h.Cells(16, 1, 1), "╚");
  EXPECT_EQ(h.Cells(17, 10, 3), "(AL");
  EXPECT_EQ(h.Cells(18, 78, 3), "***");
  EXPECT_EQ(h.Row(19), "");
  EXPECT_EQ(h.Cells(21, 28, 25), "Select interface material");
}

TEST(InterfaceTableScreen, IgnoredKeysAndRefusalLeaveTheSameTable) {
  // J beyond the 9-row table does nothing; N redraws the same table.
  for (std::string_view keys : {"4J", "4j{Up}Z9", "4C2N", "4HN"}) {
    Harness h;
    RunDialog(h, keys);
    SCOPED_TRACE(std::string(keys));
    test::ExpectMatchesFixture(h.Dump(), "interface_table_to220.txt");
  }
}

TEST(InterfaceTableScreen, CompoundQuestion) {
  Harness h;
  RunDialog(h, "4C");
  EXPECT_EQ(h.Row(22), "                  [ 1 ] without [ 2 ] with Thermal compound");
  EXPECT_EQ(h.screen().DumpRowAttrs(22), "1-19 15/0, 20-22 0/7, 23-33 15/0, 34-36 0/7, 37-80 15/0");
  EXPECT_EQ(h.Row(23), "");
}

TEST(OtherCaseStylesScreen, Screen) {
  Harness h;
  RunDialog(h, "7");
  test::ExpectMatchesFixture(h.Dump(), "interface_other_case_styles.txt");
  EXPECT_EQ(h.Cells(1, 12, 9), "Interface");
  EXPECT_EQ(h.screen().DumpRowAttrs(1), "1-11 15/0, 12-68 0/7, 69-80 15/0");
  EXPECT_EQ(h.screen().DumpRowAttrs(2), "1-4 15/0, 5-11 0/7, 12-80 15/0");
  EXPECT_EQ(h.Row(13),
            "[6] Leadless Chip Carriers (LCC), Pin Grid Arrays (PGA), and other packages:");
  EXPECT_EQ(h.Cells(14, 1, 8), "    for ");
  EXPECT_EQ(h.Cells(8, 47, 1), "⌂");
  EXPECT_EQ(h.screen().At(8, 47).ch, 127);
  EXPECT_EQ(h.Row(17),
            "    Some of these reports give the RΘja for these packages with various heat");
  EXPECT_EQ(h.Row(18), "    sinks. Contact Dravenholt for this information.");
  for (int row = 19; row <= 22; ++row) EXPECT_EQ(h.Row(row), "") << row;
  EXPECT_EQ(h.Row(23), "Select device application:");
  EXPECT_EQ(h.screen().DumpRowAttrs(23), "1-26 15/0*, 27-80 15/0");
}

TEST(OtherCaseStylesScreen, KeysNotOfferedAreIgnored) {
  Harness h;
  RunDialog(h, "7789A0x");
  test::ExpectMatchesFixture(h.Dump(), "interface_other_case_styles.txt");
}

// Roads through the dialog from the method menu and the value each leaves.
struct Road {
  std::string_view keys;  // after the method menu's 5
  float interface_rcs;
};

void PrintTo(const Road& road, std::ostream* out) { *out << "keys 5" << road.keys; }

class DialogRoad : public ::testing::TestWithParam<Road> {};

TEST_P(DialogRoad, EndsAtMethodMenuWithValue) {
  Harness h;
  RunDialog(h, GetParam().keys);
  EXPECT_TRUE(AtMethodMenu(h)) << h.Text();
  EXPECT_EQ(h.session.calc.InterfaceRcs, GetParam().interface_rcs);
  EXPECT_EQ(h.session.entries.Rcs.field_value, GetParam().interface_rcs);
}

INSTANTIATE_TEST_SUITE_P(
    Interface, DialogRoad,
    ::testing::Values(
        Road{"4C2Y", 2.2f}, Road{"4C1Y", 4.5f},
        // H is Quenvardex II on TO-218/TO-220 (no question), Beryllium Oxide elsewhere.
        Road{"3HY", 2.1f}, Road{"4HY", 2.3f}, Road{"1H2Y", 0.17f}, Road{"2H1Y", 1.05f},
        Road{"5H2Y", 0.5f}, Road{"6H1Y", 0.8f},
        // Grafoil never asks.
        Road{"1BY", 0.15f}, Road{"4BY", 1.0f},
        // J is no row of a 9-row table; it is ignored.
        Road{"4JBY", 1.0f}, Road{"3JA2Y", 0.85f},
        // An n/a row after an earlier answer 2 still gives its without value.
        Road{"1A2Y51IY", 0.6f}, Road{"4A2Y54HY", 2.3f}, Road{"6A2Y56JY", 0.75f},
        // CompoundChoice is asked again on the next row with a value.
        Road{"1A2Y51D1Y", 1.26f},
        // Lower case acts as capitals; N shows the table again for a new choice.
        Road{"4c2y", 2.2f}, Road{"1a2nb y", 0.15f}, Road{"4C2NA1Y", 2.0f},
        // Ignored keys at every prompt.
        Road{"91K3G9Y2xY", 0.32f},
        // The other case styles screen leads to TO-220, TO-218, TO-3, DO-4.
        Road{"71C2Y", 2.2f}, Road{"72HY", 2.1f}, Road{"73H2Y", 0.17f}, Road{"75A1Y", 0.55f},
        // Its keys 4 and 6 keep the value held before.
        Road{"4C2Y574", 2.2f}, Road{"4C2Y576", 2.2f}, Road{"74", 0.0f}));

// Where the confirmation block lands, and the value in the display form.
struct Confirmation {
  std::string_view keys;
  int selected_row;  // "You have selected to use:"
  std::string_view value_line;
  std::string_view row22;  // what stays on row 22
};

TEST(InterfaceTableScreen, ConfirmationRows) {
  const std::string question = "                  [ 1 ] without [ 2 ] with Thermal compound";
  const Confirmation cases[] = {
      {"1A1", 23, "None RΘcs= .5 Is this correct (Y/N)", question},
      {"1A2", 23, "None RΘcs= .15 Is this correct (Y/N)", question},
      {"1B", 23, "Grafoil .005(.13) Thick *** RΘcs= .15 Is this correct (Y/N)", ""},
      {"1F1", 23, "Hard Anodized Aluminum .020(.51) Thick RΘcs= 1.13 Is this correct (Y/N)",
       question},
      {"4C2", 23, "Quenvarlite .002(.05) Thick RΘcs= 2.2 Is this correct (Y/N)", question},
      {"4H", 22, "Quenvardex II .009(.23) Thick RΘcs= 2.3 Is this correct (Y/N)", ""},
      {"6J", 22, "Quenvardex III .006(1.52) Thick RΘcs= .75 Is this correct (Y/N)", ""},
      {"2A2", 23, "None RΘcs= .5 Is this correct (Y/N)", question},
  };
  for (const Confirmation& c : cases) {
    SCOPED_TRACE(std::string(c.keys));
    Harness h;
    RunDialog(h, c.keys);
    if (c.selected_row == 23) {
      EXPECT_EQ(h.Row(22), c.row22);
    } else {
      EXPECT_EQ(h.Row(24), "");
    }
    EXPECT_EQ(h.Row(c.selected_row), "You have selected to use:");
    EXPECT_EQ(h.Row(c.selected_row + 1), c.value_line);
    EXPECT_EQ(h.Row(21).substr(27), "Select interface material");
    EXPECT_EQ(h.Row(25), "");
  }
}

}  // namespace
}  // namespace heatsink
