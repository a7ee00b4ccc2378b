// Takes the loader's file system out of the script the browser must read
// before the first screen: the objects that make it (and the statements that
// set them up) are needed only once the page makes the file store, after the
// first screen (page.js), so they are kept as text and run then.
//
// Reads the loader script on standard input and writes JSON: { loader, files }.
// In the loader, each moved `var NAME = ...;` is left as `var NAME;`, so the
// names stay the loader's own; `files` assigns them.
//
// Usage: node defer_files.js <node_modules directory>
'use strict';

const fs = require('fs');
const path = require('path');
const acorn = require(path.join(process.argv[2], 'acorn'));

// The file system's objects, and the statements that finish them.
const MOVED_VARIABLES = ['PATH_FS', 'TTY', 'MEMFS', 'IDBFS', 'FS', 'SYSCALLS', 'FSNode', 'readMode',
  'writeMode'];
const MOVED_STATEMENTS = [/^Object\.defineProperties\(FSNode\.prototype,/, /^FS\.FSNode=FSNode;$/,
  /^Module\["FS"\]=FS;$/];

const source = fs.readFileSync(0, 'utf8');
const program = acorn.parse(source, { ecmaVersion: 2022, sourceType: 'script' });

const cuts = []; // [start, end, replacement]
let files = '';
const found = new Set();
for (const node of program.body) {
  const text = source.slice(node.start, node.end);
  if (node.type === 'VariableDeclaration' && node.declarations.length === 1) {
    const declaration = node.declarations[0];
    const name = declaration.id.name;
    if (MOVED_VARIABLES.includes(name) && declaration.init) {
      if (found.has(name)) throw new Error(`${name} is made twice`);
      found.add(name);
      files += `${name}=${source.slice(declaration.init.start, declaration.init.end)};\n`;
      cuts.push([node.start, node.end, `var ${name};`]);
      continue;
    }
  }
  const statement = MOVED_STATEMENTS.findIndex((pattern) => pattern.test(text));
  if (node.type === 'ExpressionStatement' && statement >= 0) {
    if (found.has(statement)) throw new Error(`${text.slice(0, 40)} is there twice`);
    found.add(statement);
    files += text + '\n';
    cuts.push([node.start, node.end, '']);
  }
}
const missing = MOVED_VARIABLES.filter((name) => !found.has(name))
  .concat(MOVED_STATEMENTS.filter((_, i) => !found.has(i)).map(String));
if (missing.length) throw new Error('not found in the loader: ' + missing.join(', '));

let loader = source;
for (const [start, end, replacement] of cuts.reverse()) {
  loader = loader.slice(0, start) + replacement + loader.slice(end);
}
process.stdout.write(JSON.stringify({ loader, files }));
