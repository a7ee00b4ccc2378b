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
  console.SetColor(15, 4);
  console.PrintText(kMakerName, false);
  console.SetColor(0, 15, 7);
  console.PrintText(kSlogan, true);
  console.SetColor(15, 7);
  console.PrintText(std::string(80, '\xDF'), false);
}

}  // namespace heatsink
