// A plate-fin sink's cross-section as seen along its fins, drawn to scale in
// block glyphs with its main dimensions, for the candidate page.
#pragma once

#include "console/console.h"
#include "selector/cell_region.h"
#include "sizing/sizing_types.h"

namespace heatsink::selector {

// The base at the bottom and the fins on it, as large as the region allows
// with a row as tall as two columns are wide; W under it, H and tb beside it,
// the fin count, t and b above it. Fins too many to show apart at that scale
// are shown as the first and last few, larger, with a break between them.
// Nothing outside the region changes; the colours in force are kept.
void DrawProfile(Console& console, const sizing::PlateFinSink& sink, CellRegion region);

}  // namespace heatsink::selector
