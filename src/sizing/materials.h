// The extrusion alloys and surface finishes a sink can be sized in, and the
// device footprints the spreading resistance knows.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sizing/sizing_types.h"

namespace heatsink::sizing {

// 6063-T5 (the default), 6061-T6, copper.
std::span<const Material> Materials();
const Material& DefaultMaterial();
// By name, case-insensitive ("6063-T5", "6061-t6", "copper"); also "6063",
// "6061", "cu", "aluminium"/"aluminum" (6063-T5).
std::optional<Material> FindMaterial(std::string_view name);

// Black anodised (the default), clear anodised, bare.
std::span<const Finish> Finishes();
const Finish& DefaultFinish();
std::optional<Finish> FindFinish(std::string_view name);
// A finish of a typed emissivity (0 < e <= 1).
Finish CustomFinish(double emissivity);

// The six case styles of the interface tables: "TO-3", "TO-66", "TO-218",
// "TO-220", "DO-4", "DO-5", with their contact areas.
std::span<const Footprint> CaseStyleFootprints();
// By name, case-insensitive, the dash optional ("to220", "TO-220").
std::optional<Footprint> FindCaseStyleFootprint(std::string_view name);
// A typed rectangle, in metres.
Footprint RectangleFootprint(double width, double length);
Footprint WholeBaseFootprint();

// Metres as millimetres for people: "10", "12.5", "0.25" (at most two
// decimals, no trailing zeros).
std::string FormatMillimetres(double metres);

}  // namespace heatsink::sizing
