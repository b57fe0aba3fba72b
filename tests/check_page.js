'use strict';
// Runs the page of the wasi build in chromium, headless, and drives it as a
// user would, through the DevTools protocol on a pipe (no other tools):
//
//   node check_page.js PAGE RUNNER TABLE OUT_DIR
//
// For each program it runs the cases of the table (listed by RUNNER --list)
// that a keyboard can give a page: input and output on the screen, no
// arguments, and an input of lines of printable text. It types each input,
// Enter after each line and Ctrl-D for the end of the input, as at a
// terminal, and holds what shows on the screen, the standard error and the
// exit status to the table. Then it opens the manual page, runs a program on
// a phone's screen by touch, and saves a picture of each screen in OUT_DIR
// (page.png, page-phone.png). It fails on any mismatch, on an error in the
// page, and on any request the page makes.
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const url = require('node:url');

const [page, runner, table, outDir] = process.argv.slice(2);
const pageUrl = url.pathToFileURL(path.resolve(page)).href;

// --- chromium and the protocol ------------------------------------------------

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'plom-chromium-'));
const flags = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync', '--user-data-dir=' + profile,
               '--remote-debugging-pipe'];
if (process.getuid?.() === 0) {
  flags.push('--no-sandbox'); // chromium's sandbox does not run as root
}
const browser = spawn('chromium', flags, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
let browserLog = '';
browser.stderr.on('data', (data) => (browserLog += data));
browser.on('error', (e) => {
  console.log('chromium does not start: ' + e.message);
  process.exit(1);
});
const toBrowser = browser.stdio[3];
const fromBrowser = browser.stdio[4];

let lastId = 0;
const replies = new Map();
const listeners = [];
let received = Buffer.alloc(0);
fromBrowser.on('data', (data) => {
  received = Buffer.concat([received, data]);
  for (let end; (end = received.indexOf(0)) >= 0; received = received.subarray(end + 1)) {
    const message = JSON.parse(received.subarray(0, end).toString('utf8'));
    if (message.id !== undefined) {
      const reply = replies.get(message.id);
      replies.delete(message.id);
      if (message.error) {
        reply.reject(new Error(reply.method + ': ' + message.error.message));
      } else {
        reply.resolve(message.result);
      }
    } else {
      listeners.forEach((listen) => listen(message));
    }
  }
});
function command(method, params = {}, sessionId = undefined) {
  const id = ++lastId;
  toBrowser.write(JSON.stringify({ id, method, params, sessionId }) + '\0');
  return new Promise((resolve, reject) => replies.set(id, { resolve, reject, method }));
}

let session;
const send = (method, params) => command(method, params, session);

// The value of `expression` in the page, awaited.
async function evaluate(expression) {
  const { result, exceptionDetails } = await send('Runtime.evaluate', {
    expression, awaitPromise: true, returnByValue: true,
  });
  if (exceptionDetails) {
    throw new Error(expression + ': ' + (exceptionDetails.exception?.description ??
                                         exceptionDetails.text));
  }
  return result.value;
}

// What the page shows of its last run: the program, its state (reading,
// running, ended), the screen with the line typed, standard output alone,
// standard error and the exit status line.
const lastRun = `(() => {
  const run = document.querySelector('#transcript .run:last-child');
  let out = '';
  for (const node of run.querySelector('.screen').childNodes) {
    if (node.nodeType === Node.TEXT_NODE) out += node.data;
  }
  return { program: run.dataset.program, state: run.dataset.state, out,
           screen: run.querySelector('.screen').textContent,
           err: run.querySelector('.err').textContent,
           status: run.querySelector('.status').textContent };
})()`;

// Waits until `expression` in the page is true, as the page does what it
// was asked in an event of its own; returns whether it came to be.
function until(expression) {
  return evaluate(`new Promise((resolve) => {
    const since = performance.now();
    const look = () => {
      if (${expression}) resolve(true);
      else if (performance.now() - since > 10000) resolve(false);
      else setTimeout(look, 1);
    };
    look();
  })`);
}

// Waits until the last run is not running: it reads, or it has ended.
async function settled() {
  if (!(await until(`${lastRun}.state !== 'running'`))) {
    throw new Error('the program never waited for input nor ended');
  }
  return evaluate(lastRun);
}

async function key(key, code, keyCode, modifiers = 0, text = undefined) {
  await send('Input.dispatchKeyEvent', { type: 'keyDown', key, code, windowsVirtualKeyCode: keyCode,
                                         modifiers, text });
  await send('Input.dispatchKeyEvent', { type: 'keyUp', key, code, windowsVirtualKeyCode: keyCode,
                                         modifiers });
}
const enter = () => key('Enter', 'Enter', 13, 0, '\r');
const ctrlD = () => key('d', 'KeyD', 68, 2);
const arrowDown = () => key('ArrowDown', 'ArrowDown', 40);

// Where the element `selector` is on the screen: its middle.
async function middle(selector) {
  return evaluate(`(() => {
    const box = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  })()`);
}
async function tap(selector) {
  const { x, y } = await middle(selector);
  await send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}
async function click(selector) {
  const { x, y } = await middle(selector);
  for (const type of ['mousePressed', 'mouseReleased']) {
    await send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
  }
}
async function screenshot(name) {
  const { data } = await send('Page.captureScreenshot', { format: 'png' });
  fs.writeFileSync(path.join(outDir, name), Buffer.from(data, 'base64'));
}

// --- the checks -----------------------------------------------------------------

let failures = 0;
function fail(what) {
  console.log('FAIL ' + what);
  ++failures;
}
function expectEqual(what, got, expected) {
  if (got !== expected) {
    fail(`${what}: expected ${JSON.stringify(expected)}, got ${JSON.stringify(got)}`);
  }
}

// The bytes of a string of the table as the text a page shows, or null when
// a keyboard cannot type them into a line: not UTF-8, or a control character
// other than the line break.
function typeable(bytes) {
  let text;
  try {
    text = new TextDecoder('utf-8', { fatal: true }).decode(Buffer.from(bytes, 'latin1'));
  } catch {
    return null;
  }
  return /[\u0000-\u0009\u000b-\u001f\u007f]/.test(text) ? null : text;
}
const asText = (bytes) => Buffer.from(bytes, 'latin1').toString('utf8');

// Types `input` into the run waiting on the screen, as at a terminal: each
// line, then Enter; a last part without a line break, then Ctrl-D; then
// Ctrl-D, the end of the input, while the program still reads.
async function type(input) {
  const lines = input.split('\n');
  const last = lines.pop();
  let run = await settled();
  for (const line of lines) {
    if (run.state !== 'reading') {
      return run;
    }
    if (line !== '') {
      await send('Input.insertText', { text: line });
    }
    await enter();
    run = await settled();
  }
  if (last !== '' && run.state === 'reading') {
    await send('Input.insertText', { text: last });
    await ctrlD();
    run = await settled();
  }
  while (run.state === 'reading') {
    await ctrlD();
    run = await settled();
  }
  return run;
}

async function tableCases() {
  // The programs as the page's tabs name them, the first one chosen.
  const programs = await evaluate(
    `[...document.querySelectorAll('[role="tab"]')].map((tab) => tab.dataset.program)`);
  for (const [index, program] of programs.entries()) {
    if (index > 0) {
      await arrowDown(); // the next program, by its key
    }
    const runs = execFileSync(runner, [table, program, 'browser', '--list'], { encoding: 'utf8' })
      .trim().split('\n').map((line) => JSON.parse(line));
    let ran = 0;
    for (const run of runs) {
      const input = run.stdin === 'pipe' && run.stdout === 'pipe' && run.args.length === 0
        ? typeable(run.input) : null;
      if (input === null) {
        continue;
      }
      if (ran++ > 0) {
        await enter(); // run the program again
      }
      const started = await settled();
      const what = `${table}:${run.line}: ${run.case}, ${program}, input ${JSON.stringify(input)}`;
      if (started.program !== program || started.state !== 'reading' || started.out !== 'n=') {
        fail(`${what}: the run did not start with the prompt: ${JSON.stringify(started)}`);
        return;
      }
      const ended = await type(input);
      expectEqual(what + ', standard output', ended.out, asText(run.out));
      expectEqual(what + ', standard error', ended.err, asText(run.err));
      expectEqual(what + ', status', ended.status, 'exit status ' + run.status);
    }
    console.log(`${program}: ${ran} of the table's ${runs.length} runs in the page`);
  }
}

// A run as a terminal shows it, the typed line in its place; the manual
// page through its link, and back by Escape.
async function consoleAndManual() {
  await enter();
  await settled();
  const ran = await type('10\n');
  expectEqual('the screen of a run', ran.screen, 'n=10\nultima cifra= 8 nr  div = 4');
  const manualShown = `!document.getElementById('manual').hidden &&
                       document.getElementById('programs').hidden`;
  await click('a[href="#manual"]');
  if (!(await until(manualShown))) {
    fail('the link to the manual page does not show it');
  }
  const name = await evaluate(`document.getElementById('NAME')?.parentElement.textContent`);
  if (!name?.includes('plomit, plomvar, plomsen')) {
    fail('the manual page has no NAME: ' + JSON.stringify(name));
  }
  await key('Escape', 'Escape', 27);
  if (!(await until(`!(${manualShown}) &&
                     document.activeElement === document.getElementById('run-again')`))) {
    fail('Escape does not leave the manual page for the programs');
  }
  await screenshot('page.png');
}

// On a phone's screen, by touch: a tab, the number, the end of the input.
async function phone() {
  await send('Emulation.setDeviceMetricsOverride',
             { width: 390, height: 844, deviceScaleFactor: 2, mobile: true });
  await send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
  await tap('[role="tab"][data-program="plomvar"]');
  if (!(await until(`${lastRun}.program === 'plomvar'`))) {
    fail('a tap on plomvar does not start it');
  }
  let run = await settled();
  expectEqual('a tap on plomvar starts it', `${run.state} ${run.out}`, 'reading n=');
  await send('Input.insertText', { text: '0x271' });
  await tap('#end-input');
  await until(`${lastRun}.screen === 'n=0x271'`); // read, and waiting for more
  await tap('#end-input');
  await until(`${lastRun}.state === 'ended'`);
  run = await settled();
  expectEqual('plomvar by touch', `${run.out} (${run.status})`,
              'n=ultima cifra= 6 nr  div  or mod = 17 (exit status 0)');
  const wide = await evaluate('document.documentElement.scrollWidth');
  if (wide > 390) {
    fail(`on a phone the page is ${wide} pixels wide, wider than the screen`);
  }
  await screenshot('page-phone.png');
}

async function main() {
  const exited = new Promise((resolve) => browser.on('exit', resolve));
  const started = Date.now();
  try {
    const { targetId } = await command('Target.createTarget', { url: 'about:blank' });
    ({ sessionId: session } = await command('Target.attachToTarget', { targetId, flatten: true }));
    listeners.push((message) => {
      if (message.sessionId !== session) {
        return;
      }
      if (message.method === 'Runtime.exceptionThrown') {
        fail('the page: ' + message.params.exceptionDetails.exception?.description);
      } else if (message.method === 'Runtime.consoleAPICalled' && message.params.type === 'error') {
        fail('the page: ' + message.params.args.map((a) => a.value ?? a.description).join(' '));
      } else if (message.method === 'Network.requestWillBeSent' &&
                 message.params.request.url !== pageUrl) {
        fail('the page asked for ' + message.params.request.url);
      }
    });
    await send('Runtime.enable');
    await send('Network.enable');
    await send('Page.enable');
    await send('Emulation.setFocusEmulationEnabled', { enabled: true });
    await send('Emulation.setDeviceMetricsOverride',
               { width: 900, height: 760, deviceScaleFactor: 1, mobile: false });
    const loaded = new Promise((resolve) => listeners.push((message) => {
      if (message.method === 'Page.loadEventFired') {
        resolve();
      }
    }));
    await send('Page.navigate', { url: pageUrl });
    await loaded;
    await tableCases();
    await consoleAndManual();
    await phone();
  } catch (e) {
    fail(e.stack);
    console.log(browserLog);
  } finally {
    // Closed as a user closes it, so that its helper processes end with it;
    // killed if it does not close.
    const closing = setTimeout(() => browser.kill(), 5000);
    command('Browser.close').catch(() => browser.kill());
    await exited;
    clearTimeout(closing);
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  }
  console.log(`the page in chromium: ${failures} failed, ${(Date.now() - started) / 1000} s`);
  process.exitCode = failures === 0 ? 0 : 1;
}

main();
