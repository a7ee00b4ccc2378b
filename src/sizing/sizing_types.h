// The words of heat-sink sizing: a plate-fin sink, the conditions it works
// in, the device that heats it, its predicted rating and a requirement to
// meet. Lengths are metres, temperatures degrees Celsius (kelvin for rises),
// resistances °C/W, throughout the library; only the command line and the
// screens speak millimetres.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace heatsink::sizing {

struct Material {
  std::string_view name;   // as typed on the command line, e.g. "6063-T5"
  std::string_view label;  // as shown, e.g. "aluminium 6063-T5"
  double conductivity;     // W/(m K)
  double density;          // kg/m³
};

struct Finish {
  std::string_view name;   // "black-anodised", "clear-anodised", "bare", or "custom"
  std::string_view label;  // as shown
  double emissivity;       // 0 to 1 (hemispherical, total)
};

// An extruded plate-fin sink: fins across the width, running along the
// length; the outer fins flush with the base's edges.
struct PlateFinSink {
  double width = 0;           // W, across the fins
  double length = 0;          // L, along the fins (the flow; in still air vertical)
  double fin_height = 0;      // H, above the base
  double base_thickness = 0;  // tb
  int fin_count = 0;          // N
  double fin_thickness = 0;   // t
  Material material;
  Finish finish;
};

// Still-air orientations. Only the first two have a published correlation;
// the others are named so that the program can say it has none.
enum class Orientation {
  kFinsVertical,        // base vertical, fins and channels vertical
  kBaseHorizontalUp,    // base horizontal below, fins pointing up
  kFinsHorizontal,      // base vertical, fins horizontal
  kBaseHorizontalDown,  // base horizontal above, fins pointing down
};

struct StillAir {
  Orientation orientation = Orientation::kFinsVertical;
};
// Air pushed along the fins through a duct that the sink fills (no bypass).
// The speed is the approach speed over the frontal area W x H; the still-air
// orientation still decides the natural convection blended in at low speed.
struct ForcedAir {
  double approach_speed = 0;  // m/s
  Orientation orientation = Orientation::kFinsVertical;
};
using Cooling = std::variant<StillAir, ForcedAir>;

// What heats the sink: a power, or a rise of the sink above ambient held
// fixed (the rating then says what power that takes).
struct Power {
  double watts = 0;
};
struct SinkRise {
  double kelvin = 0;
};
using Heat = std::variant<Power, SinkRise>;

struct Conditions {
  double ambient = 25;  // °C
  Heat heat = Power{10};
  Cooling cooling = StillAir{};
  bool radiation = true;
};

// The device's contact with the base, for the spreading resistance. A
// footprint larger than the base counts as the whole base.
struct Footprint {
  std::string label;  // "TO-220", "10 x 15 mm", "whole base"
  double width = 0;   // 0 and 0: the whole base (no spreading)
  double length = 0;
  double area = 0;  // the contact area; width x length for a typed size
  bool whole_base() const { return area <= 0; }
};

// A model's statement about one input: inside the range its source was
// fitted or derived for, or not.
struct RangeNote {
  std::string text;  // e.g. "El 0.05 is below the Bar-Cohen & Rohsenow range (0.1-1e5)"
};

struct Rating {
  double rsa = 0;                       // sink to ambient, as measured under the device
  double spreading = 0;                 // into the base and through it (1-D conduction included)
  double convection = 0;                // 1 / convective conductance of the whole sink
  double radiation = 0;                 // 1 / radiative conductance; 0 when radiation is off
  double fin_efficiency = 0;            // of the channel faces
  double h = 0;                         // channel heat-transfer coefficient, W/(m² K)
  double h_outer = 0;                   // outer faces (still-air plate correlations), W/(m² K)
  double power = 0;                     // W
  double sink_rise = 0;                 // K, under the device
  double surface_rise = 0;              // K, of the fin surfaces (drives convection)
  double gap = 0;                       // m
  std::optional<double> pressure_drop;  // Pa, forced air only
  std::optional<double> channel_speed;  // m/s between the fins, forced air only
  double volume = 0;                    // m³ of the envelope W L (H + tb)
  double mass = 0;                      // kg
  // e.g. "Bar-Cohen & Rohsenow 1984 channels, Churchill & Chu 1975 outer
  // faces; grey-cavity radiation" (text that lives as long as the program)
  std::string_view correlation;
  std::vector<RangeNote> warnings;
  int passes = 0;  // of the loop on the sink temperature
  // How the rise the heat balance asks for moves with the rise, where the
  // loop settled: with surface_rise, a neighbouring sink's best start.
  double loop_slope = 0;
  bool in_range() const { return warnings.empty(); }
};

// What the user needs: the largest RΘsa the calculator found, the heat and
// air, and what fits.
struct Requirement {
  double rsa_max = 0;                // °C/W
  double power = 0;                  // W
  double ambient = 25;               // °C
  std::optional<double> tj;          // °C, for display
  std::optional<double> rjc;         // °C/W
  std::optional<double> rcs;         // °C/W
  double margin = 0.10;              // a candidate meets it at RΘsa <= rsa_max / (1 + margin)
  std::optional<double> max_width;   // m
  std::optional<double> max_length;  // m
  std::optional<double> max_height;  // m, overall: fins and base
  Footprint footprint;
  Cooling cooling = StillAir{};
  Material material;
  Finish finish;
  bool radiation = true;
  double target() const { return rsa_max / (1 + margin); }
};

// Where the loop on the sink temperature starts: a rise (K) and the slope
// of the balance there, if known (a neighbour's, from its Rating).
struct LoopStart {
  double rise = 30;
  double slope = 0;
};

// A result or the plain reason there is none.
template <typename T>
class [[nodiscard]] Outcome {
 public:
  Outcome(T value) : value_(std::move(value)) {}  // NOLINT: a value is a success
  static Outcome Failure(std::string reason) { return Outcome(std::move(reason), 0); }
  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  const T& value() const { return *value_; }
  T& value() { return *value_; }
  const std::string& reason() const { return reason_; }

 private:
  Outcome(std::string reason, int) : reason_(std::move(reason)) {}
  std::optional<T> value_;
  std::string reason_;
};

}  // namespace heatsink::sizing
