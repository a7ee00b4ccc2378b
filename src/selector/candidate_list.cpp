// The list of candidates: ten to a page, ranked by volume or mass, or the
// closest ones and what would change them when none meets the requirement.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/calc_file_actions.h"
#include "console/cp437_text.h"
#include "console/text_rows.h"
#include "selector/candidate_figures.h"
#include "selector/selector_screens.h"
#include "sizing/materials.h"

namespace heatsink::selector {
namespace {

constexpr int kHeadingRow = 4;
constexpr int kFirstRow = 5;
constexpr int kCountRow = 16;
constexpr int kLegendRow = 21;
constexpr int kKeysRow = 22;

void Search(SelectorSession& session) {
  session.search_failure.clear();
  sizing::Outcome<sizing::Selection> found =
      sizing::SelectPlateFins(*session.requirement, {session.rank, kListLength});
  if (found) {
    session.selection = std::move(found.value());
  } else {
    session.selection.reset();
    session.search_failure = found.reason();
  }
}

std::string Row(const sizing::Requirement& r, const sizing::Candidate& c, int number) {
  const sizing::PlateFinSink& s = c.sink;
  char text[128];
  const std::string size = Mm(s.width) + " x " + Mm(s.length) + " x " + Mm(s.fin_height);
  const std::string fins = std::to_string(s.fin_count) + " x " + Mm(s.fin_thickness);
  const std::optional<double> tj = JunctionOf(r, c.rating.rsa);
  std::snprintf(text, sizeof text, "%2d  %-15s %4s  %-8s %5s %6.0f %6s %6s %5.0f%%  %s", number,
                size.c_str(), Mm(s.base_thickness).c_str(), fins.c_str(), Mm(c.rating.gap).c_str(),
                c.rating.mass * 1e3, Figure(c.rating.rsa).c_str(), tj ? Figure(*tj).c_str() : "-",
                MarginPercent(r, c.rating.rsa), Flags(c).c_str());
  return text;
}

void DrawHeading(Console& console, const sizing::Requirement& r, std::string_view label) {
  PageHeading(console, " HEATSINK SELECTION: THE CANDIDATES ");
  console.Print(Cp437(RequirementLine(r, label)));
  console.MoveCursor(kHeadingRow, 1);
  console.Print({{" #  W x L x H, mm   base  fins x t  gap  mass g   RΘsa  Tj °C  margin flags",
                  color::kHighlight}});
}

// Where the list stands when its keys are shown and read. Nothing is listed
// when no heat sink can solve the problem: then only the keys that leave
// the list are offered.
struct ListPlace {
  bool listed = false;
  int page = 0;
  int pages = 0;
  int first = 0;  // the candidate at the top of the page, in the whole list
  int shown = 0;  // on this page
};

bool Always(const ListPlace&) { return true; }
bool WhenListed(const ListPlace& place) { return place.listed; }
bool WhenPaged(const ListPlace& place) { return place.pages > 1; }

// Both page keys are shown on every page of a list of pages; each acts only
// where there is a page to turn to.
std::optional<SelectorNext> NextPage(SelectorSession&, const ListPlace& place) {
  if (place.page + 1 >= place.pages) return std::nullopt;
  return GoTo(SelectorScreen::kList, ListPage{place.page + 1});
}

std::optional<SelectorNext> PreviousPage(SelectorSession&, const ListPlace& place) {
  if (place.page <= 0) return std::nullopt;
  return GoTo(SelectorScreen::kList, ListPage{place.page - 1});
}

// The other order: volume or mass, searched again from the first page.
std::optional<SelectorNext> OtherRank(SelectorSession& session, const ListPlace&) {
  session.rank =
      session.rank == sizing::Rank::kVolume ? sizing::Rank::kMass : sizing::Rank::kVolume;
  session.selection.reset();
  return GoTo(SelectorScreen::kList, ListPage{0});
}

std::optional<SelectorNext> ChangeRequirement(SelectorSession&, const ListPlace&) {
  return GoTo(SelectorScreen::kForm);
}

std::optional<SelectorNext> BackToCalculator(SelectorSession&, const ListPlace&) {
  return GoTo(SelectorScreen::kBackToCalculator);
}

std::optional<SelectorNext> ExitSelector(SelectorSession&, const ListPlace&) {
  return GoTo(SelectorScreen::kExit, ExitStatus{0});
}

struct ListKeyRow {
  char key;
  std::string_view label;  // after "]"
  bool (*offered)(const ListPlace&);
  // The next screen, or none when the key does nothing where the list stands.
  std::optional<SelectorNext> (*choose)(SelectorSession&, const ListPlace&);
};

// The key row after "[1-0] candidate", printed and read from these rows; a
// key acts only where it is offered.
constexpr ListKeyRow kListKeys[] = {
    {'N', "ext ", WhenPaged, NextPage},
    {'P', "revious  ", WhenPaged, PreviousPage},
    {'R', "ank  ", WhenListed, OtherRank},
    // The keys that leave the list: another requirement, the calculator, out.
    {'C', "hange  ", Always, ChangeRequirement},
    {'H', "eatsink  ", Always, BackToCalculator},
    {'X', " exit", Always, ExitSelector},
};

void PrintListKeys(Console& console, const ListPlace& place) {
  for (const ListKeyRow& row : kListKeys)
    if (row.offered(place)) PrintKey(console, row.key, row.label);
}

// A digit opens the candidate at its place on the page (0 the tenth), when
// there is one; a key of the rows acts where it is offered; any other key
// is ignored.
SelectorNext ReadListChoice(SelectorSession& session, const ListPlace& place) {
  for (;;) {
    const char key = session.console.ReadChoiceKey()[0];
    if (key >= '0' && key <= '9') {
      const int at = key == '0' ? 9 : key - '1';
      if (at < place.shown)
        return GoTo(SelectorScreen::kCandidate, CandidateIndex{place.first + at});
      continue;
    }
    for (const ListKeyRow& row : kListKeys)
      if (row.key == key && row.offered(place))
        if (std::optional<SelectorNext> next = row.choose(session, place)) return *std::move(next);
  }
}

void DrawKeys(Console& console, const ListPlace& place) {
  console.SetColor(color::kText);
  console.MoveCursor(kLegendRow, 1);
  console.Print(Cp437("flags: R outside a correlation's range, S spreading over 30 % of RΘsa,"));
  console.MoveCursor(kLegendRow + 1, 1);
  console.Print(Cp437("       E fin efficiency below 70 %"));
  console.MoveCursor(kKeysRow + 1, 1);
  console.Print({{"[", color::kText},
                 {"1", color::kHighlight},
                 {"-", color::kText},
                 {"0", color::kHighlight},
                 {"] candidate  ", color::kText}});
  PrintListKeys(console, place);
}

void DrawAdvice(Console& console, const SelectorSession& session) {
  const sizing::Selection& s = *session.selection;
  console.SetColor(color::kText);
  console.MoveCursor(kCountRow, 1);
  console.Print(Cp437("No sink in the room allowed meets it. The closest, lowest RΘsa first;"));
  console.MoveCursor(kCountRow + 1, 1);
  console.Print("what stops them:");
  int row = kCountRow + 2;
  std::vector<std::string> advice = s.limits;
  if (session.requirement->finish.emissivity < sizing::DefaultFinish().emissivity)
    advice.push_back("the finish: black anodising radiates more");
  std::string line;
  for (const std::string& limit : advice) {
    const std::string item = (line.empty() ? "  " : "; ") + limit;
    if (line.size() + item.size() > static_cast<std::size_t>(Screen::kCols) - 1) {
      console.MoveCursor(row++, 1);
      console.Print(Cp437(line));
      line = "  " + limit;
    } else {
      line += item;
    }
    if (row > kLegendRow - 1) break;
  }
  if (!line.empty() && row <= kLegendRow - 1) {
    console.MoveCursor(row, 1);
    console.Print(Cp437(line));
  }
}

}  // namespace

SelectorNext CandidateList(SelectorSession& session, ListPage asked, std::string_view notice) {
  Console& console = session.console;
  if (!session.requirement) return GoTo(SelectorScreen::kForm);
  session.errors.SetErrorTrap();
  if (!session.selection && session.search_failure.empty()) Search(session);
  const sizing::Requirement& r = *session.requirement;
  DrawHeading(console, r, session.fields.clip_on ? "RΘca" : "RΘsa");

  if (!session.selection) {
    console.SetColor(color::kText);
    console.MoveCursor(kCountRow, 1);
    console.Print(Cp437("There is no heat sink that can solve this problem:"));
    console.MoveCursor(kCountRow + 1, 1);
    console.Print(Cp437(session.search_failure.substr(0, Screen::kCols - 1)));
    console.MoveCursor(kKeysRow + 1, 1);
    const ListPlace nothing_listed;
    PrintListKeys(console, nothing_listed);
    return ReadListChoice(session, nothing_listed);
  }

  const std::vector<sizing::Candidate>& list = session.selection->candidates;
  const int pages = static_cast<int>((list.size() + kListPageSize - 1) / kListPageSize);
  const int page = std::clamp(asked.value, 0, std::max(pages - 1, 0));
  const int first = page * kListPageSize;
  const int shown = std::min(kListPageSize, static_cast<int>(list.size()) - first);
  console.SetColor(color::kText);
  for (int i = 0; i < shown; ++i) {
    console.MoveCursor(kFirstRow + i, 1);
    console.Print(Cp437(Row(r, list[static_cast<std::size_t>(first + i)], first + i + 1)));
  }
  if (session.selection->met) {
    char count[120];
    std::snprintf(count, sizeof count, "%zu%s that meet it, smallest %s first; page %d of %d",
                  list.size(),
                  list.size() >= static_cast<std::size_t>(kListLength) ? " (or more)" : "",
                  session.rank == sizing::Rank::kMass ? "mass" : "volume", page + 1, pages);
    console.MoveCursor(kCountRow, 1);
    console.Print(count);
  } else {
    DrawAdvice(console, session);
  }
  const ListPlace place{true, page, pages, first, shown};
  DrawKeys(console, place);
  if (!notice.empty()) ShowFileNotice(console, notice);
  return ReadListChoice(session, place);
}

}  // namespace heatsink::selector
