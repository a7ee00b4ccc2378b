#include "terminal/glyph_set.h"

#include "console/cp437.h"

namespace heatsink {
namespace {

// The stand-ins, sixteen codes a line (see AsciiStandIn).
constexpr std::string_view kStandIns =
    " oo*****#o#mfdd*"  //   0 ☺☻♥♦♣♠•◘○◙♂♀♪♫☼
    "><|!PS_|^v><L-^v"  //  16 ►◄↕‼¶§▬↨↑↓→←∟↔▲▼
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?"
    "@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmno"
    "pqrstuvwxyz{|}~^"   // 127 ⌂
    "CueaaaaceeeiiiAA"   // 128 Çüéâäàåçêëèïîì ÄÅ
    "EaAooouuyOUcLYPf"   // 144 ÉæÆôöòûùÿÖÜ¢£¥₧ƒ
    "aiounNao?--%%!<>"   // 160 áíóúñÑªº¿⌐¬½¼¡«»
    "###|++++++|+++++"   // 176 ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
    "++++-++++++++-++"   // 192 └┴┬├─┼╞╟╚╔╩╦╠═╬╧
    "+++++++++++#####"   // 208 ╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
    "aBGpSsutF0Od8fen"   // 224 αßΓπΣσµτΦΘΩδ∞φε∩
    "=+><()/~o..vn2# ";  // 240 ≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ and the no-break space
// AsciiStandIn indexes with any byte and no bounds check, so a row that is a character short must
// fail the build.
static_assert(kStandIns.size() == 256);

struct LineDrawn {
  std::uint8_t code;
  char vt100;
};

// The VT100 line-drawing characters: single and double lines alike as the
// set's single lines, shades as its checkerboard, and a few symbols.
constexpr LineDrawn kLineDrawn[] = {
    {196, 'q'}, {205, 'q'}, {179, 'x'}, {186, 'x'},  // ─ ═ │ ║
    {218, 'l'}, {201, 'l'}, {213, 'l'}, {214, 'l'},  // ┌ ╔ ╒ ╓
    {191, 'k'}, {187, 'k'}, {184, 'k'}, {183, 'k'},  // ┐ ╗ ╕ ╖
    {192, 'm'}, {200, 'm'}, {212, 'm'}, {211, 'm'},  // └ ╚ ╘ ╙
    {217, 'j'}, {188, 'j'}, {190, 'j'}, {189, 'j'},  // ┘ ╝ ╛ ╜
    {195, 't'}, {204, 't'}, {198, 't'}, {199, 't'},  // ├ ╠ ╞ ╟
    {180, 'u'}, {185, 'u'}, {181, 'u'}, {182, 'u'},  // ┤ ╣ ╡ ╢
    {194, 'w'}, {203, 'w'}, {209, 'w'}, {210, 'w'},  // ┬ ╦ ╤ ╥
    {193, 'v'}, {202, 'v'}, {207, 'v'}, {208, 'v'},  // ┴ ╩ ╧ ╨
    {197, 'n'}, {206, 'n'}, {216, 'n'}, {215, 'n'},  // ┼ ╬ ╪ ╫
    {176, 'a'}, {177, 'a'}, {178, 'a'},              // ░ ▒ ▓
    {219, '0'}, {254, '0'},                          // █ ■ (the solid block)
    {248, 'f'}, {241, 'g'}, {243, 'y'}, {242, 'z'},  // ° ± ≤ ≥
    {227, '{'}, {156, '}'}, {250, '~'}, {249, '~'},  // π £ · ∙
    {7, '~'},   {24, '-'},  {25, '.'},  {26, '+'},   // • ↑ ↓ →
    {27, ','},  {30, '-'},  {31, '.'},  {16, '+'},   // ← ▲ ▼ ►
    {17, ','},                                       // ◄
};

}  // namespace

char AsciiStandIn(std::uint8_t code) { return kStandIns[code]; }

// The 0 for "none" is the null character, not the digit '0' that codes 219 and 254 map to.
char LineDrawingCharacter(std::uint8_t code) {
  for (const LineDrawn& drawn : kLineDrawn)
    if (drawn.code == code) return drawn.vt100;
  return 0;
}

GlyphSet::GlyphSet() {
  for (std::size_t code = 0; code < bytes_.size(); ++code) bytes_[code] = kCp437Utf8[code];
}

GlyphSet::GlyphSet(const std::array<std::string, 256>& native, const LineDrawing& line_drawing)
    : enter_(line_drawing.enter), exit_(line_drawing.exit), start_(line_drawing.start) {
  // Without both sequences the set could be entered but not left, or the reverse, so no code is
  // then flagged as line drawing.
  const bool has_line_drawing = !enter_.empty() && !exit_.empty();
  for (std::size_t code = 0; code < bytes_.size(); ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    // These codes ignore `native`: 0 and 255 become a space. Code 127 is left out, so a native
    // glyph can still replace its '^'.
    if ((code >= 32 && code <= 126) || code == 0 || code == 255) {
      bytes_[code] = std::string(1, AsciiStandIn(c));
      continue;
    }
    if (!native[code].empty()) {
      bytes_[code] = native[code];
      continue;
    }
    if (const char vt100 = LineDrawingCharacter(c); vt100 != 0 && has_line_drawing) {
      // acsc lists pairs: the VT100 character, then what this terminal takes.
      const std::string& pairs = line_drawing.pairs;
      // Steps by two so that only the first of each pair is compared: in "qqxx", 'x' is found at 2
      // and its byte at 3. An odd last byte is ignored.
      std::size_t at = 0;
      while (at + 1 < pairs.size() && pairs[at] != vt100) at += 2;
      if (at + 1 < pairs.size()) {
        // Outside the set this byte would show as an ordinary character, so the flag must go with
        // it.
        bytes_[code] = std::string(1, pairs[at + 1]);
        line_drawing_[code] = true;
        continue;
      }
    }
    bytes_[code] = std::string(1, AsciiStandIn(c));
  }
}

}  // namespace heatsink
