// The constant interface data: typical case-to-sink resistances (°C/W) of six
// package outlines by insulating material, without and with thermal compound.
#pragma once

#include <span>
#include <string_view>

#include "flow/case_style.h"

namespace heatsink {

// One material of a table; texts exactly as the table screen shows them.
struct MaterialRow {
  std::string_view Name;
  std::string_view WithoutCompound;  // two decimals, e.g. "0.50"
  std::string_view WithCompound;     // the same, or "n/a"
};

// 9 or 10 rows; a row's letter is its position (1 = "A").
using InterfaceTable = std::span<const MaterialRow>;

// One case style with its table.
struct CaseStyleEntry {
  CaseStyle case_style;           // its number is its key on the case-style menu
  std::string_view menu_label;    // as listed on the case-style menu
  std::string_view heading_name;  // as shown in the table heading
  InterfaceTable table;
};

inline constexpr std::string_view kNotAvailable = "n/a";
// The seventh menu entry, which has no table of its own.
inline constexpr std::string_view kOtherCaseStylesLabel = "Other";

// The six case styles with a table, in menu order.
std::span<const CaseStyleEntry> CaseStyles();
// The case style of menu key 1-6; nullptr for any other key.
const CaseStyleEntry* FindCaseStyle(int key);

// A row without a with-compound value: the compound question is not asked.
bool IsNotAvailableRow(const MaterialRow& row);
// The numbers of the row's two texts, in single precision; "n/a" gives 0.
float WithoutValue(const MaterialRow& row);
float WithValue(const MaterialRow& row);
// "A" for position 1 up to "J" for 10.
char RowLetter(int position);

}  // namespace heatsink
