#!/usr/bin/python3
"""Writes src/web/glyph_outlines.txt: the outlines of the code page 437
glyphs, from DejaVu Sans Mono, that the web edition's page fills on its
canvas instead of asking the browser for a font (each browser has its own
fonts, and the first use of one holds the first screen up).

The file is kept in the tree, so the build needs neither this script nor the
font. Run it again only to change the glyphs:

    tools/make_glyph_outlines.py [font.ttf] > src/web/glyph_outlines.txt

Needs Debian's python3-fonttools and fonts-dejavu-core.

Output: comment lines (#) with the font's notice; a line "em advance" in
outline units; then 256 lines, one per code, each an SVG path in outline
units (y up from the baseline), empty where the page draws the glyph itself
(blank, box drawing, blocks, shades) or the font has none.
"""
import os
import sys

import screen_tables
from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont

FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf'
NOTICE = '/usr/share/doc/fonts-dejavu-core/copyright'
HERE = os.path.dirname(os.path.abspath(__file__))
# Font units per outline unit: a quarter of DejaVu's 2048 to the em is still
# far finer than any screen's pixel, and halves the page's outlines.
QUANTUM = 4
# Drawn by the page as rectangles (page_glyphs.js): shades, box drawing, blocks.
DRAWN_BY_PAGE = range(0xB0, 0xE0)


class RelativePathPen(BasePen):
    """An SVG path of relative moves, lines and quadratic curves, in outline
    units (whole numbers): the shortest text the canvas's Path2D reads."""

    def __init__(self, glyph_set):
        super().__init__(glyph_set)
        self.text = []
        self.at = (0, 0)
        self.start = (0, 0)

    def _add(self, command, *points):
        # Every point of a relative command counts from where it starts.
        numbers = ''
        for point in points:
            for n in (round(point[0] / QUANTUM) - self.at[0], round(point[1] / QUANTUM) - self.at[1]):
                numbers += ('%d' % n) if n < 0 or not numbers else ' %d' % n
        self.text.append(command + numbers)
        self.at = (round(points[-1][0] / QUANTUM), round(points[-1][1] / QUANTUM))

    def _moveTo(self, pt):
        self._add('m', pt)
        self.start = self.at

    def _lineTo(self, pt):
        x, y = round(pt[0] / QUANTUM), round(pt[1] / QUANTUM)
        if y == self.at[1]:
            self.text.append('h%d' % (x - self.at[0]))
            self.at = (x, y)
        elif x == self.at[0]:
            self.text.append('v%d' % (y - self.at[1]))
            self.at = (x, y)
        else:
            self._add('l', pt)

    def _qCurveToOne(self, pt1, pt2):
        self._add('q', pt1, pt2)

    def _curveToOne(self, pt1, pt2, pt3):
        self._add('c', pt1, pt2, pt3)

    def _closePath(self):
        # A closed path's next move starts from where it began.
        self.text.append('z')
        self.at = self.start


def cp437_glyphs():
    """The 256 glyphs of the program's own code page table, in code order."""
    try:
        return screen_tables.glyphs()
    except ValueError as e:
        sys.exit(str(e))


def notice_lines():
    """The font's copyright and licence, which must go with its glyphs."""
    with open(NOTICE, encoding='utf-8') as f:
        text = f.read()
    start = text.index('Copyright:')
    end = text.index('\nFiles:', start) if '\nFiles:' in text[start:] else len(text)
    lines = ['Glyph outlines from DejaVu Sans Mono.']
    for line in text[start:end].splitlines():
        line = line.strip()
        lines.append('' if line == '.' else line)
    return ['# ' + line if line else '#' for line in lines]


def main(font_path):
    font = TTFont(font_path)
    glyph_set = font.getGlyphSet()
    cmap = font.getBestCmap()
    em = font['head'].unitsPerEm
    advance = font['hmtx']['M'][0]
    out = notice_lines() + ['%g %g' % (em / QUANTUM, advance / QUANTUM)]
    for code, glyph in enumerate(cp437_glyphs()):
        name = cmap.get(ord(glyph)) if len(glyph) == 1 else None
        path = ''
        if name and code not in DRAWN_BY_PAGE and not glyph.isspace():
            if font['hmtx'][name][0] != advance:
                sys.exit('U+%04X is not one cell wide' % ord(glyph))
            pen = RelativePathPen(glyph_set)
            glyph_set[name].draw(pen)
            path = ''.join(pen.text)
        out.append(path)
    sys.stdout.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else FONT)
