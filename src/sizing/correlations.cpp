/*
 * Turns sink geometry and air properties into Nusselt numbers, fin efficiency, pressure drop and
 * spreading resistance. Rayleigh and Elenbaas build the groups that the natural-convection
 * functions take; a caller gets h by multiplying Nu by the air's conductivity over the length that
 * Nu is based on. Lengths and conductivities are divided by unchecked, so the rating runs
 * GeometryFault first. Only SpreadingShape holds state, fixed at construction, so one object
 * serves a whole loop of changing resistances.
 */
#include "sizing/correlations.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace heatsink::sizing {
namespace {

constexpr double kSqrtPi = 1.7724538509055159;

}  // namespace

double Rayleigh(const AirProperties& air, double rise, double length) {
  return kGravity * air.expansion * rise * length * length * length /
         (air.kinematic_viscosity * air.diffusivity);
}

double Elenbaas(const AirProperties& air, double rise, double gap, double length) {
  return Rayleigh(air, rise, gap) * gap / length;
}

double BarCohenRohsenowNu(double elenbaas) {
  // The first term rules narrow gaps (Nu tends to El/24), the second wide ones. El = 100 gives 1 /
  // sqrt(0.0576 + 0.2873) = 1.70.
  return 1 / std::sqrt(576 / (elenbaas * elenbaas) + 2.873 / std::sqrt(elenbaas));
}

double OptimumVerticalGap(const AirProperties& air, double rise, double length) {
  // Equivalent to holding the Elenbaas number at 2.714^4, about 54, whatever the plate height.
  return 2.714 * length / std::pow(Rayleigh(air, rise, length), 0.25);
}

double ChurchillChuVerticalNu(double rayleigh, double prandtl) {
  const double shape = RaisedTo(1 + RaisedTo(0.492 / prandtl, 9.0 / 16), 8.0 / 27);
  const double root = 0.825 + 0.387 * RaisedTo(rayleigh, 1.0 / 6) / shape;
  return root * root;
}

double HotPlateFacingDownNu(double rayleigh) { return 0.27 * std::sqrt(std::sqrt(rayleigh)); }

double TariMehrtashNu(double rayleigh_gap, double gap, double fin_height, double length) {
  const double modified =
      rayleigh_gap * std::sqrt(fin_height / length) * RaisedTo(gap / fin_height, 0.38);
  return 0.0915 * RaisedTo(modified, 0.436);
}

TariMehrtashRanges TariMehrtashInRange(double gap, double fin_height, double length) {
  const double gap_height = gap / fin_height;
  const double height_length = fin_height / length;
  const double gap_length = gap / length;
  // The order must match the fields of TariMehrtashRanges: all three are bools, so a swap would
  // still compile.
  return {gap_height >= 0.35 && gap_height <= 2.94, height_length >= 0.015 && height_length <= 0.1,
          gap_length >= 0.026 && gap_length <= 0.059};
}

double TeertstraNu(double reynolds_star, double prandtl) {
  const double developed = reynolds_star * prandtl / 2;
  const double developing = 0.664 * std::sqrt(reynolds_star) * CubeRoot(prandtl) *
                            std::sqrt(1 + 3.65 / std::sqrt(reynolds_star));
  // The smaller limit governs: Re* = 10 and Pr = 0.7 give 3.5 developed and 2.74 developing,
  // blended to 2.40. Re* must be above 0, as zero ends in infinity; ForcedFlowOf returns before
  // that.
  return 1 / CubeRoot(1 / (developed * developed * developed) +
                      1 / (developing * developing * developing));
}

double FinEfficiency(double h, double conductivity, double thickness, double length,
                     double corrected_height) {
  // The perimeter counts the fin's thickness: P = 2 L alone is a known
  // published slip.
  const double perimeter = 2 * (length + thickness);
  const double section = length * thickness;
  const double mlc = std::sqrt(h * perimeter / (conductivity * section)) * corrected_height;
  // With h = 0 the quotient below would be 0/0; its limit is 1.
  if (mlc < 1e-9) return 1;
  return std::tanh(mlc) / mlc;
}

double HydraulicDiameter(double gap, double fin_height) {
  return 2 * gap * fin_height / (gap + fin_height);
}

double PressureDrop(const ChannelFlow& flow, const AirProperties& air) {
  const double diameter = HydraulicDiameter(flow.gap, flow.fin_height);
  const double reynolds = flow.speed * diameter / air.kinematic_viscosity;
  // Still air has no loss, and entry_length below would divide by zero.
  if (reynolds <= 0) return 0;
  // Ten 1 mm fins in 50 mm leave 0.8 open: contraction 0.151, expansion 0.130.
  const double open = 1 - flow.fin_count * flow.fin_thickness / flow.width;
  const double contraction = 0.42 * (1 - open * open);
  const double expansion = (1 - open * open) * (1 - open * open);
  // Fully developed f Re of a rectangular duct (Shah & London), on its
  // aspect ratio, short side over long.
  const double a = std::min(flow.gap, flow.fin_height) / std::max(flow.gap, flow.fin_height);
  // Runs from 24 for a very flat duct to 14.23 for a square one.
  const double developed = 24 - 32.527 * a + 46.721 * a * a - 40.829 * a * a * a +
                           22.954 * a * a * a * a - 6.089 * a * a * a * a * a;
  const double entry_length = flow.length / (diameter * reynolds);
  const double developing = 3.44 / std::sqrt(entry_length);
  const double apparent = std::sqrt(developing * developing + developed * developed) / reynolds;
  return (contraction + 4 * apparent * flow.length / diameter + expansion) * air.density *
         flow.speed * flow.speed / 2;
}

double CavityRadiationArea(double opening, double walls, double emissivity) {
  // Reflections between the walls lift the cavity above its surface emissivity: walls ten times
  // the opening at 0.5 act as 0.91 of a black opening.
  return opening / (1 + (1 - emissivity) / emissivity * opening / walls);
}

SpreadingShape::SpreadingShape(double source_area, double base_area, double base_thickness,
                               double conductivity)
    : conductivity_(conductivity) {
  r1_ = std::sqrt(source_area / std::numbers::pi);
  r2_ = std::sqrt(base_area / std::numbers::pi);
  // Capped because a ratio above 1 would make 1 - epsilon_ negative, and its power of 1.5 in
  // ResistanceAverage NaN.
  epsilon_ = std::min(r1_ / r2_, 1.0);
  tau_ = base_thickness / r2_;
  lambda_ = std::numbers::pi + 1 / (kSqrtPi * epsilon_);
  tanh_lambda_tau_ = std::tanh(lambda_ * tau_);
  one_dimensional_ = base_thickness / (conductivity * base_area);
}

// Lee's Phi: how the base's thickness and the resistance behind it hold heat
// near the source. Bi = h_eff r2 / k with h_eff = 1 / (R0 A_base): the sink
// behind the base, not the fins' own h (a known published slip).
double SpreadingShape::Phi(double resistance_behind) const {
  // The resistance must be finite: an infinite one gives Bi = 0 and Phi becomes infinity over
  // infinity.
  const double biot = 1 / (std::numbers::pi * conductivity_ * r2_ * resistance_behind);
  const double ratio = lambda_ / biot;
  return (tanh_lambda_tau_ + ratio) / (1 + ratio * tanh_lambda_tau_);
}

double SpreadingShape::ResistanceMax(double resistance_behind) const {
  // The first term works out to base_thickness / (k A_base), so one_dimensional_ must not be added
  // here as it is in ResistanceAverage. A source as large as the base leaves that term alone.
  const double psi = epsilon_ * tau_ / kSqrtPi + (1 - epsilon_) * Phi(resistance_behind) / kSqrtPi;
  return psi / (conductivity_ * r1_ * kSqrtPi);
}

double SpreadingShape::ResistanceAverage(double resistance_behind) const {
  const double psi = 0.5 * std::pow(1 - epsilon_, 1.5) * Phi(resistance_behind);
  return psi / (conductivity_ * r1_ * kSqrtPi) + one_dimensional_;
}

double SpreadingResistanceMax(const Spreading& s) {
  return SpreadingShape(s.source_area, s.base_area, s.base_thickness, s.conductivity)
      .ResistanceMax(s.resistance_behind);
}

double SpreadingResistanceAverage(const Spreading& s) {
  return SpreadingShape(s.source_area, s.base_area, s.base_thickness, s.conductivity)
      .ResistanceAverage(s.resistance_behind);
}

}  // namespace heatsink::sizing
