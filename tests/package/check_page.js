'use strict';
// Drives the page of the wasi build as a user would, in the three engines
// that browsers are made of: Chromium and Firefox through puppeteer-core
// (the DevTools protocol and WebDriver BiDi), WebKitGTK through its
// WebKitWebDriver and selenium-webdriver, under xvfb-run, as it needs a
// display. MODULES is the node_modules folder that holds those packages and
// axe-core (tests/package/page/package-lock.json).
//
//   node check_page.js PAGE RUNNER TABLE OUT_DIR MODULES [ENGINE...]
//
// In each engine (chromium, firefox, webkit; all three unless named) it runs,
// for each program, the cases of the table (listed by RUNNER --list) that a
// keyboard can give a page: input and output on the screen, no arguments,
// and an input of lines of printable text. It types each input, Enter after
// each line and Ctrl-D for the end of the input, as at a terminal, and holds
// what shows on the screen, the standard error and the exit status to the
// table. Then it checks the page as a terminal: Ctrl-D after typed text, a
// program chosen while a number is half typed, a paste of several lines;
// opens the manual page and leaves it by keyboard; and where the engine can
// be a phone, runs a program by touch on a phone's screen. axe-core checks
// the page against WCAG 2.2 A and AA after an answer, after a refusal, on the
// manual page and on the phone. It saves a picture of each screen in OUT_DIR
// (page-ENGINE.png, page-ENGINE-phone.png). It fails on any mismatch, on a
// violation, on an error in the page, on any request the page makes, and on
// an engine that does not finish in its time.
const { spawn, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const path = require('node:path');
const url = require('node:url');

const [page, runner, table, outDir, modules, ...chosen] = process.argv.slice(2);
const pageUrl = url.pathToFileURL(path.resolve(page)).href;
if (!modules || !fs.existsSync(path.join(modules, 'puppeteer-core'))) {
  console.log('check_page.js: no puppeteer-core in the node_modules folder ' +
              `${JSON.stringify(modules)} (tests/package/page/package-lock.json, installed with npm ci)`);
  process.exit(1);
}
const need = (name) => require(path.join(path.resolve(modules), name));
const ENGINE_TIME = 240000; // ms for one engine's checks, should it hang
const WAIT = 20000; // ms for the page to come to a state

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

// --- the engines ----------------------------------------------------------------
//
// Each engine gives the checks the same few acts: evaluate an expression in
// the page (a promise awaited), type text into the focused line, press a key
// (Enter, Ctrl+D, ArrowDown, Escape), run a script, click or tap an element, become a
// phone, take a picture; and it reports the page's errors and requests.

const chromiumFlags = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
                       '--disable-component-update', '--disable-sync'];

// An engine through puppeteer-core: `browser` chrome or firefox.
async function puppeteerEngine(name, browserName, executablePath, args) {
  const puppeteer = need('puppeteer-core');
  const browser = await puppeteer.launch({
    browser: browserName, executablePath, headless: true, args, protocolTimeout: WAIT,
  });
  // A browser that starts but does not come up is not left running: node would
  // wait for it.
  try {
    const tab = await browser.newPage();
    const engine = {
      name, version: await browser.version(), phone: true, errors: [],
      kill: () => browser.process()?.kill('SIGKILL'),
      close: () => browser.close(),
      evaluate: (expression) => tab.evaluate(expression),
      script: (source) => tab.evaluate(source),
      // Chromium commits the text as an input method does; in Firefox puppeteer
      // itself gives a character so, and here the whole text at once.
      type: (text) => browserName === 'chrome'
        ? tab.keyboard.sendCharacter(text)
        : tab.evaluate((t) => document.execCommand('insertText', false, t), text),
      async key(key) {
        if (key === 'Ctrl+D') {
          await tab.keyboard.down('Control');
          await tab.keyboard.press('KeyD');
          await tab.keyboard.up('Control');
        } else {
          await tab.keyboard.press(key);
        }
      },
      click: (selector) => tab.click(selector),
      tap: (selector) => tab.tap(selector),
      async becomePhone() {
        await tab.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true,
                                hasTouch: true });
        await tab.goto(pageUrl); // touch is known to a page as it loads
      },
      screenshot: (file) => tab.screenshot({ path: file }),
    };
    tab.on('pageerror', (e) => engine.errors.push(e.message));
    tab.on('console', (m) => m.type() === 'error' && engine.errors.push(m.text()));
    tab.on('request', (r) => r.url().replace(/#.*/, '') !== pageUrl &&
                             engine.errors.push('a request for ' + r.url()));
    await tab.setViewport({ width: 900, height: 760 });
    await tab.goto(pageUrl);
    return engine;
  } catch (e) {
    browser.process()?.kill('SIGKILL');
    throw e;
  }
}

// A free port on this machine's loopback.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}
async function answering(port, since) {
  for (;;) {
    const up = await new Promise((resolve) => {
      http.get({ host: '127.0.0.1', port, path: '/status' }, (r) => resolve(r.resume() && true))
        .on('error', () => resolve(false));
    });
    if (up) {
      return;
    }
    if (Date.now() - since > WAIT) {
      throw new Error('WebKitWebDriver does not answer');
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// WebKitGTK through WebKitWebDriver, on a display of its own. It cannot be
// a phone; its page's errors are gathered by the page itself.
async function webkitEngine() {
  const { Builder, By, Key } = need('selenium-webdriver');
  const port = await freePort();
  // Software rendering, for pictures of what is on the screen now.
  const service = spawn('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', 'WebKitWebDriver',
                                     '--port=' + port],
                        { detached: true, stdio: 'ignore',
                          env: { ...process.env, LIBGL_ALWAYS_SOFTWARE: '1' } });
  const gone = new Promise((resolve) => service.on('exit', resolve));
  const kill = () => {
    try {
      process.kill(-service.pid, 'SIGKILL');
    } catch {} // ended already
  };
  let driver;
  try {
    await answering(port, Date.now());
    driver = await new Builder().usingServer(`http://127.0.0.1:${port}`)
      .withCapabilities({ browserName: 'MiniBrowser',
                          'webkitgtk:browserOptions': { args: ['--automation'] } })
      .build();
  } catch (e) {
    kill();
    throw e;
  }
  await driver.manage().setTimeouts({ script: WAIT });
  await driver.manage().window().setRect({ width: 900, height: 760 });
  const keys = { Enter: Key.ENTER, ArrowDown: Key.ARROW_DOWN, Escape: Key.ESCAPE };
  const engine = {
    name: 'webkit', version: (await driver.getCapabilities()).get('browserVersion'), phone: false,
    errors: [],
    kill,
    // The driver's end ends xvfb-run, which then ends its display and removes
    // its files.
    async close() {
      await driver.quit();
      const [pid] = fs.readFileSync(`/proc/${service.pid}/task/${service.pid}/children`, 'utf8')
        .split(' ').filter((child) => child && fs.readFileSync(`/proc/${child}/comm`, 'utf8')
          .trim() === 'WebKitWebDriver');
      process.kill(Number(pid), 'SIGTERM');
      await gone;
    },
    script: (source) => driver.executeScript(source),
    async evaluate(expression) {
      const { value, error } = await driver.executeAsyncScript(`
        const done = arguments[arguments.length - 1];
        Promise.resolve().then(() => (${expression}))
          .then((value) => done({ value }), (e) => done({ error: String(e && e.stack || e) }));`);
      if (error) {
        throw new Error(expression + ': ' + error);
      }
      return value;
    },
    // Keys one by one for what a user types; a long text as an input method
    // or a paste gives it, in one piece.
    type: (text) => text.length <= 64
      ? driver.actions().sendKeys(text).perform()
      : engine.evaluate(`document.execCommand('insertText', false, ${JSON.stringify(text)})`),
    key: (key) => key === 'Ctrl+D'
      ? driver.actions().keyDown(Key.CONTROL).sendKeys('d').keyUp(Key.CONTROL).perform()
      : driver.actions().sendKeys(keys[key]).perform(),
    click: (selector) => driver.findElement(By.css(selector)).click(),
    async screenshot(file) {
      // What the screen shows once two frames have been drawn.
      await engine.evaluate(`new Promise((r) => requestAnimationFrame(() =>
                                                  requestAnimationFrame(() => r(true))))`);
      fs.writeFileSync(file, Buffer.from(await driver.takeScreenshot(), 'base64'));
    },
  };
  await driver.get(pageUrl);
  await engine.evaluate(`(() => {
    window.pageErrors = [];
    addEventListener('error', (e) => pageErrors.push(String(e.message)));
    addEventListener('unhandledrejection', (e) => pageErrors.push(String(e.reason)));
    return true;
  })()`);
  engine.pageErrors = () => engine.evaluate('window.pageErrors');
  return engine;
}

const engines = {
  chromium: () => puppeteerEngine('chromium', 'chrome', '/usr/bin/chromium',
                                  process.getuid?.() === 0 // its sandbox does not run as root
                                    ? [...chromiumFlags, '--no-sandbox'] : chromiumFlags),
  firefox: () => puppeteerEngine('firefox', 'firefox', '/usr/bin/firefox-esr', []),
  webkit: webkitEngine,
};

// --- what the page shows --------------------------------------------------------

// What the page shows of its last run: the program, its heading, its state
// (reading, running, ended), the screen with the line typed, standard output
// alone, standard error, the status line and what is on the line.
const lastRun = `(() => {
  const run = document.querySelector('#transcript .run:last-child');
  let out = '';
  for (const node of run.querySelector('.screen').childNodes) {
    if (node.nodeType === Node.TEXT_NODE) out += node.data;
  }
  return { program: run.dataset.program, heading: run.querySelector('h2').textContent,
           state: run.dataset.state, out, screen: run.querySelector('.screen').textContent,
           err: run.querySelector('.err').textContent,
           status: run.querySelector('.status').textContent,
           line: run.querySelector('input')?.value ?? null,
           ahead: document.getElementById('ahead').hidden ? ''
                  : document.querySelector('#ahead pre').textContent };
})()`;

// Waits until `expression` in the page is true, as the page does what it
// was asked in an event of its own; returns whether it came to be.
function until(engine, expression) {
  return engine.evaluate(`new Promise((resolve) => {
    const since = performance.now();
    const look = () => {
      if (${expression}) resolve(true);
      else if (performance.now() - since > ${WAIT / 2}) resolve(false);
      else setTimeout(look, 1);
    };
    look();
  })`);
}

// The last run once it is not running: it reads, or it has ended.
async function settled(engine) {
  const run = await engine.evaluate(`new Promise((resolve) => {
    const since = performance.now();
    const look = () => {
      const run = ${lastRun};
      if (run.state !== 'running' || performance.now() - since > ${WAIT / 2}) resolve(run);
      else setTimeout(look, 1);
    };
    look();
  })`);
  if (run.state === 'running') {
    throw new Error('the program never waited for input nor ended');
  }
  return run;
}

// Holds the last run, once settled, to `expected`: each of its fields named.
async function expectRun(engine, what, expected) {
  const run = await settled(engine);
  for (const [field, value] of Object.entries(expected)) {
    expectEqual(`${engine.name}: ${what}: ${field}`, run[field], value);
  }
  return run;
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
async function type(engine, input) {
  const lines = input.split('\n');
  const last = lines.pop();
  let run = await settled(engine);
  for (const line of lines) {
    if (run.state !== 'reading') {
      return run;
    }
    if (line !== '') {
      await engine.type(line);
    }
    await engine.key('Enter');
    run = await settled(engine);
  }
  if (last !== '' && run.state === 'reading') {
    await engine.type(last);
    await engine.key('Ctrl+D');
    run = await settled(engine);
  }
  while (run.state === 'reading') {
    await engine.key('Ctrl+D');
    run = await settled(engine);
  }
  return run;
}

// The table's runs for each program, as RUNNER lists them, that a keyboard
// can type.
const programs = ['plomit', 'plomvar', 'plomsen'];
const tableRuns = new Map(programs.map((program) => {
  const runs = execFileSync(runner, [table, program, 'browser', '--list'], { encoding: 'utf8' })
    .trim().split('\n').map((line) => JSON.parse(line));
  const typed = runs.map((run) => ({
    ...run, typed: run.stdin === 'pipe' && run.stdout === 'pipe' && run.args.length === 0
      ? typeable(run.input) : null,
  })).filter((run) => run.typed !== null);
  return [program, { all: runs.length, typed }];
}));

// --- the checks -----------------------------------------------------------------

// axe-core's check of the page as it is now against WCAG 2.2 A and AA: a
// violation fails; what axe cannot decide is kept for the report.
const incomplete = new Map(); // rule: where, in which engines
async function accessible(engine, where) {
  if (!(await engine.evaluate(`typeof axe !== 'undefined'`))) {
    await engine.script(need('axe-core').source);
  }
  const result = await engine.evaluate(`axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'] },
      resultTypes: ['violations', 'incomplete'],
    }).then((r) => ({
      violations: r.violations.map((v) => v.id + ' (' + v.help + '): ' +
                                          v.nodes.map((n) => n.target.join(' ')).join(', ')),
      incomplete: r.incomplete.map((v) => v.id + ' (' + v.help + '): ' + [...new Set(v.nodes.map(
        (n) => [...n.any, ...n.all, ...n.none].map((c) => c.message).join(' ')))].join(' / ')),
    }))`);
  for (const violation of result.violations) {
    fail(`${engine.name}: ${where}: ${violation}`);
  }
  for (const item of result.incomplete) {
    const seen = incomplete.get(item) ?? new Set();
    incomplete.set(item, seen.add(`${where} in ${engine.name}`));
  }
}

async function tableCases(engine) {
  for (const [index, program] of programs.entries()) {
    if (index > 0) {
      await engine.key('ArrowDown'); // the next program, by its key
    }
    const { all, typed } = tableRuns.get(program);
    for (const [ran, run] of typed.entries()) {
      if (ran > 0) {
        await engine.key('Enter'); // run the program again
      }
      const what = `${engine.name}: ${table}:${run.line}: ${run.case}, ${program}, input ` +
                   JSON.stringify(run.typed.length > 40 ? run.typed.slice(0, 30) + '…'
                                                        : run.typed);
      const started = await settled(engine);
      if (started.program !== program || started.heading !== program ||
          started.state !== 'reading' || started.out !== 'n=') {
        fail(`${what}: the run did not start with the prompt: ${JSON.stringify(started)}`);
        return;
      }
      const ended = await type(engine, run.typed);
      expectEqual(what + ', standard output', ended.out, asText(run.out));
      expectEqual(what + ', standard error', ended.err, asText(run.err));
      expectEqual(what + ', status', ended.status, 'exit status ' + run.status);
    }
    console.log(`${engine.name}: ${program}: ${typed.length} of the table's ${all} runs`);
  }
}

// The page as a terminal: the text before Ctrl-D is handed over and the
// program waits; a program chosen takes what was typed on the line, and the
// run left behind says how it ended; a paste of several lines ends the line
// at its first break and holds the rest for the next runs, a line each.
// The last program of the table is on the screen, its run ended.
async function terminal(engine) {
  await engine.key('Enter');
  await expectRun(engine, 'plomsen again', { program: 'plomsen', state: 'reading', out: 'n=' });
  await engine.type('1');
  await engine.key('Ctrl+D');
  await expectRun(engine, 'Ctrl-D after 1', { state: 'reading', screen: 'n=1', status: '' });
  await engine.type('2');
  await engine.key('Enter');
  await expectRun(engine, 'then 2 and Enter', {
    state: 'ended', screen: 'n=12\nultima cifra= 6 nr  div = 5', status: 'exit status 0' });

  await engine.key('Enter');
  await settled(engine);
  await engine.type('1');
  await engine.key('ArrowDown'); // from the last program to the first
  await expectRun(engine, 'plomit chosen after 1 was typed',
                  { program: 'plomit', heading: 'plomit', state: 'reading', out: 'n=', line: '1' });
  const left = await engine.evaluate(`(() => {
    const run = document.querySelector('#transcript .run:nth-last-child(2)');
    return [run.dataset.program, run.dataset.state, run.querySelector('.status').textContent];
  })()`);
  expectEqual(`${engine.name}: the run left for plomit`, left.join(', '),
              'plomsen, ended, stopped when plomit was chosen');
  await engine.type('0');
  await engine.key('Enter');
  await expectRun(engine, 'then 0 and Enter',
                  { screen: 'n=10\nultima cifra= 8', status: 'exit status 0' });

  await engine.key('Enter');
  await settled(engine);
  await engine.type('1');
  // A paste as a page's script can make it in any engine.
  await engine.evaluate(`(() => {
    const data = new DataTransfer();
    data.setData('text/plain', '0\\r\\n12\\n0x271');
    const paste = new ClipboardEvent('paste', { bubbles: true, cancelable: true });
    Object.defineProperty(paste, 'clipboardData', { value: data });
    return document.activeElement.dispatchEvent(paste);
  })()`);
  await expectRun(engine, '"0\\r\\n12\\n0x271" pasted after 1', {
    state: 'ended', screen: 'n=10\nultima cifra= 8', ahead: '12\n' });
  await engine.key('Enter');
  await expectRun(engine, 'the next run of the paste', {
    state: 'ended', screen: 'n=12\nultima cifra= 6', ahead: '' });
  await engine.key('Enter');
  await expectRun(engine, 'the last line of the paste',
                  { state: 'reading', out: 'n=', line: '0x271' });
  await engine.key('Enter');
  await expectRun(engine, 'then Enter', { state: 'ended', screen: 'n=0x271\nultima cifra= 6' });

  // Each run says which program gave it.
  const unnamed = await engine.evaluate(`[...document.querySelectorAll('#transcript .run')]
    .filter((run) => run.querySelector('h2').textContent !== run.dataset.program).length`);
  expectEqual(`${engine.name}: runs whose heading is not their program`, unnamed, 0);
  await accessible(engine, 'after an answer');
  await engine.key('Enter');
  await settled(engine);
  await engine.type('x');
  await engine.key('Enter');
  await expectRun(engine, 'x refused', { err: 'plomit: n must be a whole number\n',
                                          status: 'exit status 1' });
  await accessible(engine, 'after a refusal');
}

// The hint fits the device: keys where there is a fine pointer that hovers,
// the buttons on a touch screen.
async function hint(engine, where) {
  const shown = await engine.evaluate(`(() => {
    const touch = matchMedia('(hover: none) and (pointer: coarse)').matches;
    const seen = (s) => getComputedStyle(document.querySelector('.hint ' + s)).display !== 'none';
    return { touch, keyboard: seen('.keyboard'), buttons: seen('.touch') };
  })()`);
  expectEqual(`${engine.name}: ${where}: the hint names the keys`, shown.keyboard, !shown.touch);
  expectEqual(`${engine.name}: ${where}: the hint names the buttons`, shown.buttons, shown.touch);
  return shown.touch ? 'touch' : 'keyboard';
}

// The manual page through its link, and back by Escape.
async function manualPage(engine) {
  const manualShown = `!document.getElementById('manual').hidden &&
                       document.getElementById('programs').hidden`;
  await engine.click('a[href="#manual"]');
  if (!(await until(engine, manualShown))) {
    fail(`${engine.name}: the link to the manual page does not show it`);
  }
  const name = await engine.evaluate(`document.getElementById('NAME')?.parentElement.textContent`);
  if (!name?.includes('plomit, plomvar, plomsen')) {
    fail(`${engine.name}: the manual page has no NAME: ${JSON.stringify(name)}`);
  }
  await accessible(engine, 'on the manual page');
  await engine.key('Escape');
  if (!(await until(engine, `!(${manualShown}) &&
                             document.activeElement === document.getElementById('run-again')`))) {
    fail(`${engine.name}: Escape does not leave the manual page for the programs`);
  }
}

// On a phone's screen, by touch: a tab, the number, the end of the input.
async function phone(engine) {
  await engine.becomePhone();
  await expectRun(engine, 'the phone', { program: 'plomit', state: 'reading' });
  await engine.tap('[role="tab"][data-program="plomvar"]');
  if (!(await until(engine, `${lastRun}.program === 'plomvar'`))) {
    fail(`${engine.name}: a tap on plomvar does not start it`);
  }
  await expectRun(engine, 'a tap on plomvar', { program: 'plomvar', state: 'reading', out: 'n=' });
  await engine.type('0x271');
  await engine.tap('#end-input');
  await expectRun(engine, 'a tap on "End of input" after 0x271',
                  { state: 'reading', screen: 'n=0x271' });
  await engine.tap('#end-input');
  await expectRun(engine, 'plomvar by touch', {
    state: 'ended', out: 'n=ultima cifra= 6 nr  div  or mod = 17', status: 'exit status 0' });
  const wide = await engine.evaluate('document.documentElement.scrollWidth');
  if (wide > 390) {
    fail(`${engine.name}: on a phone the page is ${wide} pixels wide, wider than the screen`);
  }
  await accessible(engine, 'on a phone');
  return hint(engine, 'on a phone');
}

// No request beyond the page itself, and no error in it.
async function quiet(engine) {
  const requests = await engine.evaluate(
    `performance.getEntriesByType('resource').map((entry) => entry.name)`);
  for (const request of requests) {
    fail(`${engine.name}: the page asked for ${request}`);
  }
  for (const error of [...engine.errors, ...(engine.pageErrors ? await engine.pageErrors() : [])]) {
    fail(`${engine.name}: the page: ${error}`);
  }
  engine.errors = [];
}

// Makes the engine's acts wait until the page has taken them: a key (other
// than a modifier), a click or a tap is counted as the page receives it, and
// by then the page has done what it does for it; a text typed is on the line.
// Without this, a slow machine lets the test see the page as it was before.
const counter = `(() => {
  if (window.actsSeen === undefined) {
    window.actsSeen = 0;
    const count = (e) => !['Control', 'Shift', 'Alt', 'Meta'].includes(e.key) && ++window.actsSeen;
    addEventListener('keydown', count, true);
    addEventListener('click', count, true);
  }
  return window.actsSeen;
})()`;
function acknowledged(engine) {
  const act = (what) => async (...args) => {
    const before = await engine.evaluate(counter);
    await what(...args);
    if (!(await until(engine, `${counter} > ${before}`))) {
      throw new Error(`the page never received ${args.join(' ')}`);
    }
  };
  const type = engine.type;
  return Object.assign(engine, {
    key: act(engine.key), click: act(engine.click), tap: engine.tap && act(engine.tap),
    async type(text) {
      await type(text);
      const shown = `document.activeElement.value?.endsWith(${JSON.stringify(text)})`;
      if (!(await until(engine, shown))) {
        throw new Error(`the line never showed ${JSON.stringify(text)}`);
      }
    },
  });
}

async function check(name) {
  const started = Date.now();
  const before = failures;
  let engine = null;
  let timer;
  const checks = async () => {
    engine = acknowledged(await engines[name]());
    await tableCases(engine);
    await terminal(engine);
    await manualPage(engine);
    const desktop = await hint(engine, 'on the desktop');
    await engine.screenshot(path.join(outDir, `page-${name}.png`));
    await quiet(engine);
    let onPhone = 'none';
    if (engine.phone) {
      onPhone = await phone(engine);
      await engine.screenshot(path.join(outDir, `page-${name}-phone.png`));
      await quiet(engine);
    }
    return `hint: ${desktop} on the desktop, ${onPhone} on the phone`;
  };
  let said = '';
  try {
    said = await Promise.race([checks(), new Promise((resolve, reject) => {
      const late = () => reject(new Error(`not done in ${ENGINE_TIME / 1000} s`));
      timer = setTimeout(late, ENGINE_TIME);
    })]);
  } catch (e) {
    fail(`${name}: ${e.stack}`);
  } finally {
    clearTimeout(timer);
    if (engine) {
      const closing = setTimeout(() => engine.kill(), 10000);
      await engine.close().catch(() => engine.kill());
      clearTimeout(closing);
    }
  }
  console.log(`the page in ${name} ${engine?.version ?? '(did not start)'}: ` +
              `${failures - before} failed, ${(Date.now() - started) / 1000} s; ${said}`);
}

async function main() {
  for (const name of chosen.length > 0 ? chosen : Object.keys(engines)) {
    await check(name);
  }
  if (incomplete.size > 0) {
    console.log('what axe-core left to a person to check:');
    for (const [item, where] of incomplete) {
      console.log(`  ${item}: ${[...where].join('; ')}`);
    }
  }
  process.exitCode = failures === 0 ? 0 : 1;
}

main();
