#include "sizing/search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "sizing/air.h"
#include "sizing/correlations.h"
#include "sizing/rating.h"

namespace heatsink::sizing {
namespace {

constexpr double kMm = 1e-3;
// Near the R10 and R20 series, as extruders' catalogues step their sizes.
constexpr std::array kWidths{25 * kMm,  32 * kMm,  40 * kMm,  50 * kMm,  63 * kMm,  80 * kMm,
                             100 * kMm, 125 * kMm, 160 * kMm, 200 * kMm, 250 * kMm, 300 * kMm};
constexpr std::array kLengths = kWidths;
constexpr std::array kFinHeights{6 * kMm,  10 * kMm, 15 * kMm, 20 * kMm, 25 * kMm,
                                 30 * kMm, 40 * kMm, 50 * kMm, 60 * kMm, 80 * kMm};
constexpr std::array kFinThicknesses{1 * kMm, 1.5 * kMm, 2 * kMm, 3 * kMm};
constexpr std::array kBaseThicknesses{3 * kMm, 4 * kMm, 5 * kMm, 6 * kMm, 8 * kMm, 10 * kMm};
// A tolerance for comparing grid sizes with a typed limit.
constexpr double kSlack = 1e-9;

// Extrusions pair thin fins with short ones and thick bases with wide
// ones: two fin thicknesses for each fin height, one base for each width.
std::span<const double> FinThicknessesFor(double fin_height) {
  const std::span<const double> all = kFinThicknesses;
  if (fin_height <= 15 * kMm) return all.subspan(0, 2);
  if (fin_height <= 40 * kMm) return all.subspan(1, 2);
  return all.subspan(2, 2);
}

double BaseFor(double width) {
  if (width <= 32 * kMm) return kBaseThicknesses[0];
  if (width <= 50 * kMm) return kBaseThicknesses[1];
  if (width <= 80 * kMm) return kBaseThicknesses[2];
  if (width <= 125 * kMm) return kBaseThicknesses[3];
  if (width <= 200 * kMm) return kBaseThicknesses[4];
  return kBaseThicknesses[5];
}

std::string Figure(double value, const char* unit) {
  char text[48];
  std::snprintf(text, sizeof text, "%.3g %s", value, unit);
  return text;
}

template <std::size_t n>
std::vector<double> Clipped(const std::array<double, n>& sizes, std::optional<double> limit) {
  std::vector<double> kept;
  for (const double size : sizes)
    if (!limit || size <= *limit + kSlack) kept.push_back(size);
  return kept;
}

// The fin counts worth rating: in still air the count nearest the optimum
// gap and its two neighbours; in forced air every count the gap allows.
std::vector<int> CountsToTry(const Requirement& r, double width, double length, double height,
                             double thickness) {
  const double least_gap = std::max(MinimumGap(r.cooling), height / kMaxFinHeightInGaps);
  const auto allowed = AllowedFinCounts(width, thickness, least_gap);
  std::vector<int> counts;
  if (!allowed) return counts;
  if (std::holds_alternative<ForcedAir>(r.cooling)) {
    for (int n = allowed->fewest; n <= allowed->most; ++n) counts.push_back(n);
    return counts;
  }
  // The rise the fins will run at, near enough for the optimum gap.
  const double rise = std::max(r.power * r.target(), 1.0);
  const AirProperties film = AirAt(r.ambient + kKelvinOffset + rise / 2);
  const double gap = OptimumVerticalGap(film, rise, length);
  const int nearest = static_cast<int>(std::lround((width + gap) / (thickness + gap)));
  for (int n = nearest - 1; n <= nearest + 1; ++n)
    if (n >= allowed->fewest && n <= allowed->most) counts.push_back(n);
  if (counts.empty()) counts.push_back(nearest < allowed->fewest ? allowed->fewest : allowed->most);
  return counts;
}

std::optional<std::string> RequirementFault(const Requirement& r) {
  if (!std::isfinite(r.rsa_max)) return "the largest RΘsa must be a number";
  if (r.rsa_max <= 0)
    return "a largest RΘsa of " + Figure(r.rsa_max, "°C/W") +
           ": no heat sink can do it (the device runs too hot before any sink is added)";
  if (!(r.power > 0) || !std::isfinite(r.power)) return "the power must be above 0 W";
  if (!(r.margin >= 0) || !std::isfinite(r.margin)) return "the margin must be 0 % or more";
  for (const auto& [limit, what] :
       {std::pair{r.max_width, "width"}, std::pair{r.max_length, "length"},
        std::pair{r.max_height, "height"}})
    if (limit && !(*limit > 0)) return std::string("the largest ") + what + " must be above 0 mm";
  return std::nullopt;
}

double RankKey(const Candidate& c, Rank rank) {
  return rank == Rank::kMass ? c.rating.mass : c.rating.volume;
}

// Total orders, so that the list is the same at every run.
bool Before(const Candidate& a, const Candidate& b, Rank rank) {
  const auto key = [rank](const Candidate& c) {
    return std::make_tuple(RankKey(c, rank), c.rating.rsa, c.sink.width, c.sink.length,
                           c.sink.fin_height, c.sink.base_thickness, c.sink.fin_thickness,
                           c.sink.fin_count);
  };
  return key(a) < key(b);
}

bool Closer(const Candidate& a, const Candidate& b) {
  const auto key = [](const Candidate& c) {
    return std::make_tuple(c.rating.rsa, c.rating.volume, c.sink.width, c.sink.length,
                           c.sink.fin_height, c.sink.base_thickness, c.sink.fin_thickness,
                           c.sink.fin_count);
  };
  return key(a) < key(b);
}

// The best few seen so far under an order: a heap with the worst on top.
template <typename Order>
class ShortList {
 public:
  ShortList(std::size_t size, Order order) : size_(size), order_(order) {}
  void Offer(const Candidate& c) {
    if (kept_.size() < size_) {
      kept_.push_back(c);
      std::push_heap(kept_.begin(), kept_.end(), order_);
    } else if (order_(c, kept_.front())) {
      std::pop_heap(kept_.begin(), kept_.end(), order_);
      kept_.back() = c;
      std::push_heap(kept_.begin(), kept_.end(), order_);
    }
  }
  bool full() const { return kept_.size() >= size_; }
  const Candidate& worst() const { return kept_.front(); }
  std::vector<Candidate> Sorted() && {
    std::sort_heap(kept_.begin(), kept_.end(), order_);
    return std::move(kept_);
  }

 private:
  std::size_t size_;
  Order order_;
  std::vector<Candidate> kept_;
};

// One extrusion of the grid, before its fin count is chosen.
struct Envelope {
  double width, length, fin_height, base, fin_thickness;
  double floor;  // no count of it ranks lower: its volume, or its mass with the fewest fins
};

std::vector<Envelope> Envelopes(const Requirement& r, Rank rank, const std::vector<double>& widths,
                                const std::vector<double>& lengths) {
  std::vector<Envelope> envelopes;
  for (const double width : widths)
    for (const double length : lengths) {
      // The device must sit on the base, and the spreading must hold.
      if (!FootprintFits(r.footprint, width, length) ||
          !SpreadingInRange(r.footprint, width, length))
        continue;
      for (const double height : kFinHeights) {
        const double base = BaseFor(width);
        if (r.max_height && height + base > *r.max_height + kSlack) continue;
        for (const double thickness : FinThicknessesFor(height)) {
          const double volume = width * length * (height + base);
          const double lightest =
              r.material.density * (width * length * base + 2 * thickness * height * length);
          envelopes.push_back(
              {width, length, height, base, thickness, rank == Rank::kMass ? lightest : volume});
        }
      }
    }
  std::stable_sort(envelopes.begin(), envelopes.end(),
                   [](const Envelope& a, const Envelope& b) { return a.floor < b.floor; });
  return envelopes;
}

// What keeps the closest candidate from meeting the requirement.
std::vector<std::string> Limits(const Requirement& r, const Candidate& best, double widest,
                                double longest, double tallest) {
  std::vector<std::string> limits;
  const auto at = [](double size, double largest) { return size >= largest - kSlack; };
  const auto name = [](std::optional<double> typed, const char* what, double largest) {
    return std::string(typed ? "the largest " : "the grid's largest ") + what + ", " +
           Figure(largest * 1e3, "mm");
  };
  if (at(best.sink.width, widest)) limits.push_back(name(r.max_width, "width", widest));
  if (at(best.sink.length, longest)) limits.push_back(name(r.max_length, "length", longest));
  if (at(best.sink.fin_height + best.sink.base_thickness, tallest))
    limits.push_back(name(r.max_height, "height", tallest));
  if (const auto* forced = std::get_if<ForcedAir>(&r.cooling))
    limits.push_back("the air speed, " + Figure(forced->approach_speed, "m/s") +
                     ": more air would do more");
  else
    limits.push_back("still air: forced air would do more");
  return limits;
}

// Each extrusion is listed once, with its best fin count: the one that
// ranks first of those that meet the target, and the one closest to it.
struct ExtrusionBest {
  std::optional<Candidate> meeting;
  std::optional<Candidate> closest;
  int rated = 0;
};

// Every fin count of the grid on one extrusion rated, each loop started
// from the last count's balance.
Outcome<ExtrusionBest> RateFinCounts(const Requirement& r, const Envelope& e,
                                     const Conditions& conditions, Rank rank) {
  ExtrusionBest best;
  LoopStart start{std::max(r.power * r.target(), 1.0), 0};
  for (const int count : CountsToTry(r, e.width, e.length, e.fin_height, e.fin_thickness)) {
    const PlateFinSink sink{e.width, e.length,        e.fin_height, e.base,
                            count,   e.fin_thickness, r.material,   r.finish};
    Outcome<Rating> rated = RateUnnoted(sink, conditions, r.footprint, start);
    if (!rated) return Outcome<ExtrusionBest>::Failure(rated.reason());
    ++best.rated;
    start = {rated.value().surface_rise, rated.value().loop_slope};
    Candidate candidate{sink, std::move(rated.value()), false};
    candidate.meets = candidate.rating.rsa <= r.target();
    if (candidate.meets && (!best.meeting || Before(candidate, *best.meeting, rank)))
      best.meeting = candidate;
    if (!best.closest || Closer(candidate, *best.closest)) best.closest = std::move(candidate);
  }
  return best;
}

}  // namespace

std::span<const double> GridWidths() { return kWidths; }
std::span<const double> GridLengths() { return kLengths; }
std::span<const double> GridFinHeights() { return kFinHeights; }
std::span<const double> GridFinThicknesses() { return kFinThicknesses; }
std::span<const double> GridBaseThicknesses() { return kBaseThicknesses; }

Outcome<Selection> SelectPlateFins(const Requirement& r, const SearchOptions& options) {
  if (auto fault = RequirementFault(r)) return Outcome<Selection>::Failure(*fault);
  const Conditions conditions{r.ambient, Power{r.power}, r.cooling, r.radiation};
  const std::vector<double> widths = Clipped(kWidths, r.max_width);
  const std::vector<double> lengths = Clipped(kLengths, r.max_length);
  if (widths.empty() || lengths.empty())
    return Outcome<Selection>::Failure("no sink of the grid fits: the smallest is 25 x 25 mm");
  const std::vector<Envelope> envelopes = Envelopes(r, options.rank, widths, lengths);
  if (envelopes.empty())
    return Outcome<Selection>::Failure(
        "no sink of the grid fits the sizes allowed with the device (" + r.footprint.label +
        ") on its base");

  const std::size_t keep = static_cast<std::size_t>(std::max(options.max_candidates, 1));
  const auto before = [rank = options.rank](const Candidate& a, const Candidate& b) {
    return Before(a, b, rank);
  };
  ShortList meeting(keep, before);
  ShortList closest(keep, Closer);
  Selection selection;
  double tallest = 0;
  for (const Envelope& e : envelopes) tallest = std::max(tallest, e.fin_height + e.base);
  for (const Envelope& e : envelopes) {
    // Envelopes come in rank order: once the list is full, one that cannot
    // rank before its last entry ends the search.
    if (meeting.full() && e.floor > RankKey(meeting.worst(), options.rank)) break;
    Outcome<ExtrusionBest> best = RateFinCounts(r, e, conditions, options.rank);
    if (!best) return Outcome<Selection>::Failure(best.reason());
    selection.evaluated += best.value().rated;
    if (best.value().meeting) meeting.Offer(*best.value().meeting);
    if (best.value().closest) closest.Offer(*best.value().closest);
  }
  if (selection.evaluated == 0)
    return Outcome<Selection>::Failure("no fin count of the grid fits the sizes allowed");

  std::vector<Candidate> met = std::move(meeting).Sorted();
  selection.met = !met.empty();
  if (selection.met) {
    selection.candidates = std::move(met);
  } else {
    selection.candidates = std::move(closest).Sorted();
    selection.limits =
        Limits(r, selection.candidates.front(), widths.back(), lengths.back(), tallest);
  }
  for (Candidate& c : selection.candidates)
    c.rating.warnings = RangeNotes(c.sink, conditions, r.footprint, c.rating);
  return selection;
}

}  // namespace heatsink::sizing
