#!/usr/bin/env python3
"""Finishes the web edition's page after the link, for a faster start.

- The link inlines the module as a base64 data: URL inside the loader's
  script; it moves to the page's own <script id="heatsink-wasm"> element
  (not JavaScript, so the engine never parses it) at the top of the page,
  whose first script compiles it while the rest is read, and the loader
  keeps an empty data: URL.
- The loader's file system makes the prototype of its error type with
  `new Error`, whose stack trace costs several milliseconds at start-up; an
  object of the same prototype chain, made without one, does as well.
- The loader makes its file system as it starts; the page makes it once the
  first screen is painted (page.js). So the calls are taken out, and the
  code that makes it (nearly half the loader) moves out of the loader into
  a <script type="text/plain" id="heatsink-files"> element that the page
  runs then (defer_files.js): the browser need not read it before the
  first screen.
- The loader script's names are shortened with terser (a third less script
  to parse and compile before the first screen), the file system's text
  with the same names. Terser's other rewrites (--compress) made the start
  no faster, measured, so they are left out.
- The page must be ASCII only (checked): one other character makes the
  browser read the page as 16-bit text, measurably slower.

Usage: finish_page.py build-web/heatsink.html path/to/node_modules
"""
import json
import os
import re
import subprocess
import sys

PREFIX = 'data:application/octet-stream;base64,'
PLACE = '<script type="application/octet-stream" id="heatsink-wasm"></script>'
ERROR_PROTOTYPE = ('FS.ErrnoError.prototype=new Error;',
                   'FS.ErrnoError.prototype=Object.create(Error.prototype);')
# Made by the page once the first screen is painted.
STATIC_INIT = ('FS.FSNode=FSNode;FS.staticInit();', 'FS.FSNode=FSNode;')
RUNTIME_FILES = ('FS.ignorePermissions=false;TTY.init();', '')
# The file system's text is minified as the body of this function, so that
# its names are the loader's; the mark finds the body again.
FILES_MARK = '"heatsink:files";'
FILES_PLACE = ('<script type="text/plain" id="heatsink-files">', '</script>\n')


def replace_once(page, change, what):
    if page.count(change[0]) != 1:
        sys.exit('the loader\'s ' + what + ' is not as expected')
    return page.replace(*change)


def run_node(args, text):
    return subprocess.run(['node'] + args, input=text, capture_output=True, text=True,
                          check=True).stdout


def finish_loader(loader, node_modules):
    here = os.path.dirname(os.path.abspath(__file__))
    split = json.loads(run_node([os.path.join(here, 'defer_files.js'), node_modules], loader))
    combined = split['loader'] + '\nfunction heatsinkFiles(){' + FILES_MARK + split['files'] + '}\n'
    terser = os.path.join(node_modules, 'terser', 'bin', 'terser')
    minified = run_node([terser, '--mangle', '--toplevel'], combined).strip()
    at = minified.find(FILES_MARK)
    start = minified.rfind('function', 0, at)
    if (minified.count(FILES_MARK) != 1 or not re.fullmatch(r'function [\w$]+\(\)\{', minified[start:at])
            or not minified.endswith('}')):
        sys.exit('the minified loader does not end with the file system as expected')
    files = minified[at + len(FILES_MARK):-1]
    loader = minified[:start]
    if '</script' in loader or '</script' in files:
        sys.exit('the minified loader would end its own script element')
    return loader, files


def main(path, node_modules):
    with open(path, encoding='utf-8') as f:
        page = f.read()
    found = re.search(re.escape(PREFIX) + r'(AGFzbQ[A-Za-z0-9+/=]*)', page)
    if page.count(PLACE) != 1 or not found:
        sys.exit(path + ': no inlined WebAssembly or no place for it')
    base64 = found.group(1)
    page = page[:found.start(1)] + page[found.end(1):]
    page = page.replace(PLACE, PLACE.replace('></script>', '>' + base64 + '</script>'))
    page = replace_once(page, ERROR_PROTOTYPE, 'error type')
    page = replace_once(page, STATIC_INIT, 'file system set-up')
    page = replace_once(page, RUNTIME_FILES, 'start of the run')
    start = page.rindex('<script>') + len('<script>')
    end = page.rindex('</script>') + len('</script>')
    loader, files = finish_loader(page[start:end - len('</script>')], node_modules)
    page = (page[:start] + loader + '</script>\n' + FILES_PLACE[0] + files + FILES_PLACE[1] +
            page[end:].lstrip('\n'))
    outside = sorted({c for c in page if ord(c) > 127})
    if outside:
        sys.exit(path + ': characters outside ASCII in the page: ' + ''.join(outside))
    with open(path, 'w', encoding='utf-8') as f:
        f.write(page)


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
