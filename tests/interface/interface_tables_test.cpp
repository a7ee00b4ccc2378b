/*
 * Checks the data behind the interface dialog: the case styles found by menu key and, for each, a
 * table of materials with a resistance without and with thermal compound. Keys and row positions
 * count from 1 while the containers count from 0, so the lookups subtract one.
 */
#include "interface/interface_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace heatsink {
namespace {

TEST(InterfaceTables, CaseStyleListInMenuOrder) {
  struct Expected {
    std::string_view menu_label, heading_name;
    std::size_t rows;
  };
  const Expected expected[] = {{"TO-3", "TO-3", 10},           {"TO-66", "TO-66", 10},
                               {"TO-218(TO-3P)", "TO-218", 9}, {"TO-220", "TO-220", 9},
                               {"DO-4", "DO-4", 10},           {"DO-5", "DO-5", 10}};
  // Stops the test on a wrong size, as does the null check below, before an entry is used.
  ASSERT_EQ(CaseStyles().size(), 6u);
  for (int key = 1; key <= 6; ++key) {
    const CaseStyleEntry* style = FindCaseStyle(key);
    ASSERT_NE(style, nullptr);
    const Expected& e = expected[key - 1];
    EXPECT_EQ(CaseStyleNumber(style->case_style), key);
    EXPECT_EQ(style->menu_label, e.menu_label);
    EXPECT_EQ(style->heading_name, e.heading_name);
    EXPECT_EQ(style->table.size(), e.rows) << e.heading_name;
  }
  EXPECT_EQ(kOtherCaseStylesLabel, "Other");
  EXPECT_EQ(FindCaseStyle(0), nullptr);
  // Key 7 is the menu's "Other", which has no entry and so yields null.
  EXPECT_EQ(FindCaseStyle(7), nullptr);
}

// The tables' texts are checked whole on their screens (EveryTableScreen and
// its fixtures); here, what the dialog does with them.
TEST(InterfaceTables, NotAvailableRowsAndTheFoilThatStandsInForTheCompound) {
  for (const CaseStyleEntry& style : CaseStyles()) {
    SCOPED_TRACE(std::string(style.heading_name));
    const bool ten = style.table.size() == 10;
    std::string not_available;
    for (std::size_t i = 0; i < style.table.size(); ++i)
      if (IsNotAvailableRow(style.table[i])) not_available += RowLetter(static_cast<int>(i) + 1);
    EXPECT_EQ(not_available, ten ? "BIJ" : "BHI");
    // The Grafoil foil stands in for the compound.
    EXPECT_EQ(WithoutValue(style.table[1]), WithValue(style.table[0]));
  }
}

// The comparison is exact, so a row must give the same float as the literal.
TEST(InterfaceTables, ValuesAsSinglePrecisionNumbers) {
  struct Case {
    int key, position;
    float without, with;
  };
  // A zero in the last column belongs to a row that is not available with compound. {4, 3} is row
  // C of TO-220, with 4.5 without and 2.2 with compound.
  const Case cases[] = {
      {1, 1, 0.5f, 0.15f}, {1, 3, 1.46f, 0.52f}, {1, 2, 0.15f, 0.0f}, {3, 8, 2.1f, 0.0f},
      {4, 3, 4.5f, 2.2f},  {4, 1, 2.0f, 1.0f},   {6, 1, 0.45f, 0.3f}, {2, 10, 0.95f, 0.0f},
  };
  for (const Case& c : cases) {
    const MaterialRow& row = FindCaseStyle(c.key)->table[static_cast<std::size_t>(c.position - 1)];
    EXPECT_EQ(WithoutValue(row), c.without) << c.key << " " << RowLetter(c.position);
    EXPECT_EQ(WithValue(row), c.with) << c.key << " " << RowLetter(c.position);
  }
}

}  // namespace
}  // namespace heatsink
