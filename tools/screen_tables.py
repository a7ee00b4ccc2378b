"""The console's tables, read from their one source in the C++ headers, for
the scripts that need them (the tests that read a real terminal's cells
back, the benchmarks, the glyph outlines of the web edition):
- the code page 437 glyphs (src/console/cp437.h, kCp437Utf8);
- the PC's sixteen colours and their ANSI numbers (src/terminal/pc_palette.h,
  kPcPalette and kAnsiOfPc)."""
import os
import re

SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src')
CP437 = os.path.join(SRC, 'console', 'cp437.h')
PALETTE = os.path.join(SRC, 'terminal', 'pc_palette.h')


def _body(path, name):
    """The text between the braces of the definition of name."""
    with open(path, encoding='utf-8') as f:
        text = f.read()
    at = text.index(name + ' =')
    body = text[text.index('{', at) + 1:text.index('};', at)]
    return re.sub(r'//[^\n]*', '', body)


def glyphs(source=CP437):
    """The 256 glyphs (UTF-8 text) in code order."""
    body = _body(source, 'kCp437Utf8')
    table = [bytes(s, 'utf-8').decode('unicode_escape').encode('latin-1').decode('utf-8')
             for s in re.findall(r'"((?:[^"\\]|\\.)*)"', body)]
    if len(table) != 256:
        raise ValueError('found %d glyphs in %s, not 256' % (len(table), source))
    return table


def ansi_of_pc(source=PALETTE):
    """The ANSI number of each of the PC's first eight colours; the map is
    its own inverse."""
    table = [int(n) for n in re.findall(r'\d+', _body(source, 'kAnsiOfPc'))]
    if sorted(table) != list(range(8)):
        raise ValueError('kAnsiOfPc in %s is no map of 8 colours' % source)
    return table


def pc_rgb(source=PALETTE):
    """The sixteen PC colours as (r, g, b), by PC colour number."""
    values = [int(n, 16) for n in re.findall(r'0x([0-9a-fA-F]{2})', _body(source, 'kPcPalette'))]
    if len(values) != 48:
        raise ValueError('kPcPalette in %s has %d values, not 48' % (source, len(values)))
    return [tuple(values[i:i + 3]) for i in range(0, 48, 3)]


def xterm256(n):
    """The RGB of an xterm 256-colour entry from 16 up: the 6x6x6 cube, then
    24 greys (worked out here, not read from the program)."""
    if n >= 232:
        return (8 + 10 * (n - 232),) * 3
    levels = [0, 95, 135, 175, 215, 255]
    n -= 16
    return (levels[n // 36], levels[n // 6 % 6], levels[n % 6])


def nearest256(rgb):
    """The entry from 16 up nearest to rgb (the lowest of equals)."""
    return min(range(16, 256), key=lambda n: sum((a - b) ** 2 for a, b in zip(xterm256(n), rgb)))
