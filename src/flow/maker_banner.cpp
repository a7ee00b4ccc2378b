/*
 * Prints name and slogan as one coloured line, then a row of half blocks across the screen.
 */
#include "flow/maker_banner.h"

#include <string>
#include <string_view>

#include "console/cp437_text.h"

namespace heatsink {
namespace {

constexpr std::string_view kMakerName = "   Dravenholt, Inc.  ";
constexpr std::string_view kSlogan = "        Heat sinks engineered for reliability     ";
// The padding spaces count: 21 + 50 fills 71 columns, and an edit that changes either width fails
// to compile.
static_assert(kMakerName.size() == 21);
static_assert(kSlogan.size() == 50);

}  // namespace

void MakerBanner(Console& console) {
  console.PrintLine(
      {{kMakerName, color::kBanner}, {kSlogan, color::kHighlight.WithBorder(Border::LightGrey)}});
  console.SetColor(color::kWhiteOnGrey);
  console.Print(Cp437Repeated("▀", Screen::kCols));
}

}  // namespace heatsink
