#include "interface/interface_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace heatsink {
namespace {

// Every table's value texts, row by row: "without/with".
std::string ValueTexts(const CaseStyleEntry& style) {
  std::string out;
  for (const MaterialRow& row : style.table) {
    if (!out.empty()) out += ' ';
    out.append(row.WithoutCompound).append("/").append(row.WithCompound);
  }
  return out;
}

TEST(InterfaceTables, CaseStyleListInMenuOrder) {
  struct Expected {
    std::string_view menu_label, heading_name;
    std::size_t rows;
  };
  const Expected expected[] = {{"TO-3", "TO-3", 10},           {"TO-66", "TO-66", 10},
                               {"TO-218(TO-3P)", "TO-218", 9}, {"TO-220", "TO-220", 9},
                               {"DO-4", "DO-4", 10},           {"DO-5", "DO-5", 10}};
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
  EXPECT_EQ(FindCaseStyle(7), nullptr);
}

TEST(InterfaceTables, ValueTextsAsStored) {
  const std::string expected[] = {
      "0.50/0.15 0.15/n/a 1.46/0.52 1.26/0.36 1.18/0.34 1.13/0.30 1.00/0.32 0.56/0.17 "
      "0.60/n/a 0.45/n/a",
      "1.50/0.50 0.50/n/a 2.55/1.10 2.35/0.95 2.30/0.90 2.00/0.85 1.85/0.82 1.05/0.65 "
      "1.10/n/a 0.95/n/a",
      "1.80/0.85 0.85/n/a 4.20/2.00 3.30/1.50 3.10/1.45 2.80/1.30 2.60/1.20 2.10/n/a 1.50/n/a",
      "2.00/1.00 1.00/n/a 4.50/2.20 3.70/1.70 3.30/1.50 3.00/1.20 2.80/1.20 2.30/n/a 1.70/n/a",
      "0.55/0.40 0.40/n/a 1.80/0.95 1.60/0.80 1.55/0.75 1.25/0.70 1.05/0.65 0.90/0.50 "
      "1.00/n/a 0.85/n/a",
      "0.45/0.30 0.30/n/a 1.70/0.85 1.50/0.70 1.45/0.65 1.15/0.60 0.95/0.55 0.80/0.40 "
      "0.90/n/a 0.75/n/a",
  };
  for (int key = 1; key <= 6; ++key)
    EXPECT_EQ(ValueTexts(*FindCaseStyle(key)), expected[key - 1]) << "case style " << key;
}

TEST(InterfaceTables, NamesAndNotAvailableRows) {
  const std::string_view common[] = {"None",
                                     "Grafoil .005(.13) Thick ***",
                                     "Quenvarlite .002(.05) Thick",
                                     "Mica .003(.08) Thick",
                                     "Mica .002(.05) Thick",
                                     "Hard Anodized Aluminum .020(.51) Thick",
                                     "Aluminum Oxide .060(1.52) Thick"};
  for (const CaseStyleEntry& style : CaseStyles()) {
    SCOPED_TRACE(std::string(style.heading_name));
    const bool ten = style.table.size() == 10;
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(style.table[i].Name, common[i]);
    if (ten) {
      EXPECT_EQ(style.table[7].Name, "Beryllium Oxide .060(1.52) Thick");
    }
    EXPECT_EQ(style.table[ten ? 8 : 7].Name, "Quenvardex II .009(.23) Thick");
    EXPECT_EQ(style.table[ten ? 9 : 8].Name, "Quenvardex III .006(1.52) Thick");

    std::string not_available;
    for (std::size_t i = 0; i < style.table.size(); ++i)
      if (IsNotAvailableRow(style.table[i])) not_available += RowLetter(static_cast<int>(i) + 1);
    EXPECT_EQ(not_available, ten ? "BIJ" : "BHI");
    // The Grafoil foil stands in for the compound.
    EXPECT_EQ(WithoutValue(style.table[1]), WithValue(style.table[0]));
  }
}

TEST(InterfaceTables, ValuesAsSinglePrecisionNumbers) {
  struct Case {
    int key, position;
    float without, with;
  };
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
