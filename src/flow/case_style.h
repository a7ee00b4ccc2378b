// The six case styles that have an interface table, named where the screens
// hand one on. Each one's number is its key on the case-style menu.
#pragma once

namespace heatsink {

enum class CaseStyle { TO3 = 1, TO66, TO218, TO220, DO4, DO5 };

constexpr int CaseStyleNumber(CaseStyle style) { return static_cast<int>(style); }

}  // namespace heatsink
