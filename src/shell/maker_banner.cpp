/*
 * Prints the name, slogan and rule from the cursor on, neither clearing nor positioning, and
 * leaves kWhiteOnGrey in force for the caller.
 */
#include <string>
#include <string_view>

#include "console/cp437_text.h"
#include "shell/shell_screens.h"

namespace heatsink {
namespace {

constexpr std::string_view kMakerName = "   Dravenholt, Inc.  ";
constexpr std::string_view kSlogan = "        Heat sinks engineered for reliability     ";
static_assert(kMakerName.size() == 21);
static_assert(kSlogan.size() == 50);

}  // namespace

void MakerBanner(Console& console) {
  console.SetColor(color::kBanner);
  console.PrintText(kMakerName, false);
  console.SetColor(color::kHighlight.WithBorder(Border::LightGrey));
  console.PrintText(kSlogan, true);
  console.SetColor(color::kWhiteOnGrey);
  // The byte is already in code page 437, so it needs no Cp437 conversion.
  console.PrintText(std::string(80, '\xDF'), false);
}

}  // namespace heatsink
