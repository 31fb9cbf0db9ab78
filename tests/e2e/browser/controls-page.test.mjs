// The standard controls in a current browser: the control page of the test extension
// QuillsteadControlPages.so, served by the real isapi-httpd, draws every control inside the box
// its design gives it (the page lays them out on a grid table), and what a visitor types,
// selects and checks is posted and shown again in the answer, without a console error.
//
// run.mjs starts this with CHROMIUM, QS_ISAPI_HTTPD, QS_CONTROLS_EXTENSION and QS_CLIENT_FILES.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';

import {
  FLAGS,
  PATIENCE_MS,
  TIMEOUT,
  startServer,
  testCleanStop,
  watchProblems,
} from './browser-support.mjs';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

// How far a drawn edge may lie from the designed one, in CSS pixels.
const TOLERANCE = 3;

// The element that draws each control, and how its box is checked: "exact" for those that
// write their size, "inside" the designed box for those whose markup gives no size of their own
// (the check box's div fills its cell; its input and caption must fit the design) or a smaller
// one (the panel's frame is 16 pixels narrower than the panel).
const CONTROLS = {
  Edit1: ['input[name="Edit1"]', 'exact'],
  Password1: ['input[name="Password1"]', 'exact'],
  Memo1: ['textarea[name="Memo1"]', 'exact'],
  ListBox1: ['select[name="ListBox1"]', 'exact'],
  ComboBox1: ['select[name="ComboBox1"]', 'exact'],
  CheckBox1: ['div:has(> input[name="CheckBox1"])', 'inside'],
  CheckBox2: ['div:has(> input[name="CheckBox2"])', 'inside'],
  RadioGroup1: ['div:has(> input[name="RadioGroup1"])', 'exact'],
  Image1: ['#Image1', 'exact'],
  CustomControl1: ['#CustomControl1', 'exact'],
  Panel1: ['#Panel1', 'inside'],
  Label1: ['#Label1', 'exact'],
  Button1: ['[name="Button1"]', 'exact'],
  Button2: ['[name="Button2"]', 'exact'],
};
// A panel's children are placed in its client area, which starts where the panel's frame draws
// it; their bounds count from the panel's corner, the client area from 8, 16.
const IN_PANEL = { Label1: 'Panel1' };
const PANEL_CLIENT = [8, 16];

// The box of what the element draws: for "inside", the union of its contents.
function drawnBox(locator, fit) {
  return locator.evaluate((element, fit) => {
    let rect = element.getBoundingClientRect();
    if (fit === 'inside' && element.tagName === 'DIV') {
      const range = document.createRange();
      range.selectNodeContents(element);
      rect = range.getBoundingClientRect();
    }
    return { x: rect.x, y: rect.y, width: rect.width, height: rect.height };
  }, fit);
}

let server;
let browser;

before(async () => {
  for (const name of ['QS_ISAPI_HTTPD', 'QS_CONTROLS_EXTENSION', 'QS_CLIENT_FILES']) {
    assert.ok(process.env[name], `${name} is not set (run the tests through run.mjs)`);
  }
  server = await startServer(process.env.QS_CONTROLS_EXTENSION);
  browser = await chromium.launch({ executablePath: process.env.CHROMIUM, headless: true, args: FLAGS });
});

after(async () => {
  await browser?.close();
  await server?.kill();
});

// Each control's drawn box against its bounds on the server ([left, top, width, height],
// which the page lists in #bounds), relative to the grid table's corner or to its panel's
// client area.
async function misplaced(page) {
  const bounds = JSON.parse(await page.locator('#bounds').textContent());
  const table = await page.locator('#ControlsTable').boundingBox();
  const wrong = [];
  for (const [name, [left, top, width, height]] of Object.entries(bounds)) {
    const [selector, fit] = CONTROLS[name];
    const box = await drawnBox(page.locator(selector), fit);
    let origin = table;
    let designed = [left, top, width, height];
    if (IN_PANEL[name]) {
      origin = await page.locator(`#${IN_PANEL[name]} span`).first().boundingBox();
      designed = [left - PANEL_CLIENT[0], top - PANEL_CLIENT[1], width, height];
    }
    const drawn = [box.x - origin.x, box.y - origin.y, box.width, box.height].map(Math.round);
    const near = (i) => Math.abs(drawn[i] - designed[i]) <= TOLERANCE;
    const inside = (i) =>
      drawn[i] >= designed[i] - TOLERANCE &&
      drawn[i] + drawn[i + 2] <= designed[i] + designed[i + 2] + TOLERANCE;
    const ok = fit === 'exact' ? [0, 1, 2, 3].every(near) : inside(0) && inside(1);
    if (!ok) wrong.push(`${name} (${fit}): drawn ${drawn.join(',')}, designed ${designed.join(',')}`);
  }
  return wrong;
}

test('every control is drawn in its designed box, and posted values come back', TIMEOUT, async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
  try {
    const page = await context.newPage();
    const problems = watchProblems(page);
    const first = await page.goto(`${server.url}/Controls`, {
      waitUntil: 'load',
      timeout: PATIENCE_MS,
    });
    assert.equal(first.status(), 200);
    assert.deepEqual(await misplaced(page), []);
    assert.equal(await page.locator('input[name="TagEdit"]').inputValue(), 'made by a tag');

    await page.locator('input[name="Edit1"]').fill('typed in Chromium');
    await page.locator('textarea[name="Memo1"]').fill('one\ntwo');
    await page.locator('select[name="ListBox1"]').selectOption(['1', '3']);
    await page.locator('select[name="ComboBox1"]').selectOption('b');
    await page.locator('input[name="CheckBox1"]').uncheck();
    await page.locator('input[name="CheckBox2"]').check();
    await page.locator('#RadioGroup1_Large').check();
    await page.locator('input[name="TagEdit"]').fill('changed');
    const [answer] = await Promise.all([
      page.waitForNavigation({ waitUntil: 'load', timeout: PATIENCE_MS }),
      page.getByRole('button', { name: 'Send' }).click(),
    ]);
    assert.equal(answer.request().method(), 'POST');
    assert.equal(answer.status(), 200);

    assert.equal(await page.locator('input[name="Edit1"]').inputValue(), 'typed in Chromium');
    assert.equal(await page.locator('textarea[name="Memo1"]').inputValue(), 'one\ntwo');
    assert.deepEqual(
      await page.locator('select[name="ListBox1"] option:checked').evaluateAll((options) =>
        options.map((option) => option.value),
      ),
      ['1', '3'],
    );
    assert.equal(await page.locator('select[name="ComboBox1"]').inputValue(), 'b');
    assert.equal(await page.locator('input[name="CheckBox1"]').isChecked(), false);
    assert.equal(await page.locator('input[name="CheckBox2"]').isChecked(), true);
    assert.equal(await page.locator('#RadioGroup1_Large').isChecked(), true);
    assert.equal(await page.locator('input[name="TagEdit"]').inputValue(), 'changed');
    assert.deepEqual(await misplaced(page), []);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

testCleanStop(() => server);
