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
// Where node's WASI and Linux part, a run goes as it goes on Linux:
// - a write to a pipe or socket whose reader has gone kills this process
//   with SIGPIPE, as the system kills a program there (node ignores the
//   signal, and its WASI reports the write as failed);
// - on Linux the program gets the bytes of its arguments as they were given
//   (node's strings have U+FFFD for bytes that are not UTF-8), as long as
//   ARGUMENTS are the last of process.argv; elsewhere, their UTF-8;
// - a read of a directory as a standard stream fails as "is a directory"
//   (node's WASI says "bad descriptor").
// Everything else the program sees is node's WASI's own.
//
// Node warns on standard error that its WASI is experimental; that is not the
// program's to say, so this process writes no warnings.
process.removeAllListeners('warning');
const fs = require('node:fs');
const path = require('node:path');
const { WASI } = require('node:wasi');

// WASI's numbers of the errors looked at or given here.
const errno = { success: 0, fault: 21, isdir: 31, pipe: 64 };

// Ends this process by SIGPIPE, with no message and the wait status of a
// process the signal killed. Returns where there is no such signal
// (Windows).
function dieOfSigpipe() {
  // Node ignores the signal; libuv gives it back its default action once the
  // last listener for it is gone, so there is one to remove.
  process.removeAllListeners('SIGPIPE');
  const none = () => {};
  try {
    process.on('SIGPIPE', none);
    process.removeListener('SIGPIPE', none);
    process.kill(process.pid, 'SIGPIPE');
  } catch {
    // No such signal here.
  }
}

// The bytes of each of `args` as this process got them: the last entries of
// /proc/self/cmdline, when `args` are the last of process.argv and those
// entries read as them (node may have been started with options of its own,
// or through a script's #! line); otherwise their UTF-8.
function argumentBytes(args) {
  const utf8 = args.map((arg) => Buffer.from(arg));
  const tail = process.argv.slice(-args.length);
  if (args.length === 0 || tail.length !== args.length || tail.some((arg, k) => arg !== args[k])) {
    return utf8;
  }
  let cmdline;
  try {
    cmdline = fs.readFileSync('/proc/self/cmdline');
  } catch {
    return utf8; // not Linux
  }
  const entries = [];
  for (let start = 0, end; (end = cmdline.indexOf(0, start)) >= 0; start = end + 1) {
    entries.push(cmdline.subarray(start, end));
  }
  const raw = entries.slice(-args.length);
  if (raw.length !== args.length || raw.some((bytes, k) => bytes.toString() !== args[k])) {
    return utf8; // a command line rewritten, as process.title does
  }
  return raw;
}

// Whether this process's descriptor `fd` is open on a directory.
function isDirectory(fd) {
  try {
    return fs.fstatSync(fd).isDirectory();
  } catch {
    return false;
  }
}

module.exports = function run(file, args) {
  const name = path.basename(file, '.wasm');
  const wasi = new WASI({
    version: 'preview1',
    args: [name, ...args],
    env: process.env,
    returnOnExit: true,
  });
  const given = wasi.getImportObject().wasi_snapshot_preview1;
  const argv = [Buffer.from(name), ...argumentBytes(args)];
  let memory;
  const imports = {
    ...given,
    // The arguments as WASI hands them over: their number and the size of
    // all of them, then a pointer to each and the bytes, each ended by a NUL.
    // The addresses come as signed 32-bit numbers.
    args_sizes_get(count, size) {
      try {
        const view = new DataView(memory.buffer);
        view.setUint32(count >>> 0, argv.length, true);
        view.setUint32(size >>> 0, argv.reduce((sum, arg) => sum + arg.length + 1, 0), true);
      } catch {
        return errno.fault;
      }
      return errno.success;
    },
    args_get(pointers, bytes) {
      try {
        const view = new DataView(memory.buffer);
        const to = new Uint8Array(memory.buffer);
        let at = bytes >>> 0;
        argv.forEach((arg, k) => {
          view.setUint32((pointers >>> 0) + 4 * k, at, true);
          to.set([...arg, 0], at); // past the memory: a RangeError
          at += arg.length + 1;
        });
      } catch {
        return errno.fault;
      }
      return errno.success;
    },
    fd_read(fd, ...rest) {
      const result = given.fd_read(fd, ...rest);
      // The program's descriptors 0, 1 and 2 are this process's.
      if (result !== errno.success && fd >= 0 && fd <= 2 && isDirectory(fd)) {
        return errno.isdir;
      }
      return result;
    },
    fd_write(...call) {
      const result = given.fd_write(...call);
      if (result === errno.pipe) {
        dieOfSigpipe();
      }
      return result;
    },
  };
  const module = new WebAssembly.Module(fs.readFileSync(file));
  const instance = new WebAssembly.Instance(module, { wasi_snapshot_preview1: imports });
  memory = instance.exports.memory;
  process.exitCode = wasi.start(instance);
};

if (require.main === module) {
  module.exports(process.argv[2], process.argv.slice(3));
}
