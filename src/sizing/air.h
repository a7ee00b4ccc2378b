// Dry air at atmospheric pressure as an ideal gas, with Sutherland's laws
// for its viscosity and conductivity: the properties every correlation reads.
#pragma once

namespace heatsink::sizing {

inline constexpr double kKelvinOffset = 273.15;
inline constexpr double kGravity = 9.80665;                 // m/s²
inline constexpr double kStefanBoltzmann = 5.670374419e-8;  // W/(m² K⁴)

struct AirProperties {
  double density;        // kg/m³
  double viscosity;      // dynamic, Pa s
  double conductivity;   // W/(m K)
  double heat_capacity;  // J/(kg K)
  double prandtl;
  double kinematic_viscosity;  // m²/s
  double diffusivity;          // m²/s
  double expansion;            // 1/K (ideal gas: 1/T)
};

// At a temperature in kelvin: within 1 % of Incropera's table A.4 from 250
// to 400 K (textbook tables themselves differ by some 2 % in conductivity).
AirProperties AirAt(double kelvin);

}  // namespace heatsink::sizing
