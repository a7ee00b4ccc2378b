// ESLint's rules for the web edition's JavaScript: the page's modules
// (scripts in one page, linked in front of the program) and the node
// programs that test and measure it. Run by make format-check.
'use strict';

const js = require('@eslint/js');
const globals = require('globals');

// What the page's modules share: one another's globals and the loader's.
const pageGlobals = Object.fromEntries([
  'HeatsinkKeys', 'HeatsinkInput', 'HeatsinkText', 'HeatsinkLayout', 'HeatsinkGuard', 'HeatsinkGlyphs',
  'HeatsinkFiles', 'Module', 'HEAPU8', 'UTF8ToString', 'wasmMemory', 'wasmBinaryFile',
].map((name) => [name, 'readonly']));

module.exports = [
  { ignores: ['**/node_modules/**', 'build*/**'] },
  js.configs.recommended,
  // A catch that ignores what it caught names it all the same.
  { rules: { 'no-unused-vars': ['error', { caughtErrors: 'none' }] } },
  {
    files: ['src/web/page*.js'],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'script',
      // module: the line that lets node's tests load a module.
      globals: { ...globals.browser, ...pageGlobals, module: 'readonly' },
    },
    // Each module is a global the others use.
    rules: {
      'no-unused-vars': ['error', { caughtErrors: 'none', varsIgnorePattern: '^Heatsink' }],
      'no-redeclare': ['error', { builtinGlobals: false }],
    },
  },
  {
    files: ['tests/web/**/*.js', 'bench/**/*.js', 'src/web/*.js'],
    ignores: ['src/web/page*.js'],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'commonjs',
      // Functions the tests run in the page see the browser's globals.
      globals: { ...globals.node, ...globals.browser },
    },
  },
];
