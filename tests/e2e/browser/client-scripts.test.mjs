// The client script library in a current browser: the pages that client_scripts_page writes
// (all five scripts with their hidden fields) load without errors, and the scripts post, keep
// the modifier keys, switch hover styles and restore scroll position and focus.
//
// run.mjs starts this with CHROMIUM and QS_BROWSER_PAGES set.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { FLAGS } from './browser-support.mjs';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

const pagesDir = process.env.QS_BROWSER_PAGES;
const TIMEOUT = { timeout: 30_000 };

let server;
let baseURL;
let browser;

function escapeHTML(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// Serves the written pages and answers a post to /echo with the posted fields as JSON.
function handle(req, res) {
  if (req.method === 'GET' && /^\/(first|posted)\.html$/.test(req.url)) {
    res.writeHead(200, { 'Content-Type': 'text/html' });
    res.end(readFileSync(join(pagesDir, req.url.slice(1))));
    return;
  }
  if (req.method === 'POST' && req.url === '/echo') {
    let body = '';
    req.setEncoding('utf8');
    req.on('data', (chunk) => (body += chunk));
    req.on('end', () => {
      const fields = Object.fromEntries(new URLSearchParams(body));
      res.writeHead(200, { 'Content-Type': 'text/html' });
      res.end(`<html><head><link rel="icon" href="data:,"></head><body><pre id="echo">${escapeHTML(JSON.stringify(fields))}</pre></body></html>`);
    });
    return;
  }
  res.writeHead(404, { 'Content-Type': 'text/plain' });
  res.end('not found');
}

before(async () => {
  server = http.createServer(handle);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  baseURL = `http://127.0.0.1:${server.address().port}`;
  // launch() runs the browser on a fresh temporary profile and adds --headless and --no-sandbox.
  browser = await chromium.launch({ executablePath: process.env.CHROMIUM, headless: true, args: FLAGS });
});

after(async () => {
  await browser?.close();
  await new Promise((resolve) => (server ? server.close(resolve) : resolve()));
});

// A page of its own context, loaded, with every console error and uncaught exception recorded.
async function open(name) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${baseURL}/${name}`, { waitUntil: 'load' });
  return { page, errors, close: () => context.close() };
}

// Runs the action that posts the form and returns the fields the echo page received.
async function postedFields(page, action) {
  await Promise.all([page.waitForURL('**/echo'), action()]);
  return JSON.parse(await page.textContent('#echo'));
}

test('the five scripts and their hidden fields load without errors', TIMEOUT, async () => {
  const { page, errors, close } = await open('first.html');
  try {
    const globals = await page.evaluate(() =>
      [
        'AllowPostBack', '__doPostBack', '__ChangeStyle', '__Modifiers', '__doAdvancedPostBack',
        'TabItem', 'getTabStop', 'getTabIndex', 'isReverseFocusing', '__onElementBlur',
        '__onElementFocus', 'focusNextElement', 'focusPrevElement', '__moduleLoad',
        '__WindowOnLoad',
      ].filter((name) => window[name] === undefined),
    );
    assert.deepEqual(globals, [], 'globals the scripts did not define');
    assert.equal(await page.evaluate(() => WebModuleName), 'Form1');
    assert.deepEqual(
      await page.evaluate(() => TabArray.map((item) => [item.Name, item.TabIndex, item.TabStop])),
      [['Button1', 1, true], ['Button2', 2, true], ['Edit1', 3, true]],
    );
    assert.deepEqual(
      await page.evaluate(() =>
        Array.from(document.Form1.elements)
          .filter((element) => element.type === 'hidden')
          .map((element) => [element.name, element.value]),
      ),
      [
        ['__FORMNAME', 'Form1'],
        ['__ACTIVECONTROLNAME', ''],
        ['__LEFTPOS', ''],
        ['__TOPPOS', ''],
        ['__TARGETNAME', ''],
        ['__ACTIONNAME', ''],
        ['__SHIFTSTATE', '0'],
      ],
    );
    // Nothing posted: no scrolling, no element named "" to focus; the body's onload still ran.
    assert.deepEqual(
      await page.evaluate(() => [scrollX, scrollY, document.activeElement === document.body, bodyLoaded]),
      [0, 0, true, true],
    );
    // Every current browser calls itself "Netscape", so the focus functions step aside.
    await page.focus('#Edit1');
    await page.focus('#Button1');
    assert.equal(await page.evaluate(() => __onElementFocus({})), false);
    assert.equal(await page.inputValue('#__ACTIVECONTROLNAME'), '');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('__doPostBack fills the hidden fields and submits the form', TIMEOUT, async () => {
  const { page, errors, close } = await open('first.html');
  try {
    await page.evaluate(() => window.scrollTo(40, 250));
    // A DOM click runs the button's onclick without scrolling it into view.
    const fields = await postedFields(page, () =>
      page.evaluate(() => document.getElementById('Button1').click()),
    );
    assert.deepEqual(fields, {
      __FORMNAME: 'Form1',
      __ACTIVECONTROLNAME: '',
      __LEFTPOS: '40',
      __TOPPOS: '250',
      __TARGETNAME: 'Button1',
      __ACTIONNAME: 'CLICK',
      __SHIFTSTATE: '0',
      Edit1: '',
    });
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('__doPostBack posts a page only once', TIMEOUT, async () => {
  const { page, errors, close } = await open('first.html');
  try {
    const result = await page.evaluate(() => {
      const submitted = [];
      HTMLFormElement.prototype.submit = function () {
        submitted.push([this.__TARGETNAME.value, this.__ACTIONNAME.value]);
      };
      __doPostBack('Button1', 'CLICK');
      __doPostBack('Button2', 'CLICK');
      return { submitted, allowPostBack: AllowPostBack };
    });
    assert.deepEqual(result, { submitted: [['Button1', 'CLICK']], allowPostBack: false });
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

for (const [modifiers, shiftState] of [
  [[], '0'],
  [['Alt'], '1'],
  [['Shift'], '4'],
  [['Alt', 'Control'], '3'],
  [['Alt', 'Control', 'Shift'], '7'],
]) {
  test(`__doAdvancedPostBack posts ${modifiers.join('+') || 'no keys'} as ${shiftState}`, TIMEOUT, async () => {
    const { page, errors, close } = await open('first.html');
    try {
      const fields = await postedFields(page, () => page.click('#Button2', { modifiers }));
      assert.equal(fields.__SHIFTSTATE, shiftState);
      assert.equal(fields.__TARGETNAME, 'Button2');
      assert.equal(fields.__ACTIONNAME, 'CLICK');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });
}

test('__ChangeStyle switches to the hover style and back', TIMEOUT, async () => {
  const { page, errors, close } = await open('first.html');
  try {
    await page.hover('#Label1');
    assert.equal(await page.getAttribute('#Label1', 'class'), 'LabelHover');
    await page.mouse.move(5, 600);
    assert.equal(await page.getAttribute('#Label1', 'class'), 'LabelDefault');
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('__moduleLoad restores the posted scroll position and focus', TIMEOUT, async () => {
  const { page, errors, close } = await open('posted.html');
  try {
    assert.deepEqual(
      await page.evaluate(() => [scrollX, scrollY, document.activeElement.name, bodyLoaded]),
      [40, 300, 'Edit1', true],
    );
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});
