"""The console's code page 437 table, read from its one source
(src/console/cp437.h, kCp437Utf8), for the scripts that need the glyphs:
the tests that read a real terminal's cells back, the benchmarks, the glyph
outlines of the web edition."""
import os
import re

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src', 'console',
                      'cp437.h')


def glyphs(source=SOURCE):
    """The 256 glyphs (UTF-8 text) in code order."""
    with open(source, encoding='utf-8') as f:
        text = f.read()
    body = text[text.index('kCp437Utf8'):]
    body = body[body.index('{') + 1:body.index('};')]
    body = re.sub(r'//[^\n]*', '', body)
    table = [bytes(s, 'utf-8').decode('unicode_escape').encode('latin-1').decode('utf-8')
             for s in re.findall(r'"((?:[^"\\]|\\.)*)"', body)]
    if len(table) != 256:
        raise ValueError('found %d glyphs in %s, not 256' % (len(table), source))
    return table
