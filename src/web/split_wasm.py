#!/usr/bin/env python3
"""Moves the web edition's inlined WebAssembly out of the loader script.

The link inlines the module as a base64 data: URL inside the loader's script;
this puts the base64 in the page's own <script id="heatsink-wasm"> element
(not JavaScript, so the engine never parses it) and leaves the loader an
empty data: URL. Usage: split_wasm.py build-web/heatsink.html
"""
import re
import sys

PREFIX = 'data:application/octet-stream;base64,'
PLACE = '<script type="application/octet-stream" id="heatsink-wasm"></script>'


def main(path):
    with open(path, encoding='utf-8') as f:
        page = f.read()
    found = re.search(re.escape(PREFIX) + r'(AGFzbQ[A-Za-z0-9+/=]*)', page)
    if page.count(PLACE) != 1 or not found:
        sys.exit(path + ': no inlined WebAssembly or no place for it')
    base64 = found.group(1)
    page = page[:found.start(1)] + page[found.end(1):]
    page = page.replace(PLACE, PLACE.replace('></script>', '>' + base64 + '</script>'))
    with open(path, 'w', encoding='utf-8') as f:
        f.write(page)


if __name__ == '__main__':
    main(sys.argv[1])
