// The client menu files in Chromium on the Menus page of the control pages, served by the real
// isapi-httpd (menu-page.mjs says what the test expects of it): controls open the menu where
// they stand and inside the window, items open their sub-menus beside their rows and close
// their siblings', choices follow the link or post the page back and the item's OnClick shows
// in the answer, a disabled item does nothing, the menu closes on Escape, on a press outside
// and when the pointer leaves it, and without script the template shows its levels as links.
//
// run.mjs starts this with CHROMIUM, QS_ISAPI_HTTPD, QS_CONTROLS_EXTENSION and QS_CLIENT_FILES.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';

import { FLAGS, startServer, testCleanStop, watchProblems } from './browser-support.mjs';
import { MENU_PAGE as P } from './menu-page.mjs';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

const TIMEOUT = { timeout: 30_000 };
const VIEWPORT = { width: 800, height: 600 };

let server;
let baseURL;
let browser;

before(async () => {
  for (const name of ['QS_ISAPI_HTTPD', 'QS_CONTROLS_EXTENSION', 'QS_CLIENT_FILES']) {
    assert.ok(process.env[name], `${name} is not set (run the tests through run.mjs)`);
  }
  server = await startServer(process.env.QS_CONTROLS_EXTENSION);
  baseURL = server.url;
  browser = await chromium.launch({ executablePath: process.env.CHROMIUM, headless: true, args: FLAGS });
});

after(async () => {
  await browser?.close();
  await server?.kill();
});

// The menu page in a context of its own, with its problems and every request it makes.
async function open({ javaScriptEnabled = true } = {}) {
  const context = await browser.newContext({ viewport: VIEWPORT, javaScriptEnabled });
  const tab = await context.newPage();
  const problems = watchProblems(tab);
  const requests = [];
  tab.on('request', (request) => requests.push(`${request.method()} ${new URL(request.url()).pathname}`));
  await tab.goto(`${baseURL}${P.path}`, { waitUntil: 'load' });
  return { tab, problems, requests, close: () => context.close() };
}

// The element's box in the window and whether it shows, or null when the page has no such
// element: an id, or a selector (starting with "#" or "[").
function box(tab, id) {
  return tab.evaluate((id) => {
    const element = /^[#[]/.test(id) ? document.querySelector(id) : document.getElementById(id);
    if (!element) return null;
    const rect = element.getBoundingClientRect();
    const shown = getComputedStyle(element).visibility === 'visible';
    return { left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom, shown };
  }, id);
}

async function shown(tab, ids) {
  const result = {};
  for (const id of ids) result[id] = (await box(tab, id)).shown;
  return result;
}

// Moves the pointer onto the item's link area, as a user's pointer would enter its row.
async function point(tab, name) {
  await tab.hover(`#${P.link(name)} a`);
}

async function openFromButton(tab) {
  await tab.hover(P.opener);
  assert.equal((await box(tab, P.main)).shown, true, 'hovering the button opens the menu');
}

test('hovering the button opens the menu below it, items their sub-menus beside their rows', TIMEOUT, async () => {
  const { tab, problems, close } = await open();
  try {
    assert.equal((await box(tab, P.main)).shown, false);
    await openFromButton(tab);
    const button = await box(tab, P.opener);
    const main = await box(tab, P.main);
    assert.deepEqual([main.left, main.top], [button.left, button.bottom]);

    const layers = P.subMenus.map(([name]) => P.layer(name));
    const highlights = P.subMenus.map(([name]) => P.selected(name));
    for (const [name, width] of P.subMenus) {
      await point(tab, name);
      const row = await box(tab, `${P.item(name)}_Anchor`);
      const layer = await box(tab, P.layer(name));
      // Right of the row, one pixel up so that the frames meet; the frame adds a pixel a side.
      assert.deepEqual(
        [layer.left, layer.top, layer.right - layer.left],
        [row.left + P.rowWidth, row.top - 1, width + 2],
        name,
      );
      // Only this item's highlight and sub-menu show.
      const ids = [...layers, ...highlights];
      const expected = Object.fromEntries(ids.map((id) => [id, id.includes(`_${name}_`)]));
      assert.deepEqual(await shown(tab, ids), expected, name);
      assert.equal((await box(tab, P.selected(name))).left, row.left, `${name}: highlight on the row`);
    }

    // Into the sub-menu: its item lights up, its parent's layer stays.
    await point(tab, P.urlItem.name);
    assert.deepEqual(await shown(tab, [P.selected(P.urlItem.name), P.layer(P.urlItem.parent), P.main]), {
      [P.selected(P.urlItem.name)]: true,
      [P.layer(P.urlItem.parent)]: true,
      [P.main]: true,
    });
    // Back on the parent's row: the sub-menu stays open, its item's highlight goes.
    await point(tab, P.urlItem.parent);
    assert.deepEqual(await shown(tab, [P.selected(P.urlItem.name), P.layer(P.urlItem.parent)]), {
      [P.selected(P.urlItem.name)]: false,
      [P.layer(P.urlItem.parent)]: true,
    });
    assert.deepEqual(problems, []);
  } finally {
    await close();
  }
});

test('with no room below the button the menu opens beside it, inside the window', TIMEOUT, async () => {
  const { tab, problems, close } = await open();
  try {
    // The button ends 33 pixels down and the menu is 43 high: no room below in 60.
    await tab.setViewportSize({ width: VIEWPORT.width, height: 60 });
    await openFromButton(tab);
    const button = await box(tab, P.opener);
    const main = await box(tab, P.main);
    assert.equal(main.left, Math.round(button.right)); // the button may end within a pixel
    assert.ok(main.top >= 0 && main.bottom <= 60, `the menu spans ${main.top} to ${main.bottom}`);
    assert.deepEqual(problems, []);
  } finally {
    await close();
  }
});

test('clicking the label at the right edge opens the menu in the window, sub-menus left', TIMEOUT, async () => {
  const { tab, problems, close } = await open();
  try {
    await tab.hover(P.clickOpener);
    assert.equal((await box(tab, P.main)).shown, false, 'the label opens on click only');
    await tab.click(P.clickOpener);
    const label = await box(tab, P.clickOpener);
    const main = await box(tab, P.main);
    assert.equal(main.shown, true);
    assert.equal(main.top, Math.round(label.bottom)); // the label may end within a pixel
    assert.ok(main.right <= VIEWPORT.width, `the menu ends at ${main.right}, inside the window`);

    const [name, width] = P.subMenus[0];
    await point(tab, name);
    const row = await box(tab, `${P.item(name)}_Anchor`);
    const layer = await box(tab, P.layer(name));
    assert.equal(layer.shown, true);
    // Left of the row, ending where the row begins (the frame adds a pixel a side).
    assert.deepEqual([layer.left, layer.right, layer.top], [row.left - width - 2, row.left, row.top - 1]);

    // A second click on the label leaves the menu as it is.
    await tab.click(P.clickOpener);
    assert.deepEqual(await shown(tab, [P.main, P.layer(name)]), { [P.main]: true, [P.layer(name)]: true });
    assert.deepEqual(problems, []);
  } finally {
    await close();
  }
});

test('the URL item navigates to its link', TIMEOUT, async () => {
  const { tab, problems, close } = await open();
  try {
    await openFromButton(tab);
    await point(tab, P.urlItem.parent);
    await point(tab, P.urlItem.name);
    await Promise.all([
      tab.waitForURL(`${baseURL}${P.urlItem.path}`),
      tab.click(`#${P.link(P.urlItem.name)} a`),
    ]);
    assert.equal(await tab.locator('#ControlsTable').count(), 1, 'the control page is shown');
    assert.deepEqual(problems, []);
  } finally {
    await close();
  }
});

test('the disabled item does nothing; the post-back item posts the menu and its action', TIMEOUT, async () => {
  const { tab, problems, requests, close } = await open();
  try {
    await openFromButton(tab);
    await point(tab, P.disabledItem.parent);
    await point(tab, P.disabledItem.name);
    await tab.click(`#${P.link(P.disabledItem.name)} a`);
    assert.deepEqual(await shown(tab, [P.selected(P.disabledItem.name), P.layer(P.disabledItem.parent)]), {
      [P.selected(P.disabledItem.name)]: true,
      [P.layer(P.disabledItem.parent)]: true,
    });
    assert.equal(tab.url(), `${baseURL}${P.path}`);

    await point(tab, P.postBackItem.name);
    const [answer] = await Promise.all([
      tab.waitForNavigation({ waitUntil: 'load' }),
      tab.click(`#${P.link(P.postBackItem.name)} a`),
    ]);
    assert.equal(answer.request().method(), 'POST');
    const posted = new URLSearchParams(answer.request().postData());
    assert.equal(posted.get('__FORMNAME'), P.form);
    assert.equal(posted.get('__TARGETNAME'), 'PopupMenu1');
    assert.equal(posted.get('__ACTIONNAME'), `CLICK:${P.postBackItem.name}`);
    // The item's OnClick ran on the server and says so in the answer.
    assert.equal(await tab.textContent(P.result), P.postBackItem.result.replace(/ /g, '\u00a0'));
    // The page itself, its files, one post: the disabled click sent nothing.
    assert.deepEqual(
      requests.filter((r) => !r.startsWith('GET /Loomwork%20Framework/')),
      [`GET /quillstead${P.path}`, `POST /quillstead${P.path}`],
    );
    assert.deepEqual(problems, []);
  } finally {
    await close();
  }
});

// Each way of closing, with the sub-menu open: everything the menu showed is hidden again. A
// press outside also moves the pointer away, so the leave delay is made long for the cases that
// must close by themselves.
const CLOSINGS = [
  ['Escape', false, (tab) => tab.keyboard.press('Escape')],
  ['a press outside', false, (tab) => tab.mouse.click(400, 500)],
  ['the pointer leaving', true, (tab) => tab.mouse.move(400, 500)],
];

for (const [how, byLeaving, act] of CLOSINGS) {
  test(`${how} closes the menu`, TIMEOUT, async () => {
    const { tab, problems, close } = await open();
    try {
      if (!byLeaving) await tab.evaluate(() => (window.cxMenuCloseDelay = 3_600_000));
      await openFromButton(tab);
      const [name] = P.subMenus[0];
      await point(tab, name);
      await act(tab);
      const ids = [P.main, P.layer(name), P.selected(name)];
      await tab.waitForFunction(
        (ids) => ids.every((id) => getComputedStyle(document.getElementById(id)).visibility === 'hidden'),
        ids,
        { timeout: 5_000 },
      );
      // And it opens again as before.
      await openFromButton(tab);
      await point(tab, name);
      assert.deepEqual(await shown(tab, ids), Object.fromEntries(ids.map((id) => [id, true])));
      assert.deepEqual(problems, []);
    } finally {
      await close();
    }
  });
}

test('mtoright.gif is a 4 by 7 arrow pointing right, black on transparent', TIMEOUT, async () => {
  const { tab, problems, close } = await open();
  try {
    const rows = await tab.evaluate((layer) => {
      const image = document.querySelector(`#${layer} img[src$="mtoright.gif"]`);
      const canvas = document.createElement('canvas');
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const { data } = context.getImageData(0, 0, canvas.width, canvas.height);
      const rows = [];
      for (let y = 0; y < canvas.height; y++) {
        let row = '';
        for (let x = 0; x < canvas.width; x++) {
          const [r, g, b, a] = data.slice((y * canvas.width + x) * 4, (y * canvas.width + x) * 4 + 4);
          row += a === 0 ? '.' : r === 0 && g === 0 && b === 0 && a === 255 ? 'X' : '?';
        }
        rows.push(row);
      }
      return rows;
    }, P.main);
    assert.deepEqual(rows, ['X...', 'XX..', 'XXX.', 'XXXX', 'XXX.', 'XX..', 'X...']);
    assert.deepEqual(problems, []);
  } finally {
    await close();
  }
});

// The page's template shows every level in place as links when script is off (a noscript
// style rule): the URL item is a link that works.
test('without script the template shows the menu as links, and the URL item works', TIMEOUT, async () => {
  const urlLink = `#${P.link(P.urlItem.name)} a`;
  const { tab, problems, close } = await open({ javaScriptEnabled: false });
  try {
    assert.equal(await tab.isVisible(urlLink), true);
    assert.equal(await tab.isVisible(`#${P.selected(P.urlItem.name)}`), false);
    await Promise.all([tab.waitForURL(`${baseURL}${P.urlItem.path}`), tab.click(urlLink)]);
    assert.deepEqual(problems, []);
  } finally {
    await close();
  }
});

testCleanStop(() => server);
