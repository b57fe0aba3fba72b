'use strict';
// Makes the page: the template with the version, the manual page in HTML,
// the script, and the programs, each in base64.
//
//   node make-page.js OUT TEMPLATE SCRIPT MANUAL VERSION NAME.wasm...
//
// The first program named is the one the page chooses at the start.
const fs = require('node:fs');
const path = require('node:path');
const [out, template, script, manual, version, ...programs] = process.argv.slice(2);
const encoded = {};
for (const file of programs) {
  encoded[path.basename(file, '.wasm')] = fs.readFileSync(file).toString('base64');
}
const parts = {
  '@VERSION@': version,
  '@MANUAL@': fs.readFileSync(manual, 'utf8'),
  '@PROGRAMS@': 'const programs = ' + JSON.stringify(encoded, null, 1) + ';',
  '@SCRIPT@': fs.readFileSync(script, 'utf8'),
};
const page = fs.readFileSync(template, 'utf8').replace(/@[A-Z]+@/g, (name) => {
  if (!(name in parts)) {
    throw new Error(template + ': nothing for ' + name);
  }
  return parts[name];
});
fs.writeFileSync(out, page);
