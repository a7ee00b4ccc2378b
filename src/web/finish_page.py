#!/usr/bin/env python3
"""Finishes the web edition's page after the link, for a faster start.

- The link inlines the module as a base64 data: URL inside the loader's
  script; it moves to the page's own <script id="heatsink-wasm"> element
  (not JavaScript, so the engine never parses it) at the top of the page,
  whose first script compiles it while the rest is read, and the loader
  keeps an empty data: URL.
- The loader makes its file system as it starts; the page makes it once the
  first screen is painted (page.js), so the call is taken out.
- The loader's file system makes the prototype of its error type with
  `new Error`, whose stack trace costs several milliseconds at start-up; an
  object of the same prototype chain, made without one, does as well.
- The page must be ASCII only (checked).
- The loader script's names are shortened with terser (a third less script
  to parse and compile before the first screen). Its other rewrites
  (--compress) made the start no faster, measured, so they are left out.

Usage: finish_page.py build-web/heatsink.html path/to/terser
"""
import re
import subprocess
import sys

PREFIX = 'data:application/octet-stream;base64,'
PLACE = '<script type="application/octet-stream" id="heatsink-wasm"></script>'
ERROR_PROTOTYPE = ('FS.ErrnoError.prototype=new Error;',
                   'FS.ErrnoError.prototype=Object.create(Error.prototype);')

STATIC_INIT = ('FS.FSNode=FSNode;FS.staticInit();', 'FS.FSNode=FSNode;')


def minify_loader(page, terser):
    start = page.rindex('<script>') + len('<script>')
    end = page.rindex('</script>')
    minified = subprocess.run(['node', terser, '--mangle', '--toplevel'],
                              input=page[start:end], capture_output=True, text=True, check=True)
    if '</script' in minified.stdout:
        sys.exit('the minified loader would end its own script element')
    return page[:start] + minified.stdout.strip() + page[end:]


def main(path, terser):
    with open(path, encoding='utf-8') as f:
        page = f.read()
    found = re.search(re.escape(PREFIX) + r'(AGFzbQ[A-Za-z0-9+/=]*)', page)
    if page.count(PLACE) != 1 or not found:
        sys.exit(path + ': no inlined WebAssembly or no place for it')
    base64 = found.group(1)
    page = page[:found.start(1)] + page[found.end(1):]
    page = page.replace(PLACE, PLACE.replace('></script>', '>' + base64 + '</script>'))
    if page.count(ERROR_PROTOTYPE[0]) != 1:
        sys.exit(path + ': the file system\'s error type is not made as expected')
    page = page.replace(*ERROR_PROTOTYPE)
    if page.count(STATIC_INIT[0]) != 1:
        sys.exit(path + ': the file system is not set up as expected')
    page = page.replace(*STATIC_INIT)
    page = minify_loader(page, terser)
    # One character outside ASCII makes the browser read the page as 16-bit
    # text, measurably slower; the page writes entities instead.
    outside = sorted({c for c in page if ord(c) > 127})
    if outside:
        sys.exit(path + ': characters outside ASCII in the page: ' + ''.join(outside))
    with open(path, 'w', encoding='utf-8') as f:
        f.write(page)


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
