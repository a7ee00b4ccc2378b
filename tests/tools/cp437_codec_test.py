#!/usr/bin/env python3
"""The console's code page 437 table against sources of its own: Python's
cp437 codec for the printable codes, and the IBM PC's graphic glyphs for the
control codes and 127 (which the codec maps to controls), as Unicode's
mapping of the PC's graphic characters lists them. The blanks 0 and 255 are
the console's choice: a space.

Usage: cp437_codec_test.py <repo>"""
import os
import sys

sys.path.insert(0, os.path.join(sys.argv[1], 'tools'))
import screen_tables  # noqa: E402

# The PC's glyphs for codes 1-31 and 127 (Unicode's IBM graphics mapping).
PC_GRAPHICS = {
    0x01: '\u263A', 0x02: '\u263B', 0x03: '\u2665', 0x04: '\u2666', 0x05: '\u2663',
    0x06: '\u2660', 0x07: '\u2022', 0x08: '\u25D8', 0x09: '\u25CB', 0x0A: '\u25D9',
    0x0B: '\u2642', 0x0C: '\u2640', 0x0D: '\u266A', 0x0E: '\u266B', 0x0F: '\u263C',
    0x10: '\u25BA', 0x11: '\u25C4', 0x12: '\u2195', 0x13: '\u203C', 0x14: '\u00B6',
    0x15: '\u00A7', 0x16: '\u25AC', 0x17: '\u21A8', 0x18: '\u2191', 0x19: '\u2193',
    0x1A: '\u2192', 0x1B: '\u2190', 0x1C: '\u221F', 0x1D: '\u2194', 0x1E: '\u25B2',
    0x1F: '\u25BC', 0x7F: '\u2302',
}
BLANKS = {0x00: ' ', 0xFF: ' '}


def main():
    table = screen_tables.glyphs(os.path.join(sys.argv[1], 'src', 'console', 'cp437.h'))
    codec = bytes(range(256)).decode('cp437')
    faults = []
    for code in range(256):
        expected = BLANKS.get(code, PC_GRAPHICS.get(code, codec[code]))
        if table[code] != expected:
            faults.append('code %d (0x%02X): the table has %r, expected %r'
                          % (code, code, table[code], expected))
    for fault in faults:
        print(fault)
    print('%d of 256 codes differ' % len(faults) if faults else 'all 256 codes as expected')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
