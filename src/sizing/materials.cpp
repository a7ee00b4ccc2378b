#include "sizing/materials.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <string>

namespace heatsink::sizing {
namespace {

// Conductivities and densities of the tempers as extruded, at room
// temperature (the aluminium association's and the copper development
// association's data sheets give 200-209 W/m K for 6063-T5, 167 for 6061-T6,
// 391 for C11000 copper).
constexpr std::array kMaterials{
    Material{"6063-T5", "aluminium 6063-T5", 209, 2700},
    Material{"6061-T6", "aluminium 6061-T6", 167, 2700},
    Material{"copper", "copper C11000", 391, 8960},
};

// Total hemispherical emissivities near room temperature: black anodic films
// 0.85-0.9, clear anodic films of 10-25 um about 0.8 (Incropera's table
// A.11 gives 0.82 for anodised aluminium), bare extrusions 0.05-0.1.
constexpr std::array kFinishes{
    Finish{"black-anodised", "black anodised", 0.85},
    Finish{"clear-anodised", "clear anodised", 0.80},
    Finish{"bare", "bare", 0.07},
};

constexpr double kSquareMillimetre = 1e-6;

// Contact areas with the heat sink, from the packages' registered outlines
// (largest dimensions), less the mounting holes:
//  TO-3 (TO-204AA): flange 39.4 x 26.7 mm, the hull of a 26.7 mm disc and two
//    lobes of 4.8 mm radius around holes 30.2 mm apart, holes of 4.1 mm;
//  TO-66 (TO-213AA): flange 31.8 x 15.8 mm, lobes of 3.6 mm radius around
//    holes 24.4 mm apart, holes of 3.6 mm;
//  TO-218 (SOT-93): metal back 15.5 x 20.0 mm, hole of 4.2 mm;
//  TO-220 (TO-220AB): metal back (tab and body) 10.0 x 15.0 mm, hole 3.7 mm;
//  DO-4 (DO-203AA): hexagon 11.1 mm across flats, less the 10-32 stud;
//  DO-5 (DO-203AB): hexagon 17.5 mm across flats, less the 1/4-28 stud.
const std::array<Footprint, 6>& CaseStyleTable() {
  static const std::array<Footprint, 6> table{
      Footprint{"TO-3", 39.4e-3, 26.7e-3, 683 * kSquareMillimetre},
      Footprint{"TO-66", 31.8e-3, 15.8e-3, 319 * kSquareMillimetre},
      Footprint{"TO-218", 15.5e-3, 20.0e-3, 296 * kSquareMillimetre},
      Footprint{"TO-220", 10.0e-3, 15.0e-3, 139 * kSquareMillimetre},
      Footprint{"DO-4", 11.1e-3, 12.8e-3, 88.6 * kSquareMillimetre},
      Footprint{"DO-5", 17.5e-3, 20.2e-3, 232 * kSquareMillimetre},
  };
  return table;
}

// Lower case, without dashes, blanks and underscores: "TO-220" is "to220".
std::string Folded(std::string_view name) {
  std::string folded;
  for (const char c : name) {
    if (c == '-' || c == '_' || c == ' ') continue;
    folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return folded;
}

}  // namespace

std::span<const Material> Materials() { return kMaterials; }
const Material& DefaultMaterial() { return kMaterials[0]; }

std::optional<Material> FindMaterial(std::string_view name) {
  const std::string wanted = Folded(name);
  for (const Material& material : kMaterials)
    if (Folded(material.name) == wanted) return material;
  if (wanted == "6063" || wanted == "aluminium" || wanted == "aluminum") return kMaterials[0];
  if (wanted == "6061") return kMaterials[1];
  if (wanted == "cu") return kMaterials[2];
  return std::nullopt;
}

std::span<const Finish> Finishes() { return kFinishes; }
const Finish& DefaultFinish() { return kFinishes[0]; }

std::optional<Finish> FindFinish(std::string_view name) {
  const std::string wanted = Folded(name);
  for (const Finish& finish : kFinishes)
    if (Folded(finish.name) == wanted) return finish;
  if (wanted == "black" || wanted == "blackanodized") return kFinishes[0];
  if (wanted == "clear" || wanted == "clearanodized") return kFinishes[1];
  return std::nullopt;
}

Finish CustomFinish(double emissivity) { return Finish{"custom", "emissivity", emissivity}; }

std::span<const Footprint> CaseStyleFootprints() { return CaseStyleTable(); }

std::optional<Footprint> FindCaseStyleFootprint(std::string_view name) {
  const std::string wanted = Folded(name);
  for (const Footprint& footprint : CaseStyleTable())
    if (Folded(footprint.label) == wanted) return footprint;
  return std::nullopt;
}

Footprint RectangleFootprint(double width, double length) {
  return Footprint{FormatMillimetres(width) + " x " + FormatMillimetres(length) + " mm", width,
                   length, width * length};
}

std::string FormatMillimetres(double metres) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", metres * 1e3);
  std::string shown = text;
  while (shown.back() == '0') shown.pop_back();
  if (shown.back() == '.') shown.pop_back();
  return shown;
}

Footprint WholeBaseFootprint() { return Footprint{"whole base", 0, 0, 0}; }

}  // namespace heatsink::sizing
