// A candidate's predicted RΘsa against the approach air speed, drawn as a
// text plot with the requirement as a line, for the candidate page.
#pragma once

#include <optional>
#include <span>

#include "console/console.h"
#include "selector/cell_region.h"

namespace heatsink::selector {

struct SpeedPoint {
  double speed;  // m/s ahead of the sink; 0 is still air
  double rsa;    // °C/W
};

// The lowest speed at which RΘsa is at most the requirement, between two
// points by a straight line; none when no point meets it. Points go up in speed.
std::optional<double> SpeedThatMeets(std::span<const SpeedPoint> points, double requirement);

// RΘsa up the left, speed along the bottom, the requirement (the largest
// RΘsa allowed) across; the points that meet it stand out, and a note says
// from what speed. Nothing outside the region changes; the colours in force are kept.
void DrawSpeedPlot(Console& console, std::span<const SpeedPoint> points, double requirement,
                   CellRegion region);

}  // namespace heatsink::selector
