// A candidate kept in a small text file of its own: NAME.SNK, one line of
// blank-separated key=value pairs (sizes in mm, resistances in °C/W),
// ending in a line feed, so that a choice can be kept or sent on.
#pragma once

#include <string>
#include <string_view>

#include "sizing/search.h"
#include "sizing/sizing_types.h"

namespace heatsink::selector {

// The typed name (code page 437) in UTF-8, with ".SNK" added.
std::string CandidateFileName(std::string_view typed);

// "heatsink-candidate width_mm=100 length_mm=100 ... in_range=yes\n".
std::string CandidateRecord(const sizing::Requirement& r, const sizing::Candidate& c);

}  // namespace heatsink::selector
