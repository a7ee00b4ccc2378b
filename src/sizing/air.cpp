#include "sizing/air.h"

#include <cmath>

namespace heatsink::sizing {
namespace {

constexpr double kPressure = 101325;     // Pa
constexpr double kGasConstant = 287.05;  // J/(kg K), dry air
constexpr double kHeatCapacity = 1007;   // J/(kg K), within 0.5 % from 250 to 400 K
constexpr double kReference = 273.15;    // K

// Sutherland: x = x0 (T/T0)^1.5 (T0 + S)/(T + S).
double Sutherland(double x0, double sutherland, double kelvin) {
  const double ratio = kelvin / kReference;
  return x0 * ratio * std::sqrt(ratio) * (kReference + sutherland) / (kelvin + sutherland);
}

}  // namespace

AirProperties AirAt(double kelvin) {
  AirProperties air{};
  air.density = kPressure / (kGasConstant * kelvin);
  air.viscosity = Sutherland(1.716e-5, 110.4, kelvin);
  air.conductivity = Sutherland(0.0241, 194, kelvin);
  air.heat_capacity = kHeatCapacity;
  air.prandtl = air.viscosity * kHeatCapacity / air.conductivity;
  air.kinematic_viscosity = air.viscosity / air.density;
  air.diffusivity = air.kinematic_viscosity / air.prandtl;
  air.expansion = 1 / kelvin;
  return air;
}

}  // namespace heatsink::sizing
