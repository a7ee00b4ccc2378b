#include "interface/interface_tables.h"

#include <array>

#include "console/text_to_number.h"

namespace heatsink {
namespace {

// A material's two texts for one case style; none where the case style's
// table has no row for the material.
struct Resistances {
  std::string_view without_compound, with_compound;
};
constexpr Resistances kNoRow{};

// Columns, in menu order: TO-3, TO-66, TO-218, TO-220, DO-4, DO-5.
constexpr std::size_t kColumns = 6;

struct Material {
  std::string_view name;
  std::array<Resistances, kColumns> by_case_style;
};

// The one table: each material, row by row as the tables list them, with
// its values for every case style. TO-218 and TO-220 have no Beryllium
// Oxide row.
constexpr std::array<Material, 10> kMaterials = {{
    {"None",
     {{{"0.50", "0.15"},
       {"1.50", "0.50"},
       {"1.80", "0.85"},
       {"2.00", "1.00"},
       {"0.55", "0.40"},
       {"0.45", "0.30"}}}},
    {"Grafoil .005(.13) Thick ***",
     {{{"0.15", "n/a"},
       {"0.50", "n/a"},
       {"0.85", "n/a"},
       {"1.00", "n/a"},
       {"0.40", "n/a"},
       {"0.30", "n/a"}}}},
    {"Quenvarlite .002(.05) Thick",
     {{{"1.46", "0.52"},
       {"2.55", "1.10"},
       {"4.20", "2.00"},
       {"4.50", "2.20"},
       {"1.80", "0.95"},
       {"1.70", "0.85"}}}},
    {"Mica .003(.08) Thick",
     {{{"1.26", "0.36"},
       {"2.35", "0.95"},
       {"3.30", "1.50"},
       {"3.70", "1.70"},
       {"1.60", "0.80"},
       {"1.50", "0.70"}}}},
    {"Mica .002(.05) Thick",
     {{{"1.18", "0.34"},
       {"2.30", "0.90"},
       {"3.10", "1.45"},
       {"3.30", "1.50"},
       {"1.55", "0.75"},
       {"1.45", "0.65"}}}},
    {"Hard Anodized Aluminum .020(.51) Thick",
     {{{"1.13", "0.30"},
       {"2.00", "0.85"},
       {"2.80", "1.30"},
       {"3.00", "1.20"},
       {"1.25", "0.70"},
       {"1.15", "0.60"}}}},
    {"Aluminum Oxide .060(1.52) Thick",
     {{{"1.00", "0.32"},
       {"1.85", "0.82"},
       {"2.60", "1.20"},
       {"2.80", "1.20"},
       {"1.05", "0.65"},
       {"0.95", "0.55"}}}},
    {"Beryllium Oxide .060(1.52) Thick",
     {{{"0.56", "0.17"}, {"1.05", "0.65"}, kNoRow, kNoRow, {"0.90", "0.50"}, {"0.80", "0.40"}}}},
    {"Quenvardex II .009(.23) Thick",
     {{{"0.60", "n/a"},
       {"1.10", "n/a"},
       {"2.10", "n/a"},
       {"2.30", "n/a"},
       {"1.00", "n/a"},
       {"0.90", "n/a"}}}},
    {"Quenvardex III .006(1.52) Thick",
     {{{"0.45", "n/a"},
       {"0.95", "n/a"},
       {"1.50", "n/a"},
       {"1.70", "n/a"},
       {"0.85", "n/a"},
       {"0.75", "n/a"}}}},
}};

constexpr std::size_t RowCount(std::size_t column) {
  std::size_t rows = 0;
  for (const Material& m : kMaterials)
    if (!m.by_case_style[column].without_compound.empty()) ++rows;
  return rows;
}

// One case style's table, as its screen lists it: the materials it has rows
// for, in order.
template <std::size_t column>
constexpr std::array<MaterialRow, RowCount(column)> TableOf() {
  std::array<MaterialRow, RowCount(column)> table{};
  std::size_t row = 0;
  for (const Material& m : kMaterials) {
    const Resistances& r = m.by_case_style[column];
    if (!r.without_compound.empty()) table[row++] = {m.name, r.without_compound, r.with_compound};
  }
  return table;
}

constexpr auto kTo3 = TableOf<0>();
constexpr auto kTo66 = TableOf<1>();
constexpr auto kTo218 = TableOf<2>();
constexpr auto kTo220 = TableOf<3>();
constexpr auto kDo4 = TableOf<4>();
constexpr auto kDo5 = TableOf<5>();

constexpr std::array<CaseStyleEntry, 6> kCaseStyles = {{
    {CaseStyle::TO3, "TO-3", "TO-3", kTo3},
    {CaseStyle::TO66, "TO-66", "TO-66", kTo66},
    {CaseStyle::TO218, "TO-218(TO-3P)", "TO-218", kTo218},
    {CaseStyle::TO220, "TO-220", "TO-220", kTo220},
    {CaseStyle::DO4, "DO-4", "DO-4", kDo4},
    {CaseStyle::DO5, "DO-5", "DO-5", kDo5},
}};

// Menu order is number order: entry k - 1 is case style k.
constexpr bool InNumberOrder() {
  for (std::size_t i = 0; i < kCaseStyles.size(); ++i)
    if (CaseStyleNumber(kCaseStyles[i].case_style) != static_cast<int>(i) + 1) return false;
  return true;
}
static_assert(InNumberOrder());

}  // namespace

std::span<const CaseStyleEntry> CaseStyles() { return kCaseStyles; }

const CaseStyleEntry* FindCaseStyle(int key) {
  if (key < 1 || key > static_cast<int>(kCaseStyles.size())) return nullptr;
  return &kCaseStyles[static_cast<std::size_t>(key - 1)];
}

bool IsNotAvailableRow(const MaterialRow& row) { return row.WithCompound == kNotAvailable; }

float WithoutValue(const MaterialRow& row) { return TextToNumber(row.WithoutCompound); }

float WithValue(const MaterialRow& row) {
  return IsNotAvailableRow(row) ? 0.0f : TextToNumber(row.WithCompound);
}

char RowLetter(int position) { return static_cast<char>('A' + position - 1); }

}  // namespace heatsink
