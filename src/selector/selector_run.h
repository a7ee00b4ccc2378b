// Runs what selector's command line asks for: the rating of one sink or the
// search, the saved calculation a requirement may come from, and the
// answer with its exit status.
#pragma once

#include <cstdio>
#include <string_view>
#include <vector>

#include "calc/saved_calc_file.h"
#include "console/file_store.h"
#include "selector/selector_command_line.h"
#include "selector/selector_results.h"
#include "sizing/sizing_types.h"

namespace heatsink::selector {

// The sink as typed, or with the fin count of lowest RΘsa when asked.
sizing::Outcome<RatedSink> RunRate(const RateRequest& request);

// The requirement from the typed values and, when there is one, the
// calculation saved in request.from_file (read already): the file gives
// RΘsa max (RΘca max for method D), Pd and Ta, and what its method's form
// asks for of Tj, RΘjc and RΘcs; a typed value wins over the file's.
sizing::Outcome<sizing::Requirement> RequirementFor(const SelectRequest& request,
                                                    const SavedCalc* saved);

// Reads the saved calculation, if any, and searches.
sizing::Outcome<SelectedSinks> RunSelect(const SelectRequest& request, FileStore& files);

// The whole program but its full screen: answers args (those after the
// program's name) on out, with faults on err, and returns the exit status.
// A requirement's saved calculation comes from files.
int RunSelector(const std::vector<std::string_view>& args, std::FILE* out, std::FILE* err,
                FileStore& files);

}  // namespace heatsink::selector
