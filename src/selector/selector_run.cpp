/*
 * Turns a parsed command line into an answer on out and an exit status, with faults on err.
 * RunSelector picks the branch by the kind of request; RunRate rates one sink, while RunSelect
 * reads a saved calculation when one is named, has RequirementFor merge it with the typed values,
 * and searches with the result. Faults travel up as Outcome failures carrying a reason, and
 * RunSelector alone turns them into messages. Nothing is kept between calls.
 */
#include "selector/selector_run.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <variant>

#include "calc/methods.h"
#include "selector/selector_report.h"
#include "sizing/rating.h"
#include "sizing/search.h"

namespace heatsink::selector {
namespace {

using sizing::Outcome;

// Usage and a failed write share status 1, so a caller can tell them apart only by what is on err;
// a request that was refused gives 2.
constexpr int kStatusDone = 0;
constexpr int kStatusUsage = 1;
constexpr int kStatusCannotWrite = 1;
constexpr int kStatusRefused = 2;

// %g keeps six significant digits and drops trailing zeros, so -0.5 shows as "-0.5" and 20.0 as
// "20".
std::string Shown(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// A text that did not arrive (a closed pipe, a full disk) is a failure.
bool Write(std::FILE* out, std::string_view text) {
  // The flush is part of the test: fwrite may only fill the stream's buffer, and a full disk would
  // then show up after success had been reported.
  return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
}

int Refused(std::FILE* err, std::string_view reason) {
  // A string_view need not end in a null, so its length goes along as the precision.
  std::fprintf(err, "selector: %.*s\n", static_cast<int>(reason.size()), reason.data());
  return kStatusRefused;
}

int Answer(std::FILE* out, std::FILE* err, std::string_view text, const char* what) {
  if (Write(out, text)) return kStatusDone;
  std::fprintf(err, "selector: cannot write the %s: %s\n", what, std::strerror(errno));
  return kStatusCannotWrite;
}

}  // namespace

Outcome<RatedSink> RunRate(const RateRequest& request) {
  RatedSink rated{request.sink, request.conditions, request.footprint, request.best_fin_count, {}};
  // Two ways to a sink: with best_fin_count the search's sink replaces the typed one, and
  // otherwise the typed geometry is checked here before it is rated.
  if (request.best_fin_count) {
    Outcome<sizing::PlateFinSink> best =
        sizing::WithBestFinCount(request.sink, request.conditions, request.footprint);
    if (!best) return Outcome<RatedSink>::Failure(best.reason());
    rated.sink = best.value();
  } else if (auto fault = sizing::GeometryFault(request.sink)) {
    return Outcome<RatedSink>::Failure(*fault);
  }
  // Rates rated.sink, not request.sink, since the fin count may have just been replaced.
  Outcome<sizing::Rating> rating =
      sizing::RatePlateFin(rated.sink, request.conditions, request.footprint);
  if (!rating) return Outcome<RatedSink>::Failure(rating.reason());
  rated.rating = std::move(rating.value());
  return rated;
}

Outcome<sizing::Requirement> RequirementFor(const SelectRequest& request, const SavedCalc* saved) {
  sizing::Requirement r = request.requirement;
  const TypedRequirement& typed = request.typed;
  if (saved != nullptr) {
    // The files hold the whole form; only what the method asks for is the
    // user's (B and C leave Tj and RΘjc from an earlier pass).
    const std::optional<SavedInputs> inputs = InputsOf(*saved);
    if (!inputs)
      return Outcome<sizing::Requirement>::Failure(request.from_file + ": not a saved calculation");
    // These assignments come before the typed ones below, and that order is what lets a typed
    // value win. What the file leaves empty also replaces what the request held.
    r.ambient = inputs->ta;
    r.power = inputs->pd;
    r.rsa_max = inputs->result;  // RΘsa, or RΘca for method D
    r.tj = inputs->tj;
    r.rjc = inputs->rjc;
    r.rcs = inputs->rcs;
  }
  if (typed.rsa_max) r.rsa_max = *typed.rsa_max;
  if (typed.power) r.power = *typed.power;
  if (typed.ambient) r.ambient = *typed.ambient;
  if (typed.rjc) r.rjc = *typed.rjc;
  if (typed.rcs) r.rcs = *typed.rcs;

  // Checked after the merge, so a typed value can stand in for an unusable one: a file with Pd 0
  // passes once 20 W is typed. Without a file these checks are skipped. Each is written as !(x >
  // limit) so that a NaN is refused too.
  if (saved != nullptr) {
    const std::string& file = request.from_file;
    // Method D's figure is RΘca, so the message must name the figure the file really holds.
    const std::string_view label =
        MethodFromNumber(saved->file_method) == Method::D ? "RΘca" : "RΘsa";
    if (!(r.rsa_max > 0))
      return Outcome<sizing::Requirement>::Failure(file + ": " + std::string(label) + " max " +
                                                   Shown(r.rsa_max) +
                                                   " °C/W: no heat sink can do it");
    if (!(r.power > 0))
      return Outcome<sizing::Requirement>::Failure(file + ": Pd " + Shown(r.power) +
                                                   " W: the power must be above 0 W");
    if (!(r.ambient > -273.15))
      return Outcome<sizing::Requirement>::Failure(file + ": Ta " + Shown(r.ambient) +
                                                   " °C is below absolute zero");
  }
  return r;
}

Outcome<SelectedSinks> RunSelect(const SelectRequest& request, FileStore& files) {
  SelectedSinks selected;
  std::optional<SavedCalc> saved;
  if (!request.from_file.empty()) {
    FileResult<SavedCalc> read = LoadSavedCalc(files, request.from_file);
    if (!read)
      return Outcome<SelectedSinks>::Failure("cannot read " + request.from_file + ": " +
                                             std::string(read.message()));
    saved = std::move(read.value());
    // The method is kept with the path so that the answer can say where its requirement came from.
    selected.source = {request.from_file, MethodFromNumber(saved->file_method)};
  }
  // A null pointer stands for "no file"; saved outlives the call, so the pointer stays good
  // throughout it.
  Outcome<sizing::Requirement> requirement = RequirementFor(request, saved ? &*saved : nullptr);
  if (!requirement) return Outcome<SelectedSinks>::Failure(requirement.reason());
  // Stores the merged requirement, so the answer reports the values that were searched with, not
  // just the typed ones.
  selected.requirement = requirement.value();
  selected.rank = request.options.rank;
  Outcome<sizing::Selection> selection =
      sizing::SelectPlateFins(selected.requirement, request.options);
  if (!selection) return Outcome<SelectedSinks>::Failure(selection.reason());
  selected.selection = std::move(selection.value());
  return selected;
}

int RunSelector(const std::vector<std::string_view>& args, std::FILE* out, std::FILE* err,
                FileStore& files) {
  Outcome<Request> parsed = ParseCommandLine(args);
  if (!parsed) return Refused(err, parsed.reason());
  const Request& request = parsed.value();
  if (std::holds_alternative<NoArguments>(request)) {
    // The full-screen program's place; until it is there, the usage.
    Write(err, ShortUsage());
    // The status is the same whether or not the usage text could be written.
    return kStatusUsage;
  }
  if (std::holds_alternative<HelpRequest>(request))
    return Answer(out, err, UsageText(), "usage text");
  if (std::holds_alternative<VersionRequest>(request))
    return Answer(out, err, VersionLine(), "version text");
  if (const auto* rate = std::get_if<RateRequest>(&request)) {
    Outcome<RatedSink> rated = RunRate(*rate);
    if (!rated) return Refused(err, rated.reason());
    return Answer(
        out, err,
        rate->format == OutputFormat::kJson ? RateJson(rated.value()) : RateTable(rated.value()),
        "rating");
  }
  // The other kinds have all returned by now. A kind added to Request needs its own branch above,
  // or std::get throws here.
  const SelectRequest& select = std::get<SelectRequest>(request);
  Outcome<SelectedSinks> selected = RunSelect(select, files);
  if (!selected) return Refused(err, selected.reason());
  return Answer(out, err,
                select.format == OutputFormat::kJson ? SelectJson(selected.value())
                                                     : SelectTable(selected.value()),
                "list of sinks");
}

}  // namespace heatsink::selector
