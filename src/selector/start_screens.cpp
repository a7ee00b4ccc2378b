// The title screen and the requirement form.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc_file_actions.h"
#include "calc/methods.h"
#include "calc/saved_calc_file.h"
#include "console/cp437_text.h"
#include "console/line_entry.h"
#include "console/text_rows.h"
#include "console/value_prompt.h"
#include "flow/maker_banner.h"
#include "flow/menu_rows.h"
#include "selector/candidate_figures.h"
#include "selector/selector_screens.h"
#include "sizing/materials.h"

#ifndef HEATSINK_VERSION
#error "HEATSINK_VERSION comes from the project version in CMakeLists.txt"
#endif

namespace heatsink::selector {
namespace {

// The title's frame around its name and version, and the box under it.
constexpr int kTitleInner = 42;
// The top edge comes in two pieces so that the name between them can have its own colour. 12
// dashes, the 18 characters of the name and 12 dashes make the 42 columns of kTitleInner; a change
// to the name must keep that sum.
constexpr std::string_view kTitleTopLeft = "                    ┌────────────";
constexpr std::string_view kTitleTopRight = "────────────┐";
constexpr std::string_view kTitleBottom =
    "                    └──────────────────────────────────────────┘";
constexpr std::string_view kAboutBox[] = {
    "            ┌───────────────────────────────────────────────────────┐",
    "            │ This program sizes generic extruded plate-fin heat    │",
    "            │ sinks for the thermal resistance your application     │",
    "            │ needs (RΘsa, from the thermal calculations), the power│",
    "            │ it dissipates, the air around it and the room it has. │",
    "            │                                                       │",
    "            │ Every figure is an estimate from published heat-      │",
    "            │ transfer models: confirm the choice with a maker's    │",
    "            │ data or a test.                                       │",
    "            └───────────────────────────────────────────────────────┘",
};

// Load prompt and rules as the calculator's A-C load.
constexpr std::string_view kLoadPrompt = "Enter a filename to LOAD (8 letters max. -ex.,'FORMULA')";

// The form's fixed rows. The name prompt, and later the line telling what was loaded, use the row
// after kLoadRow. The fields run from row 7 to row 20, which leaves the question on row 22 clear
// of them; a new field has to fit in between.
constexpr int kLoadRow = 4;
constexpr int kFirstFieldRow = 7;
constexpr int kEchoColumn = 70;
constexpr int kChangeRow = 22;

// One offered key of a menu: "[", the key in the highlight colour, "]".
struct MenuKey {
  char key;
  // Carries its own blanks, because PrintMenu puts nothing between one entry and the next.
  std::string_view label;
};

void PrintMenu(Console& console, std::string_view title, std::span<const MenuKey> keys) {
  console.Print({{title, color::kText}});
  for (const MenuKey& k : keys) {
    const std::string key(1, k.key);
    console.Print({{"[", color::kText}, {key, color::kHighlight}, {"]", color::kText}, {k.label}});
  }
}

// Waits for one of the offered keys; returns its place in keys.
int ReadMenuKey(Console& console, std::span<const MenuKey> keys) {
  // A key that is not offered is passed over without a word, and so is a key string that is not
  // exactly one character long. The result counts from 0, so key '1' gives 0.
  for (;;) {
    const std::string key = console.ReadChoiceKey();
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (key.size() == 1 && key[0] == keys[i].key) return static_cast<int>(i);
  }
}

bool AskYesNo(Console& console, std::string_view question, int row) {
  BlankRow(console, row);
  console.MoveCursor(row, 1);
  console.Print({{question, color::kText}, {" (Y/N)", color::kBlinkPrompt}});
  console.SetColor(color::kText);
  return ReadYesNo(console);
}

// A menu on its row; the row then shows the choice made.
int MenuField(Console& console, int row, std::string_view title, std::span<const MenuKey> keys) {
  // Blanked before the menu and again before the choice: the menu is longer than the line that
  // replaces it, and its tail would otherwise stay on the row.
  BlankRow(console, row);
  console.MoveCursor(row, 1);
  PrintMenu(console, title, keys);
  const int chosen = ReadMenuKey(console, keys);
  BlankRow(console, row);
  console.MoveCursor(row, 1);
  // The choice as words, without the blanks that part it from its key.
  std::string_view label = keys[static_cast<std::size_t>(chosen)].label;
  while (!label.empty() && label.front() == ' ') label.remove_prefix(1);
  while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
  console.Print({{title, color::kText}, {label}});
  return chosen;
}

// Both field and entry are references into the session's fields, so a value and its prompt's
// memory last from one pass over the form to the next.
void Value(SelectorSession& session, int row, std::string_view utf8_prompt, float& field,
           EntryField& entry) {
  session.console.MoveCursor(row, 1);
  ValuePrompt(session.console, session.errors, Cp437(utf8_prompt), field, entry,
              {row, kEchoColumn, row + 1});
}

// The figures of a good calculation file, as the method's form asked them.
void TakeSavedCalc(RequirementFields& f, const SavedInputs& saved, const std::string& path) {
  // For method D the saved result is RΘca. This flag is how AskFields knows to word its first
  // prompt for that figure.
  f.clip_on = saved.method == Method::D;
  f.rsa_max = saved.result;
  f.power = saved.pd;
  f.ambient = saved.ta;
  // Copied even when empty, so that a second load leaves no Tj, RΘjc or RΘcs behind from the
  // first.
  f.tj = saved.tj;
  f.rjc = saved.rjc;
  f.rcs = saved.rcs;
  f.loaded_file = path;
}

// "Load a saved calculation? (Y/N)"; the name prompt and rules of the
// calculator's load. Returns the notice of a failed load, or nothing.
std::string LoadStep(SelectorSession& session) {
  Console& console = session.console;
  // Declining returns the same empty string as a good load, and the form goes on with the values
  // the session already holds.
  if (!AskYesNo(console, "Load a saved calculation?", kLoadRow)) return {};
  console.MoveCursor(kLoadRow + 1, 1);
  const std::string path = SavedCalcFileName(LineEntry(console, Cp437(kLoadPrompt)));
  BlankRow(console, kLoadRow + 1);
  // Only the extension means that no name was given: nothing is loaded, and it is not treated as a
  // failure.
  if (path == ".USR") return {};
  const FileResult<SavedCalc> read = LoadSavedCalc(session.files, path);
  // Returns before any field is touched, so a failed load leaves the form's earlier values whole.
  if (!read) return "FILE NOT LOADED: " + std::string(read.message());
  // A record that reads always names one of the four methods.
  const std::optional<SavedInputs> inputs = InputsOf(read.value());
  TakeSavedCalc(session.fields, *inputs, path);
  std::string from = "From " + path + ", method ";
  from.push_back(MethodLetter(inputs->method));
  console.MoveCursor(kLoadRow + 1, 1);
  console.Print({{from, color::kText}});
  return {};
}

// The order of these tables is part of their meaning, since the place of a key is what gets
// stored: a cooling place plus 1 is a CoolingChoice, and finish and material places index the
// sizing library's lists. Reordering a table alone would pick the wrong entry.
const MenuKey kCoolingKeys[] = {
    {'1', " still air, fins vertical "}, {'2', " still air, fins up "}, {'3', " forced air"}};
const MenuKey kFinishKeys[] = {
    {'1', " black anodised "}, {'2', " clear anodised "}, {'3', " bare"}};
const MenuKey kMaterialKeys[] = {{'1', " 6063-T5 "}, {'2', " 6061-T6 "}, {'3', " copper"}};
// The first six places index the case-style footprints, so TO-220, key '4', is place 3, the same
// as the default of case_style.
const MenuKey kDeviceKeys[] = {{'1', "TO-3 "},   {'2', "TO-66 "},    {'3', "TO-218 "},
                               {'4', "TO-220 "}, {'5', "DO-4 "},     {'6', "DO-5 "},
                               {'7', "size "},   {'8', "whole base"}};
// Places in kDeviceKeys, not the digits pressed: key '7' is place 6 and key '8' is place 7. They
// must move with the table.
constexpr int kTypedDeviceKey = 6;
constexpr int kWholeBaseKey = 7;

// Asks every field once, from top to bottom, writing straight into the session. The row count
// advances equally on all paths, so a field stands on the same row in each pass and overwrites its
// earlier self.
void AskFields(SelectorSession& session) {
  Console& console = session.console;
  RequirementFields& f = session.fields;
  int row = kFirstFieldRow;
  Value(session, row++, f.clip_on ? "Largest RΘca (°C/W) <" : "Largest RΘsa (°C/W) <", f.rsa_max,
        f.rsa_max_entry);
  Value(session, row++, "Power dissipated, Pd (W) <", f.power, f.power_entry);
  Value(session, row++, "Ambient temperature, Ta (°C) <", f.ambient, f.ambient_entry);
  // Menu places start at 0 and CoolingChoice at 1: key '3' gives place 2, and 1 + 2 is kForced.
  f.cooling = static_cast<CoolingChoice>(1 + MenuField(console, row++, "Cooling: ", kCoolingKeys));
  // Neither branch advances the row; the step after them does it for both. Blanking removes a
  // speed prompt left by an earlier pass in which forced air was chosen. The speed itself stays in
  // the fields.
  if (f.cooling == CoolingChoice::kForced)
    Value(session, row, "Approach air speed (m/s) <", f.air_speed, f.air_speed_entry);
  else
    BlankRow(console, row);
  ++row;
  f.finish = MenuField(console, row++, "Finish: ", kFinishKeys);
  f.material = MenuField(console, row++, "Material: ", kMaterialKeys);
  const int device = MenuField(console, row++, "Device: ", kDeviceKeys);
  f.device = device == kTypedDeviceKey ? DeviceChoice::kTypedFootprint
             : device == kWholeBaseKey ? DeviceChoice::kWholeBase
                                       : DeviceChoice::kCaseStyle;
  // Places 6 and 7 are not case styles, so they must not reach case_style; it keeps the last style
  // chosen.
  if (f.device == DeviceChoice::kCaseStyle) f.case_style = device;
  if (f.device == DeviceChoice::kTypedFootprint) {
    Value(session, row++, "Device width (mm) <", f.source_width, f.source_width_entry);
    Value(session, row++, "Device length (mm) <", f.source_length, f.source_length_entry);
  } else {
    // Uses up the two rows of the typed footprint, so the fields below do not shift, and clears
    // any width and length prompts from an earlier pass.
    BlankRow(console, row++);
    BlankRow(console, row++);
  }
  Value(session, row++, "Largest width, across the fins (mm) <", f.max_width, f.max_width_entry);
  Value(session, row++, "Largest length, along the fins (mm) <", f.max_length, f.max_length_entry);
  Value(session, row++, "Largest height, fins and base (mm) <", f.max_height, f.max_height_entry);
  Value(session, row++, "Design margin (%) <", f.margin, f.margin_entry);
}

void DrawFormHeading(Console& console) {
  PageHeading(console, " HEATSINK SELECTION: THE REQUIREMENT ");
}

// Drawn apart from the wait for a key, and never inlined into it: the web
// edition rewrites only the functions that wait (asyncify_remove.txt).
[[gnu::noinline]] void DrawTitle(Console& console) {
  console.SetColor(color::kHighlight.WithBorder(Border::LightGrey));
  console.ClearScreen();
  MakerBanner(console);
  constexpr std::string_view kVersion = "Version " HEATSINK_VERSION;
  // Centres the version in the frame: a text of 13 characters gets (42 - 13) / 2 = 14 blanks
  // before it, and the other 28 columns hold the text and its padding. An odd column left over
  // goes to the right.
  constexpr int kLeft = (kTitleInner - static_cast<int>(kVersion.size())) / 2;
  char version[64];
  // The empty string padded to kLeft makes the left margin, and the left-aligned field fills the
  // rest, so the right-hand border lines up with the corners. Passing data() works because the
  // view covers a whole literal, which ends in a null.
  std::snprintf(version, sizeof version, "%*s%-*s", kLeft, "", kTitleInner - kLeft,
                kVersion.data());
  console.MoveCursor(5, 1);
  console.PrintLine({{kTitleTopLeft, color::kFrame},
                     {"HEATSINK SELECTION", color::kWhiteOnGrey},
                     {kTitleTopRight, color::kFrame}});
  console.PrintLine({{"                    │", color::kFrame},
                     {version, color::kHighlight},
                     {"│", color::kFrame}});
  console.PrintLine({{kTitleBottom, color::kFrame}});
  // The frame takes rows 5 to 7, and the ten lines of the box fill rows 10 to 19.
  console.MoveCursor(10, 1);
  console.SetColor(color::kFrame);
  for (std::string_view row : kAboutBox) console.PrintLine(Cp437(row));
  console.SetColor(color::kGreyPrompt);
  console.MoveCursor(Screen::kRows, 30);
  console.Print("Press any key to continue...");
}

}  // namespace

// The key only ends the wait; whichever it is, the form comes next.
SelectorNext TitleScreen(SelectorSession& session) {
  DrawTitle(session.console);
  session.console.WaitAnyKey();
  return GoTo(SelectorScreen::kForm);
}

// Runs the form from the load question to a finished requirement, then hands over to the list
// screen. The search is not made here: the requirement is left in the session, and the list is
// entered at its first page.
SelectorNext RequirementForm(SelectorSession& session, std::string_view notice) {
  Console& console = session.console;
  // Comes before the fields are asked, since their prompts are handed this same error state.
  session.errors.SetErrorTrap();
  DrawFormHeading(console);
  if (!notice.empty()) ShowFileNotice(console, notice);
  const std::string failed = LoadStep(session);
  // A failed load does not end the form; the notice is shown and the values are asked for as
  // usual.
  if (!failed.empty()) ShowFileNotice(console, failed);
  // A yes asks all the fields again, not a single one, with the values of the last pass still in
  // the session.
  for (;;) {
    AskFields(session);
    if (!AskYesNo(console, "Would you like to change any values?", kChangeRow)) break;
    BlankRow(console, kChangeRow);
  }
  // Worked out only once the user has no more changes, so the session never holds the requirement
  // of a half-finished pass.
  session.requirement = RequirementOf(session.fields);
  // The stored list was found for the earlier requirement and must not be taken for the answer to
  // the new one.
  session.selection.reset();
  return GoTo(SelectorScreen::kList, ListPage{0});
}

}  // namespace heatsink::selector
