// The colour settings of the system, each named by what it shows. The
// numbers are the console's (foreground 0-31, 16 and above blinking;
// background 0-15), and this table is the only place that writes them.
#pragma once

#include <optional>

namespace heatsink {

// The colour of the screen border, where a screen sets one.
enum class Border { LightGrey = 7, BrightWhite = 15 };

struct ColorSetting {
  int foreground;
  std::optional<int> background = std::nullopt;  // none: the background in force is kept
  std::optional<int> border = std::nullopt;      // none: the border in force is kept

  // The same colours with the border set as well.
  constexpr ColorSetting WithBorder(Border with) const {
    return {foreground, background, static_cast<int>(with)};
  }
  friend constexpr bool operator==(const ColorSetting&, const ColorSetting&) = default;
};

namespace color {

// Bright white on black: ordinary text on black screens.
inline constexpr ColorSetting kText{15, 0};
// Black on light grey: key labels of the method menu and the interface
// screens, legend texts, shown values; the ordinary text of light-grey screens.
inline constexpr ColorSetting kHighlight{0, 15};
// Blinking bright white on black: "Press any key" lines, "(Y/N)", "ERROR".
inline constexpr ColorSetting kBlinkPrompt{31, 0};
// Blinking red on light grey: "Press any key" and option prompts there.
inline constexpr ColorSetting kGreyPrompt{20, 15};
// Bright white on red: the maker banner and the main-menu key labels.
inline constexpr ColorSetting kBanner{15, 4};
// Bright white on light grey: the row of upper half blocks, the program's
// title and version on the maker screen.
inline constexpr ColorSetting kWhiteOnGrey{15, 7};
// Blue on light grey: frames on the maker screen.
inline constexpr ColorSetting kFrame{1, 15};
// Light blue on light grey: names in the credits box.
inline constexpr ColorSetting kCreditName{9, 15};
// Red on light grey: the release date line.
inline constexpr ColorSetting kReleaseDate{4, 15};
// Black on black: set just before clearing a screen that is to be black.
inline constexpr ColorSetting kBlack{0, 0};

// The foreground alone, keeping the background in force.
inline constexpr ColorSetting kWhiteForeground{15, std::nullopt};
inline constexpr ColorSetting kBlackForeground{0, std::nullopt};

// The selector's candidate page
// Light grey on black: the sink's metal in its profile.
inline constexpr ColorSetting kProfileMetal{7, 0};
// Bright white on black: the profile's dimensions, fin count, break mark and its page.
inline constexpr ColorSetting kProfileLabel{15, 0};
// Light grey on black: the speed plot's axes, their figures and units, and the page around them.
inline constexpr ColorSetting kPlotAxis{7, 0};
// Bright yellow on black: the plot's points where the sink falls short of the requirement.
inline constexpr ColorSetting kPlotCurve{14, 0};
// Bright green on black: the points and curve where it meets it, and the speed it does so from.
inline constexpr ColorSetting kPlotMeets{10, 0};
// Bright red on black: the requirement's line and figure, and the note that it is not met.
inline constexpr ColorSetting kPlotRequirement{12, 0};

}  // namespace color
}  // namespace heatsink
