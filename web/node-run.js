'use strict';
// Runs a WebAssembly program for WASI under node as a command of this
// system: the program's standard streams are this process's descriptors 0,
// 1 and 2 as they are (node's WASI reads and writes them itself, and a read
// waits as the program's own read would), its arguments follow its name, and
// its exit status is this process's.
//
//   require('./node-run.js')(FILE, ARGUMENTS)
//   node node-run.js FILE [ARGUMENT...]
//
// Node warns on standard error that its WASI is experimental; that is not the
// program's to say, so this process writes no warnings.
process.removeAllListeners('warning');
const fs = require('node:fs');
const path = require('node:path');
const { WASI } = require('node:wasi');

module.exports = function run(file, args) {
  const wasi = new WASI({
    version: 'preview1',
    args: [path.basename(file, '.wasm'), ...args],
    env: process.env,
    returnOnExit: true,
  });
  const module = new WebAssembly.Module(fs.readFileSync(file));
  const instance = new WebAssembly.Instance(module, wasi.getImportObject());
  process.exitCode = wasi.start(instance);
};

if (require.main === module) {
  module.exports(process.argv[2], process.argv.slice(3));
}
