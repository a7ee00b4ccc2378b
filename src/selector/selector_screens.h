// selector's full-screen screens. Each draws, reads keys and returns the
// next screen as a value; none calls another.
#pragma once

#include <string_view>

#include "selector/selector_session.h"

namespace heatsink::selector {

// The title: "HEATSINK SELECTION", the version and what the program does.
SelectorNext TitleScreen(SelectorSession& session);
// The requirement: loaded from a saved calculation or typed, then searched.
SelectorNext RequirementForm(SelectorSession& session, std::string_view notice);
// The ranked candidates, ten to a page, or the closest and what stops them;
// a notice for row 24 when one is given (a way back that did not start).
SelectorNext CandidateList(SelectorSession& session, ListPage page, std::string_view notice = {});
// One candidate: its figures, its profile, RΘsa against air speed, a save.
SelectorNext CandidatePage(SelectorSession& session, CandidateIndex index);

// Rows of the list and the page that the keys of both share.
inline constexpr int kNoticeRow = 24;
inline constexpr int kListPageSize = 10;
// The list holds this many candidates: four pages.
inline constexpr int kListLength = 40;

}  // namespace heatsink::selector
