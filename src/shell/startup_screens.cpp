/*
 * Shows the two opening screens and leads to the main menu. ProgramStart prepares the console and
 * names the maker screen, which waits for a key and names the purpose screen, which does the same
 * for the main menu. Both screens share a banner at the top and a prompt on the last row, while
 * the boxes between them are put together from pieces whose widths must agree.
 */
#include <array>
#include <string>
#include <string_view>

#include "console/cp437_text.h"
#include "console/text_rows.h"
#include "flow/labels.h"
#include "shell/shell_screens.h"

namespace heatsink {
namespace {

// The inner width of the plant box. The two rules of 13 and the 29-character heading in its top
// edge also make 55, as does the plain rule between plants, so all of them have to change
// together.
constexpr int kAddressWidth = 55;

// The plant addresses: three, three and four rows.
constexpr std::array<std::string_view, 3> kFirstPlant = {
    " Dravenholt, Inc.  1400 Keller Mill Road",
    " Harwick, Ohio 44612          Phone (216) 555-0140",
    " Telex 98-4417                Fax   (216) 555-0149",
};
constexpr std::array<std::string_view, 3> kSecondPlant = {
    " Dravenholt Thermal Products  22 Quarry Lane",
    " Millbrook, New Hampshire 03774  Phone (603) 555-0182",
    " Telex 94-2260                   Fax   (603) 555-0188",
};
constexpr std::array<std::string_view, 4> kThirdPlant = {
    " Dravenholt Europe Ltd.  Unit 7, Fenwick Estate",
    " Ashby Road, Coalbridge, Leicestershire LE67 9QX",
    " England                Phone (0530) 555 214",
    " Telex 341775           Fax   (0530) 555 219",
};

// A row of the plant locations box, indented by 12 blanks.
std::string BoxRow(std::string_view utf8) { return std::string(12, ' ') + Cp437(utf8); }

// The row count is a template parameter because the plants differ in their number of rows.
template <std::size_t N>
void AddressRows(Console& console, const std::array<std::string_view, N>& rows) {
  for (std::string_view row : rows) {
    std::string text(row);
    // Pads a short row to the right edge and cuts a longer one at 55. It counts bytes, which equal
    // columns only for plain ASCII, so it has to happen before the box edges, multibyte in UTF-8,
    // are added.
    text.resize(kAddressWidth, ' ');
    console.PrintLine(BoxRow("│" + text + "│"));
  }
}

// Both start-up screens clear in the colours in force and begin with the banner.
void ClearWithBanner(Console& console) {
  console.ClearScreen();
  console.SetColor(color::kHighlight.WithBorder(Border::LightGrey));
  MakerBanner(console);
}

// Places itself, so it works wherever the text above ended. No line end follows the prompt on the
// last row, so nothing asks the screen to scroll.
void ContinueLine(Console& console) {
  console.SetColor(color::kGreyPrompt);
  console.MoveCursor(Screen::kRows, 30);
  console.Print("Press any key to continue...");
}

// The maker screen is drawn apart from its wait for a key, and never
// inlined into it: the web edition rewrites only the functions that wait
// (asyncify_remove.txt), and this is the largest function of the start.
[[gnu::noinline]] void DrawMakerScreen(Console& console) {
  ClearWithBanner(console);

  console.PrintLine({{"                ┌─────────", color::kFrame},
                     {"HEATSINK SELECTION PROGRAM", color::kWhiteOnGrey},
                     {"─────────┐", color::kFrame}});
  PrintLines(console, {"        ┌───────┴──────┐           ┌───────┐           ┌─────┴──────┐",
                       "        │Program Design├───────────┤Version├───────────┤Source  Code│"});
  // The row is split into runs so that the names and the version get colours of their own while
  // the edges keep the frame colour. Each cell must still match the one above: the version's 5
  // characters and the 2 blanks opening the next run make 7, the width of "Version".
  console.PrintLine({{"        │", color::kFrame},
                     {" Torvin Haske", color::kCreditName},
                     {" │           │", color::kFrame},
                     {"  1.4", color::kWhiteOnGrey},
                     {"  │           │", color::kFrame},
                     {" Jem Corlay", color::kCreditName},
                     {" │", color::kFrame}});
  PrintLines(console, {"        └──────────────┘           └───────┘           └────────────┘"});

  console.SetColor(color::kReleaseDate);
  console.CenterText("Release Date:July 15, 1988", 9);
  // Set before the blanks and the box, which would otherwise be drawn in the colour of the release
  // date.
  console.SetColor(color::kHighlight.WithBorder(Border::LightGrey));
  console.Print(std::string(9, ' '));
  console.PrintLine(std::string(7, ' '));

  const std::string rule = Repeated("─", 55);
  console.PrintLine(
      BoxRow("┌" + Repeated("─", 13) + "Manufacturing Plant Locations" + Repeated("─", 13) + "┐"));
  AddressRows(console, kFirstPlant);
  console.PrintLine(BoxRow("├" + rule + "┤"));
  AddressRows(console, kSecondPlant);
  console.PrintLine(BoxRow("├" + rule + "┤"));
  AddressRows(console, kThirdPlant);
  // This edge closes a box of 14 rows: ten of addresses, two dividers and the top and bottom. The
  // cursor stays on this row, as ContinueLine moves it anyway.
  console.Print(BoxRow("└" + rule + "┘"));

  ContinueLine(console);
}

}  // namespace

// Draws nothing itself. The result of Labels() is discarded because the call is made only to have
// the labels ready before a screen needs them.
Next ProgramStart(Session& session) {
  session.console.SetColor(color::kHighlight.WithBorder(Border::LightGrey));
  session.console.ClearScreen();
  (void)Labels();
  return Go(ScreenId::MakerScreen);
}

Next MakerScreen(Session& session) {
  DrawMakerScreen(session.console);
  session.console.WaitAnyKey();
  return Go(ScreenId::PurposeScreen);
}

Next PurposeScreen(Session& session) {
  Console& console = session.console;
  ClearWithBanner(console);
  // The banner ends in the colour of its rule, so the highlight has to be set again before the
  // text.
  console.SetColor(color::kHighlight.WithBorder(Border::LightGrey));
  console.PrintLine();

  PrintLines(console, {"      Dravenholt Inc. has designed this program as an aid to our customers",
                       "      , representatives, and distributors."});
  console.SetColor(color::kWhiteForeground);
  PrintLines(console, {"", "", "      This program will provide:", "", "", ""});
  console.SetColor(color::kBlackForeground);
  PrintLines(console, {"           *       Assistance in thermal calculations.", "",
                       "           *       Assistance in selecting the appropriate product",
                       "                   meeting the needs of your design.", "",
                       "           *       Graphic presentations of the product(s)",
                       "                   meeting you design needs with general dimensional",
                       "                   information.", "",
                       "           *       Hardcopy output of the products that meet your",
                       "                   requirement."});

  ContinueLine(console);
  console.WaitAnyKey();
  // No notice is passed, so RunScreen opens the menu with MainMenuNotice::None.
  return Go(ScreenId::MainMenu);
}

}  // namespace heatsink
