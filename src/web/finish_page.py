#!/usr/bin/env python3
"""Finishes the web edition's page after the link, for a faster start.

- The link inlines the module as a base64 data: URL inside the loader's
  script; it moves to the page's own <script id="heatsink-wasm"> element
  (not JavaScript, so the engine never parses it) at the top of the page,
  whose first script compiles it while the rest is read, and the loader
  keeps an empty data: URL.
- The loader script's names are shortened with terser (a third less script
  to parse and compile before the first screen). Terser's other rewrites
  (--compress) made the start no faster, measured, so they are left out.
- The page must be ASCII only (checked): one other character makes the
  browser read the page as 16-bit text, measurably slower.

Usage: finish_page.py build-web/heatsink.html path/to/node_modules
"""
import os
import re
import subprocess
import sys

PREFIX = 'data:application/octet-stream;base64,'
PLACE = '<script type="application/octet-stream" id="heatsink-wasm"></script>'


def run_node(args, text):
    return subprocess.run(['node'] + args, input=text, capture_output=True, text=True,
                          check=True).stdout


def finish_loader(loader, node_modules):
    terser = os.path.join(node_modules, 'terser', 'bin', 'terser')
    minified = run_node([terser, '--mangle', '--toplevel'], loader).strip()
    if '</script' in minified:
        sys.exit('the minified loader would end its own script element')
    return minified


def main(path, node_modules):
    with open(path, encoding='utf-8') as f:
        page = f.read()
    found = re.search(re.escape(PREFIX) + r'(AGFzbQ[A-Za-z0-9+/=]*)', page)
    if page.count(PLACE) != 1 or not found:
        sys.exit(path + ': no inlined WebAssembly or no place for it')
    base64 = found.group(1)
    page = page[:found.start(1)] + page[found.end(1):]
    page = page.replace(PLACE, PLACE.replace('></script>', '>' + base64 + '</script>'))
    start = page.rindex('<script>') + len('<script>')
    end = page.rindex('</script>') + len('</script>')
    loader = finish_loader(page[start:end - len('</script>')], node_modules)
    page = page[:start] + loader + '</script>\n' + page[end:].lstrip('\n')
    outside = sorted({c for c in page if ord(c) > 127})
    if outside:
        sys.exit(path + ': characters outside ASCII in the page: ' + ''.join(outside))
    with open(path, 'w', encoding='utf-8') as f:
        f.write(page)


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
