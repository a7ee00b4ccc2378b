#!/usr/bin/env python3
"""Fails when a function the rewrite for waiting leaves out can reach a wait.

The web edition's module is rewritten so that the program can wait for a
key (-sASYNCIFY); the functions of the remove list (-sASYNCIFY_REMOVE) are
left as they are, to keep the module small. One of them on the way to a
wait would break the run at the first key waited for beneath it. The
rewrite's own advice (-sASYNCIFY_ADVISE) cannot tell: it counts every call
through the exception trampolines and every indirect call as a possible
wait, and so names the whole list. This reads the call graph from the
module as linked without the rewrite (its function names kept, read with
wasm-dis) and follows:

- direct calls;
- calls through the exception trampolines (invoke_*), to the function whose
  table index they are given as a constant;
- virtual calls (the callee loaded from the vtable loaded from the object),
  to every function of the call's type whose address is taken (in the table
  for more than the trampolines).

Calls through other function pointers are not followed: the list vouches
for those (the C library's formatting and the C++ runtime call their own
helpers so). It prints each removed function that can reach a wait, with
the way there, and fails.

Usage: check_asyncify.py MODULE.wasm REMOVE_LIST WAIT_IMPORT...
"""
import collections
import re
import subprocess
import sys

FUNC = re.compile(r'^ \(func \$(\S+)(.*)$')
IMPORT = re.compile(r'^ \(import "[^"]*" "[^"]*" \(func \$(\S+)(.*)\)\)$')
TYPE = re.compile(r'^ \(type \$(\S+) \(func(.*)\)\)$')
ELEM = re.compile(r'^ \(elem \(i32\.const (\d+)\) (.*)\)$')
CALL = re.compile(r'\(call \$([^\s()]+)')
CALL_INDIRECT = re.compile(r'\(call_indirect (?:\$\S+ )?\(type \$(\S+)\)')
CONSTANT = re.compile(r'^\s*\(i32\.const (\d+)\)')
VIRTUAL_CALLEE = re.compile(r'^\(i32\.load(?: offset=\d+)?(?: align=\d+)? \(i32\.load\b')


def last_operand(call):
    """The text of the last operand of an s-expression such as '(call_indirect ...)'."""
    depth = 0
    start = None
    for i, c in enumerate(call):
        if c == '(':
            depth += 1
            if depth == 2:
                start = i
        elif c == ')':
            depth -= 1
            if depth == 0:
                break
    return re.sub(r'\s+', ' ', call[start:i]) if start is not None else ''


def signature(text):
    """'(param $0 i32) (param $1 f64) (result i32)' as 'i32 f64 -> i32'."""
    params = ' '.join(p.strip() for p in re.findall(r'\(param(?: \$\S+)?((?: [if](?:32|64))+)\)', text))
    return params + ' -> ' + ' '.join(re.findall(r'\(result ([^)]*)\)', text))


def demangled(name):
    """The name as the remove list writes it (wasm-dis escapes blanks and brackets)."""
    return re.sub(r'\\([0-9a-f]{2})', lambda m: chr(int(m.group(1), 16)), name)


class CallGraph:
    def __init__(self, wat_lines):
        self.types = {}
        self.sig_of = {}  # function or import -> signature
        self.imports = set()
        self.table = {}
        self.callees = collections.defaultdict(set)  # function -> (kind, what)
        current = None
        lines = iter(wat_lines)
        for line in lines:
            if line.startswith(' (type'):
                m = TYPE.match(line)
                if m:
                    self.types[m.group(1)] = signature(m.group(2))
            elif line.startswith(' (import'):
                m = IMPORT.match(line)
                if m:
                    self.imports.add(m.group(1))
                    self.sig_of[m.group(1)] = signature(m.group(2))
            elif line.startswith(' (elem'):
                m = ELEM.match(line)
                for k, name in enumerate(m.group(2).split()):
                    self.table[int(m.group(1)) + k] = name.lstrip('$')
            elif line.startswith(' (func'):
                m = FUNC.match(line)
                current = m.group(1)
                self.sig_of[current] = signature(m.group(2))
            elif current:
                self.scan_code(current, line, lines)

    def scan_code(self, function, line, lines):
        for m in CALL.finditer(line):
            callee = m.group(1)
            if not callee.startswith('invoke_'):
                self.callees[function].add(('direct', callee))
                continue
            # The table index is the trampoline's first operand, on this
            # line or the next.
            rest = line[m.end():]
            index = CONSTANT.match(rest)
            if not index and not rest.strip():
                rest = next(lines, '')
                index = CONSTANT.match(rest)
                self.scan_code(function, rest, lines)
            if index:
                self.callees[function].add(('index', int(index.group(1))))
        m = CALL_INDIRECT.search(line)
        if m:
            # The callee is the call's last operand: a virtual call loads it
            # from the vtable that it loads from the object.
            text = line[m.start():]
            while text.count('(') > text.count(')'):
                more = next(lines, None)
                if more is None:
                    break
                text += ' ' + more.strip()
            if VIRTUAL_CALLEE.search(last_operand(text)):
                self.callees[function].add(('virtual', self.types[m.group(1)]))
            # The operands may hold calls of their own.
            self.scan_code(function, text[len(m.group(0)):], iter(()))

    def edges(self):
        """Each function's possible callees."""
        # A function is in the table for the trampolines (its index their
        # constant operand), or because its address is taken: a virtual
        # function, a function pointer. Only the latter are called indirectly.
        invoked = {what for calls in self.callees.values() for kind, what in calls if kind == 'index'}
        taken_by_type = collections.defaultdict(set)
        for index, name in self.table.items():
            if index not in invoked:
                taken_by_type[self.sig_of.get(name)].add(name)
        out = collections.defaultdict(set)
        for function, calls in self.callees.items():
            for kind, what in calls:
                if kind == 'direct':
                    out[function].add(what)
                elif kind == 'index':
                    if what in self.table:
                        out[function].add(self.table[what])
                else:  # virtual
                    out[function] |= taken_by_type[what]
        return out

    def ways_to(self, targets):
        """For each function that can reach one of targets: the next step there."""
        callers = collections.defaultdict(set)
        for function, callees in self.edges().items():
            for callee in callees:
                callers[callee].add(function)
        step = {t: None for t in targets}
        todo = list(targets)
        while todo:
            callee = todo.pop(0)
            for caller in sorted(callers[callee]):
                if caller not in step:
                    step[caller] = callee
                    todo.append(caller)
        return step


def pattern(entry):
    """A remove list entry ('*' matches anything) as a regular expression."""
    return re.compile('^' + '.*'.join(re.escape(p) for p in entry.split('*')) + '$')


def check(wat_lines, remove_entries, waits):
    graph = CallGraph(wat_lines)
    missing = [w for w in waits if w not in graph.sig_of]
    if missing:
        return ['the module has no ' + ', '.join(missing) + ' to check against']
    step = graph.ways_to(waits)
    faults = []
    for entry in remove_entries:
        rx = pattern(entry)
        for name in sorted(step):
            if step[name] is None or not rx.match(demangled(name)):
                continue
            way = [name]
            while step[way[-1]] is not None:
                way.append(step[way[-1]])
            faults.append(entry + ': ' + ' -> '.join(demangled(n) for n in way))
    return faults


def main(module, remove_list, waits):
    wat = subprocess.run(['wasm-dis', module], capture_output=True, text=True, check=True).stdout
    with open(remove_list, encoding='utf-8') as f:
        entries = [line.strip() for line in f if line.strip()]
    faults = check(wat.split('\n'), entries, waits)
    for fault in faults:
        print('left out of the rewrite for waiting, yet reaches a wait: ' + fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == '__main__':
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
