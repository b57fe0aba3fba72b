'use strict';
// Runs the programs of this page as a terminal would: what a program writes
// to standard output shows on the screen, the line typed follows it, and
// Enter gives that line to the program's read; its standard error shows
// apart, then its exit status. `programs` (before this script) holds each
// program, a WebAssembly program for WASI, in base64; the first is chosen at
// the start.
//
// The programs make nine of WASI's calls, written here. A read waits for a
// line that has not been typed yet, and a page cannot wait inside a call:
// the programs are built with binaryen's Asyncify, so that such a read saves
// the program's stack into its memory and returns to the page ("unwinds");
// once Enter gives the line, the program is started again, restores its
// stack ("rewinds") and finds the read made once more, which now returns the
// line. The program's own prompt and bytes are unchanged.
//
// As at a terminal, the keyboard belongs to the page, not to one run: lines
// pasted ahead, and what is typed on the line, are kept for the next run
// when a run ends or another program is chosen.

const WASI_EBADF = 8;
const WASI_ENOSYS = 52;
const WASI_ESPIPE = 70;
const WASI_FILETYPE_CHARACTER_DEVICE = 2;
const UNWINDING = 1;
const REWINDING = 2;
const PAGE = 65536;

class Exit {
  constructor(status) {
    this.status = status;
  }
}
class Left {} // the run was left for another: it reads no more

// The keyboard as a terminal gives it: whole lines, in the order given, the
// end of the input (Ctrl-D at the start of a line) as a read of nothing, and
// a read that waits while nothing has been typed.
class Terminal {
  constructor() {
    this.lines = []; // bytes typed and not read yet, one entry a line
    this.wake = null;
  }
  give(bytes) {
    this.lines.push(bytes);
    this.answer(true);
  }
  ready() {
    return this.lines.length > 0;
  }
  // Waits for a line: true once one is given, false when the reader is let
  // go (leave) first.
  typed() {
    return new Promise((resolve) => (this.wake = resolve));
  }
  leave() {
    this.answer(false);
  }
  answer(given) {
    const wake = this.wake;
    this.wake = null;
    wake?.(given);
  }
  // Fills `into` from the first line; returns how many bytes it took. A read
  // at a terminal ends with its line.
  take(into) {
    const line = this.lines[0];
    const n = Math.min(into.length, line.length);
    into.set(line.subarray(0, n));
    if (n === line.length) {
      this.lines.shift();
    } else {
      this.lines[0] = line.subarray(n);
    }
    return n;
  }
}

// Runs the compiled program `module` named `name` to its end: `write(fd,
// bytes)` takes its output, `echo(bytes)` what it reads, `waiting()` is
// called when it waits for a line. Returns its exit status, or null once
// `left()` is true: such a run reads nothing more.
async function execute(module, name, terminal, write, echo, waiting, left) {
  let memory = null;
  let exports = null;
  let stack = 0; // where an unwound stack is kept: a page of its own
  const view = () => new DataView(memory.buffer);
  const bytes = (at, length) => new Uint8Array(memory.buffer, at, length);
  // The pieces (iovec) of a read or write: address and length.
  const pieces = (iovs, count) =>
    Array.from({ length: count }, (_, i) => bytes(view().getUint32(iovs + 8 * i, true),
                                                   view().getUint32(iovs + 8 * i + 4, true)));
  const argument = new TextEncoder().encode(name + '\0');
  const calls = {
    args_sizes_get(count, size) {
      view().setUint32(count, 1, true);
      view().setUint32(size, argument.length, true);
      return 0;
    },
    args_get(argv, buffer) {
      bytes(buffer, argument.length).set(argument);
      view().setUint32(argv, buffer, true);
      return 0;
    },
    fd_write(fd, iovs, count, written) {
      if (fd !== 1 && fd !== 2) {
        return WASI_EBADF;
      }
      let total = 0;
      for (const piece of pieces(iovs, count)) {
        write(fd, piece.slice());
        total += piece.length;
      }
      view().setUint32(written, total, true);
      return 0;
    },
    fd_read(fd, iovs, count, read) {
      if (fd !== 0) {
        return WASI_EBADF;
      }
      if (left()) {
        throw new Left();
      }
      if (exports.asyncify_get_state() === REWINDING) {
        exports.asyncify_stop_rewind();
      } else if (!terminal.ready()) {
        new Int32Array(memory.buffer, stack, 2).set([stack + 8, stack + PAGE]);
        exports.asyncify_start_unwind(stack);
        return 0; // not seen: the program unwinds
      }
      let total = 0;
      for (const piece of pieces(iovs, count)) {
        if (!terminal.ready()) {
          break;
        }
        const n = terminal.take(piece);
        echo(piece.slice(0, n));
        total += n;
        if (n === 0 || n < piece.length) {
          break;
        }
      }
      view().setUint32(read, total, true);
      return 0;
    },
    fd_seek() {
      return WASI_ESPIPE; // a terminal has no offset
    },
    fd_filestat_get(fd, stat) {
      if (fd > 2) {
        return WASI_EBADF;
      }
      bytes(stat, 64).fill(0); // a terminal: no file, no size, no times
      view().setUint8(stat + 16, WASI_FILETYPE_CHARACTER_DEVICE);
      return 0;
    },
    fd_close(fd) {
      return fd <= 2 ? 0 : WASI_EBADF;
    },
    poll_oneoff() {
      return WASI_ENOSYS; // no read here says that it would block
    },
    proc_exit(status) {
      throw new Exit(status);
    },
  };
  const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: calls });
  exports = instance.exports;
  memory = exports.memory;
  stack = memory.grow(1) * PAGE;
  for (;;) {
    try {
      exports._start();
    } catch (e) {
      if (e instanceof Exit) {
        return e.status;
      }
      if (e instanceof Left) {
        return null;
      }
      throw e;
    }
    if (exports.asyncify_get_state() !== UNWINDING) {
      return 0; // main returned 0
    }
    exports.asyncify_stop_unwind();
    waiting();
    if (!(await terminal.typed()) || left()) {
      return null;
    }
    exports.asyncify_start_rewind(stack);
  }
}

const names = Object.keys(programs);
const compiled = new Map(); // name: the compiled program
function compile(name) {
  if (!compiled.has(name)) {
    const binary = Uint8Array.from(atob(programs[name]), (c) => c.charCodeAt(0));
    compiled.set(name, WebAssembly.compile(binary));
  }
  return compiled.get(name);
}

const programsView = document.getElementById('programs');
const tabs = document.getElementById('tabs');
const transcript = document.getElementById('transcript');
const endInput = document.getElementById('end-input');
const runAgain = document.getElementById('run-again');
const ahead = document.getElementById('ahead');
const manual = document.getElementById('manual');
const encoder = new TextEncoder();
const keyboard = new Terminal(); // the page's, for every run in turn
let current = null; // the run on the screen: { name, line, element, status, left }

function element(tag, className, text) {
  const e = document.createElement(tag);
  e.className = className;
  if (text !== undefined) {
    e.textContent = text;
  }
  return e;
}

// Shows the lines typed ahead, that no run has read yet.
function showAhead() {
  const text = keyboard.lines.map((line) => new TextDecoder().decode(line)).join('');
  ahead.hidden = text === '';
  ahead.querySelector('pre').textContent = text;
}

// Gives the keyboard `text` as typed, with a line break after it for Enter;
// an empty text without one is the end of the input. The current run reads
// it, or the next one: nothing is given while no run reads or will read.
function send(text, enter) {
  const run = current;
  if (!run || run.element.dataset.state === 'ended') {
    return;
  }
  run.line.value = '';
  run.line.style.width = '';
  run.element.dataset.state = 'running';
  keyboard.give(encoder.encode(enter ? text + '\n' : text));
  showAhead();
}

// A paste of several lines as a terminal takes it: the line typed so far ends
// at the first line break, each further whole line is held for the reads
// that follow, in order, and what follows the last line break stays on the
// line, to be edited.
function paste(event) {
  const text = (event.clipboardData?.getData('text/plain') ?? '').replace(/\r\n?/g, '\n');
  const first = text.indexOf('\n');
  if (first < 0) {
    return; // one line: the field takes it as typed
  }
  event.preventDefault();
  const { value, selectionStart, selectionEnd } = event.target;
  const rest = text.slice(first + 1).split('\n');
  const last = rest.pop();
  send(value.slice(0, selectionStart) + text.slice(0, first), true);
  for (const line of rest) {
    keyboard.give(encoder.encode(line + '\n'));
  }
  current.line.value = last + value.slice(selectionEnd);
  current.line.dispatchEvent(new Event('input'));
  showAhead();
}

// Ends the current run, left for `name` before its end: it reads no more,
// and its status says so. What was typed on its line goes to the next.
function leave(name) {
  const run = current;
  if (run.element.dataset.state !== 'ended') {
    run.left = true;
    keyboard.leave();
    run.status.textContent = 'stopped when ' + name + ' was chosen';
    run.element.dataset.state = 'ended';
  }
  run.line.remove();
}

// Starts a run of `name`, in place of the current run. A number half typed
// is kept on the new run's line rather than asked about: every program asks
// for the same n, and trying one n in each program is what the choice is
// for; a question would stand between a key and what it does.
async function start(name) {
  const typed = current ? current.line.value : '';
  if (current) {
    leave(name);
  }
  for (const tab of tabs.children) {
    tab.setAttribute('aria-selected', String(tab.dataset.program === name));
    tab.tabIndex = tab.dataset.program === name ? 0 : -1;
  }
  const run = { name, left: false, element: element('section', 'run') };
  const screen = element('pre', 'screen');
  const err = element('pre', 'err');
  run.status = element('p', 'status');
  run.line = document.createElement('input');
  Object.assign(run.line, { type: 'text', autocomplete: 'off', spellcheck: false });
  for (const [key, value] of Object.entries({
    'aria-label': 'Input of ' + name, autocapitalize: 'off', autocorrect: 'off',
    enterkeyhint: 'send',
  })) {
    run.line.setAttribute(key, value);
  }
  run.line.addEventListener('input', () => {
    run.line.style.width = Math.max(12, run.line.value.length + 2) + 'ch';
  });
  run.line.addEventListener('paste', paste);
  run.line.value = typed;
  run.line.dispatchEvent(new Event('input'));
  screen.append(run.line);
  run.element.dataset.program = name;
  run.element.dataset.state = 'running';
  run.element.append(element('h2', 'program', name), screen, err, run.status);
  transcript.append(run.element);
  current = run;
  runAgain.hidden = true;
  endInput.hidden = false;

  const decoders = { 0: new TextDecoder(), 1: new TextDecoder(), 2: new TextDecoder() };
  // The program's bytes as they come, and what it read (fd 0) as typed;
  // none, at the end, for what a decoder still holds.
  const write = (fd, data) => {
    if (run.left) {
      return;
    }
    const text = data ? decoders[fd].decode(data, { stream: true }) : decoders[fd].decode();
    if (fd === 0) {
      if (text !== '') {
        run.line.before(element('span', 'typed', text));
      }
      showAhead();
    } else if (fd === 1) {
      run.line.before(text);
    } else {
      err.append(text);
    }
    transcript.scrollTop = transcript.scrollHeight;
  };
  const waiting = () => {
    if (current === run) {
      run.element.dataset.state = 'reading';
      run.line.focus({ preventScroll: true });
      transcript.scrollTop = transcript.scrollHeight;
    }
  };
  let result;
  try {
    const code = await execute(await compile(name), name, keyboard, write,
                               (data) => write(0, data), waiting, () => run.left);
    result = 'exit status ' + code;
  } catch (e) {
    result = 'stopped: ' + e.message;
  }
  if (run.left) {
    return; // another run took the screen; this one's status says why
  }
  write(0);
  write(1);
  write(2);
  run.status.textContent = result;
  run.line.remove();
  run.element.dataset.state = 'ended';
  endInput.hidden = true;
  runAgain.hidden = false;
  runAgain.focus({ preventScroll: true });
  transcript.scrollTop = transcript.scrollHeight;
}

function another(step) {
  const at = names.indexOf(current.name);
  start(names[(at + step + names.length) % names.length]);
}

for (const name of names) {
  const tab = element('button', '', name);
  Object.assign(tab, { type: 'button' });
  tab.setAttribute('role', 'tab');
  tab.dataset.program = name;
  tab.addEventListener('click', () => start(name));
  tabs.append(tab);
}

transcript.addEventListener('click', () => {
  if (current && current.element.dataset.state !== 'ended' && !getSelection().toString()) {
    current.line.focus();
  }
});
endInput.addEventListener('click', () => send(current.line.value, false));
runAgain.addEventListener('click', () => start(current.name));

// Enter and Ctrl-D on the line, and Enter after a run for another; ↑ and ↓
// anywhere but in the manual page, and ← and → on the tabs, choose another
// program.
document.addEventListener('keydown', (event) => {
  if (!manual.hidden) {
    if (event.key === 'Escape') {
      location.hash = '';
      show();
    }
    return;
  }
  const plain = !event.altKey && !event.ctrlKey && !event.metaKey && !event.shiftKey;
  const online = current && event.target === current.line;
  if (online && event.key === 'Enter' && !event.isComposing) {
    send(current.line.value, true);
  } else if (online && event.ctrlKey && !event.altKey && event.key.toLowerCase() === 'd') {
    send(current.line.value, false);
  } else if (plain && event.key === 'Enter' && event.target === document.body &&
             current.element.dataset.state === 'ended') {
    start(current.name);
  } else if (plain && (event.key === 'ArrowUp' || event.key === 'ArrowDown')) {
    another(event.key === 'ArrowUp' ? -1 : 1);
  } else if (plain && tabs.contains(event.target) &&
             (event.key === 'ArrowLeft' || event.key === 'ArrowRight')) {
    another(event.key === 'ArrowLeft' ? -1 : 1);
    tabs.querySelector('[aria-selected="true"]').focus();
  } else {
    return;
  }
  event.preventDefault();
});

// The manual page, in place of the programs while the address names it or
// a place in it.
function show() {
  const id = decodeURIComponent(location.hash.slice(1));
  const target = id && document.getElementById(id);
  const inManual = Boolean(target) && (target === manual || manual.contains(target));
  manual.hidden = !inManual;
  programsView.hidden = inManual;
  if (inManual) {
    target.scrollIntoView();
  } else if (current) {
    (current.element.dataset.state === 'ended' ? runAgain : current.line).focus();
  }
}
addEventListener('hashchange', show);
show();
start(names[0]);
