#include "interface/interface_tables.h"

#include <array>

#include "console/text_to_number.h"

namespace heatsink {
namespace {

constexpr std::array<MaterialRow, 10> kTo3 = {{
    {"None", "0.50", "0.15"},
    {"Grafoil .005(.13) Thick ***", "0.15", "n/a"},
    {"Quenvarlite .002(.05) Thick", "1.46", "0.52"},
    {"Mica .003(.08) Thick", "1.26", "0.36"},
    {"Mica .002(.05) Thick", "1.18", "0.34"},
    {"Hard Anodized Aluminum .020(.51) Thick", "1.13", "0.30"},
    {"Aluminum Oxide .060(1.52) Thick", "1.00", "0.32"},
    {"Beryllium Oxide .060(1.52) Thick", "0.56", "0.17"},
    {"Quenvardex II .009(.23) Thick", "0.60", "n/a"},
    {"Quenvardex III .006(1.52) Thick", "0.45", "n/a"},
}};

constexpr std::array<MaterialRow, 10> kTo66 = {{
    {"None", "1.50", "0.50"},
    {"Grafoil .005(.13) Thick ***", "0.50", "n/a"},
    {"Quenvarlite .002(.05) Thick", "2.55", "1.10"},
    {"Mica .003(.08) Thick", "2.35", "0.95"},
    {"Mica .002(.05) Thick", "2.30", "0.90"},
    {"Hard Anodized Aluminum .020(.51) Thick", "2.00", "0.85"},
    {"Aluminum Oxide .060(1.52) Thick", "1.85", "0.82"},
    {"Beryllium Oxide .060(1.52) Thick", "1.05", "0.65"},
    {"Quenvardex II .009(.23) Thick", "1.10", "n/a"},
    {"Quenvardex III .006(1.52) Thick", "0.95", "n/a"},
}};

// TO-218 and TO-220 have no Beryllium Oxide row.
constexpr std::array<MaterialRow, 9> kTo218 = {{
    {"None", "1.80", "0.85"},
    {"Grafoil .005(.13) Thick ***", "0.85", "n/a"},
    {"Quenvarlite .002(.05) Thick", "4.20", "2.00"},
    {"Mica .003(.08) Thick", "3.30", "1.50"},
    {"Mica .002(.05) Thick", "3.10", "1.45"},
    {"Hard Anodized Aluminum .020(.51) Thick", "2.80", "1.30"},
    {"Aluminum Oxide .060(1.52) Thick", "2.60", "1.20"},
    {"Quenvardex II .009(.23) Thick", "2.10", "n/a"},
    {"Quenvardex III .006(1.52) Thick", "1.50", "n/a"},
}};

constexpr std::array<MaterialRow, 9> kTo220 = {{
    {"None", "2.00", "1.00"},
    {"Grafoil .005(.13) Thick ***", "1.00", "n/a"},
    {"Quenvarlite .002(.05) Thick", "4.50", "2.20"},
    {"Mica .003(.08) Thick", "3.70", "1.70"},
    {"Mica .002(.05) Thick", "3.30", "1.50"},
    {"Hard Anodized Aluminum .020(.51) Thick", "3.00", "1.20"},
    {"Aluminum Oxide .060(1.52) Thick", "2.80", "1.20"},
    {"Quenvardex II .009(.23) Thick", "2.30", "n/a"},
    {"Quenvardex III .006(1.52) Thick", "1.70", "n/a"},
}};

constexpr std::array<MaterialRow, 10> kDo4 = {{
    {"None", "0.55", "0.40"},
    {"Grafoil .005(.13) Thick ***", "0.40", "n/a"},
    {"Quenvarlite .002(.05) Thick", "1.80", "0.95"},
    {"Mica .003(.08) Thick", "1.60", "0.80"},
    {"Mica .002(.05) Thick", "1.55", "0.75"},
    {"Hard Anodized Aluminum .020(.51) Thick", "1.25", "0.70"},
    {"Aluminum Oxide .060(1.52) Thick", "1.05", "0.65"},
    {"Beryllium Oxide .060(1.52) Thick", "0.90", "0.50"},
    {"Quenvardex II .009(.23) Thick", "1.00", "n/a"},
    {"Quenvardex III .006(1.52) Thick", "0.85", "n/a"},
}};

constexpr std::array<MaterialRow, 10> kDo5 = {{
    {"None", "0.45", "0.30"},
    {"Grafoil .005(.13) Thick ***", "0.30", "n/a"},
    {"Quenvarlite .002(.05) Thick", "1.70", "0.85"},
    {"Mica .003(.08) Thick", "1.50", "0.70"},
    {"Mica .002(.05) Thick", "1.45", "0.65"},
    {"Hard Anodized Aluminum .020(.51) Thick", "1.15", "0.60"},
    {"Aluminum Oxide .060(1.52) Thick", "0.95", "0.55"},
    {"Beryllium Oxide .060(1.52) Thick", "0.80", "0.40"},
    {"Quenvardex II .009(.23) Thick", "0.90", "n/a"},
    {"Quenvardex III .006(1.52) Thick", "0.75", "n/a"},
}};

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
