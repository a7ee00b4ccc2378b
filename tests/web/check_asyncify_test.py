#!/usr/bin/env python3
"""tools/check_asyncify.py against a small program that waits for a key in
each way a remove list can hide (fixtures/asyncify/waits.cpp): every list
that leaves out a function on the way to the wait fails and names it; a
list of functions that never wait passes.

Usage: check_asyncify_test.py  (needs em++ and wasm-dis)
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, '..', '..', 'tools', 'check_asyncify.py')
PROGRAM = os.path.join(HERE, 'fixtures', 'asyncify', 'waits.cpp')

# (remove list, the functions the check must name; none: it passes)
CASES = [
    (['Sum'], []),
    (['ReadDirect'], ['ReadDirect']),
    (['ReadVirtual'], ['ReadVirtual']),
    (['ReadKept'], ['ReadKept']),
    (['PageKeys::*'], ['PageKeys::Read']),
    (['Sum', 'Read*'], ['ReadDirect', 'ReadVirtual', 'ReadKept']),
]


def build(work):
    # As the web edition is linked for the check: its names kept, no rewrite.
    module = os.path.join(work, 'waits.js')
    env = dict(os.environ, NODE_PATH=os.environ.get('NODE_PATH', '/usr/share/nodejs'))
    subprocess.run(['em++', '-O2', '-fexceptions', '--profiling-funcs', '-sERROR_ON_UNDEFINED_SYMBOLS=0',
                    PROGRAM, '-o', module], check=True, env=env, cwd=work, capture_output=True)
    return os.path.join(work, 'waits.wasm')


def run_check(work, wasm, entries):
    listed = os.path.join(work, 'remove.txt')
    with open(listed, 'w', encoding='utf-8') as f:
        f.write('\n'.join(entries) + '\n')
    done = subprocess.run([sys.executable, CHECK, wasm, listed, 'wait_for_key'],
                          capture_output=True, text=True)
    return done.returncode, done.stderr


def main():
    work = tempfile.mkdtemp(prefix='heatsink-asyncify-')
    failed = 0
    try:
        wasm = build(work)
        for entries, named in CASES:
            status, report = run_check(work, wasm, entries)
            faults = [line for line in report.splitlines() if line.startswith('left out')]
            # Each fault gives the way from the function to the wait.
            ok = (status == 0) == (not named) and len(faults) == len(named) and all(
                any(re.search(': ' + re.escape(n) + r'(\(\S*)? -> ', line) for line in faults) for n in named)
            print(('ok   ' if ok else 'FAIL ') + 'remove list ' + ', '.join(entries) +
                  (' names ' + ', '.join(named) if named else ' passes'))
            if not ok:
                failed += 1
                print(report)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f'{len(CASES) - failed} passed, {failed} failed')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
