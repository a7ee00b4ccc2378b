/*
 * Turns the values of a requirement form into the requirement that the sizing code takes: lengths
 * go from millimetres to metres, the margin from percent to a fraction, and list positions become
 * materials, finishes and footprints. Ranges are not checked here.
 */
#include <cmath>

#include "selector/selector_session.h"
#include "sizing/materials.h"

namespace heatsink::selector {
namespace {

constexpr double kMm = 1e-3;

sizing::Orientation OrientationOf(CoolingChoice cooling) {
  return cooling == CoolingChoice::kStillFinsUp ? sizing::Orientation::kBaseHorizontalUp
                                                : sizing::Orientation::kFinsVertical;
}

// A negative index turns into a huge unsigned one, so it fails the size test like one past the
// end, and the first entry is taken. The list must not be empty.
template <typename T>
const T& Pick(std::span<const T> choices, int index) {
  return choices[static_cast<std::size_t>(index) < choices.size() ? static_cast<std::size_t>(index)
                                                                  : 0];
}

}  // namespace

sizing::Requirement RequirementOf(const RequirementFields& f) {
  sizing::Requirement r;
  r.rsa_max = f.rsa_max;
  r.power = f.power;
  r.ambient = f.ambient;
  r.tj = f.tj;
  r.rjc = f.rjc;
  r.rcs = f.rcs;
  // 10 percent becomes 0.1.
  r.margin = f.margin / 100.0;
  r.max_width = f.max_width * kMm;
  r.max_length = f.max_length * kMm;
  r.max_height = f.max_height * kMm;
  if (f.cooling == CoolingChoice::kForced)
    r.cooling = sizing::ForcedAir{f.air_speed, sizing::Orientation::kFinsVertical};
  else
    r.cooling = sizing::StillAir{OrientationOf(f.cooling)};
  r.material = Pick(sizing::Materials(), f.material);
  r.finish = Pick(sizing::Finishes(), f.finish);
  switch (f.device) {
    case DeviceChoice::kCaseStyle:
      r.footprint = Pick(sizing::CaseStyleFootprints(), f.case_style);
      break;
    case DeviceChoice::kTypedFootprint:
      r.footprint = sizing::RectangleFootprint(f.source_width * kMm, f.source_length * kMm);
      break;
    case DeviceChoice::kWholeBase: r.footprint = sizing::WholeBaseFootprint(); break;
  }
  return r;
}

}  // namespace heatsink::selector
