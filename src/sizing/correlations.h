// The published heat-transfer and flow correlations the rating is built
// from, each a pure function of its own groups so that it can be checked
// against its source's worked figures.
#pragma once

#include <cmath>

#include "sizing/air.h"

namespace heatsink::sizing {

// x^a and the cube root for x > 0, through exp and log: the library's pow
// and cbrt spend three to five times as long on a last-bit exactness that
// correlations fitted to a few per cent have no use for, and a search rates
// tens of thousands of sinks.
inline double RaisedTo(double x, double a) { return x > 0 ? std::exp(a * std::log(x)) : 0; }
inline double CubeRoot(double x) { return RaisedTo(x, 1.0 / 3); }

// Ra = g beta dT x³ / (nu alpha) for a length x.
double Rayleigh(const AirProperties& air, double rise, double length);

// Vertical parallel-plate channels, Bar-Cohen & Rohsenow 1984 (also
// Incropera section 9.7, Çengel & Ghajar eq. 9-31): the Elenbaas number of a
// gap b on plates of height L, and the channel's Nu_b = h b / k.
double Elenbaas(const AirProperties& air, double rise, double gap, double length);
double BarCohenRohsenowNu(double elenbaas);
// The gap of most heat per volume for plates of height L: 2.714 L Ra_L^-1/4.
double OptimumVerticalGap(const AirProperties& air, double rise, double length);
inline constexpr double kElenbaasLow = 0.1;
inline constexpr double kElenbaasHigh = 1e5;

// An isolated vertical plate, Churchill & Chu 1975, over the whole range of
// Ra: the mean Nu on its height.
double ChurchillChuVerticalNu(double rayleigh, double prandtl);
// A hot plate facing down (Incropera eq. 9.32, 1e5 <= Ra <= 1e10): the mean
// Nu on the length area / perimeter.
double HotPlateFacingDownNu(double rayleigh);

// Fins up on a horizontal base, Tari & Mehrtash 2013: Nu_b = h b / k from
// Ra_b (on the gap) and the fins' height H and length L.
double TariMehrtashNu(double rayleigh_gap, double gap, double fin_height, double length);
struct TariMehrtashRanges {
  bool gap_to_height;     // b/H 0.35-2.94
  bool height_to_length;  // H/L 0.015-0.1
  bool gap_to_length;     // b/L 0.026-0.059
};
TariMehrtashRanges TariMehrtashInRange(double gap, double fin_height, double length);

// Developing laminar flow between plates, Teertstra, Yovanovich & Culham
// (as given by Simons 2003): Nu_b from Re_b* = Re_b b / L. The h it gives
// refers to the inlet air.
double TeertstraNu(double reynolds_star, double prandtl);
inline constexpr double kLaminarReynoldsLimit = 2300;

// Straight rectangular fin: tanh(m Lc)/(m Lc), m = sqrt(h P / (k Ac)),
// P = 2 (L + t), Ac = L t. Lc is the corrected (tip-counting) height.
double FinEfficiency(double h, double conductivity, double thickness, double length,
                     double corrected_height);

// Pressure drop along a ducted plate-fin sink (Culham & Muzychka 2001, as
// given by Simons 2003): channel entry and exit losses and the apparent
// friction of developing flow in a b x H duct.
struct ChannelFlow {
  double width;       // W of the sink (for the open-area ratio)
  double length;      // L, along the flow
  double fin_height;  // H
  double gap;         // b
  int fin_count;
  double fin_thickness;
  double speed;  // mean between the fins, m/s
};
double PressureDrop(const ChannelFlow& flow, const AirProperties& air);
double HydraulicDiameter(double gap, double fin_height);

// Heat through a channel's opening treated as a grey cavity of emissivity
// eps (walls of area walls, black opening of area opening), per unit of
// sigma (Ts^4 - Ta^4): an effective area.
double CavityRadiationArea(double opening, double walls, double emissivity);

// Spreading from a centred source into a base (Lee, Song, Au & Moran 1995,
// as given by S. Lee 1998), from the areas as equivalent circles. The
// resistance behind the base (R0) sets its Biot number. Both forms include
// the 1-D conduction through the base.
struct Spreading {
  double source_area;
  double base_area;
  double base_thickness;
  double conductivity;
  double resistance_behind;  // R0, K/W
};
double SpreadingResistanceMax(const Spreading& s);      // under the source's centre
double SpreadingResistanceAverage(const Spreading& s);  // over the source

// The part of the spreading calculation that does not depend on R0, for a
// loop that changes only R0.
class SpreadingShape {
 public:
  SpreadingShape(double source_area, double base_area, double base_thickness, double conductivity);
  double ResistanceMax(double resistance_behind) const;
  double ResistanceAverage(double resistance_behind) const;

 private:
  double Phi(double resistance_behind) const;
  double epsilon_, tau_, r1_, r2_, lambda_, tanh_lambda_tau_, conductivity_, one_dimensional_;
};

}  // namespace heatsink::sizing
