// The framework's client files in a current browser: common.js loads without errors the way
// pages include it and its helpers work, here and on the objects of old browsers (Netscape 4
// layers, handlers without addEventListener); 1x1.gif is one transparent pixel.
//
// Needs CHROMIUM as run.mjs sets it.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';

import { FLAGS } from './browser-support.mjs';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

const clientDir = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..', 'client');
const TIMEOUT = { timeout: 30_000 };

// A page as the framework writes its head: the version script and the include of common.js.
const PAGE = `<html><head><link rel="icon" href="data:,">
<script language="JavaScript1.2" type="text/javascript">var LoomVersion = "1.0.7";</script>
<script language="JavaScript1.2" src="/Loomwork%20Framework/js/common.js" type="text/javascript"></script>
</head><body style="margin:0">
<div style="height:2000px; width:3000px"></div>
<div id="box" style="position:absolute; left:0; top:0; width:120px; height:30px; visibility:hidden">
  <a id="link" href="#moved"><span id="text">menu item</span></a>
</div>
<img id="pixel" src="/Loomwork%20Framework/Images/1x1.gif" width="1" height="1" alt="" border="0">
</body></html>`;

const FILES = {
  '/page.html': ['text/html', () => PAGE],
  '/Loomwork%20Framework/js/common.js': [
    'text/javascript',
    () => readFileSync(join(clientDir, 'js', 'common.js')),
  ],
  '/Loomwork%20Framework/Images/1x1.gif': [
    'image/gif',
    () => readFileSync(join(clientDir, 'Images', '1x1.gif')),
  ],
};

let server;
let baseURL;
let browser;

before(async () => {
  server = http.createServer((req, res) => {
    const file = FILES[req.url];
    res.writeHead(file ? 200 : 404, { 'Content-Type': file ? file[0] : 'text/plain' });
    res.end(file ? file[1]() : 'not found');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  baseURL = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({ executablePath: process.env.CHROMIUM, headless: true, args: FLAGS });
});

after(async () => {
  await browser?.close();
  await new Promise((resolve) => (server ? server.close(resolve) : resolve()));
});

// The page loaded in a context of its own, with console errors and uncaught exceptions kept.
async function open() {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  const page = await context.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(`${baseURL}/page.html`, { waitUntil: 'load' });
  return { page, errors, close: () => context.close() };
}

test('common.js loads and its helpers work on the page', TIMEOUT, async () => {
  const { page, errors, close } = await open();
  try {
    const result = await page.evaluate(() => {
      const box = cxGetElement('box');
      const out = { found: box && box.id, missing: cxGetElement('nothing') };
      out.hidden = cxIsVisible(box);
      cxSetVisible(box, true);
      out.shown = [cxIsVisible(box), getComputedStyle(box).visibility];
      cxMoveTo(box, 150, 400);
      out.moved = [box.getBoundingClientRect().left, box.getBoundingClientRect().top];
      window.scrollTo(30, 100);
      out.scroll = cxGetScrollPosition().ToString();
      out.position = cxGetPosition(box).ToString();
      out.size = cxGetSize(box).ToString();
      out.window = cxGetWindowSize().ToString();
      cxSetVisible(box, false);
      out.hiddenAgain = [cxIsVisible(box), getComputedStyle(box).visibility];
      return out;
    });
    assert.deepEqual(result, {
      found: 'box',
      missing: null,
      hidden: false,
      shown: [true, 'visible'],
      moved: [150, 400],
      scroll: '30;100',
      position: '150;400',
      size: '120;30',
      window: '800;600',
      hiddenAgain: [false, 'hidden'],
    });
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('event helpers find the source and position and cancel the default', TIMEOUT, async () => {
  const { page, errors, close } = await open();
  try {
    await page.evaluate(() => {
      const box = cxGetElement('box');
      cxMoveTo(box, 10, 20);
      cxSetVisible(box, true);
      window.seen = [];
      document.body.onclick = () => window.seen.push('body');
      cxAddEvent(cxGetElement('link'), 'click', (e) => {
        const source = cxGetEventSource(e);
        window.seen.push(source.id, cxGetEventPosition(e).ToString());
        return cxCancelEvent(e);
      });
      cxAddEvent(cxGetElement('link'), 'click', () => window.seen.push('second'));
    });
    await page.mouse.click(15, 25);
    const result = await page.evaluate(() => [window.seen, location.hash]);
    assert.deepEqual(result, [['text', '15;25', 'second'], '']);
    // A text node stands for its element.
    assert.equal(
      await page.evaluate(() => cxGetEventSource({ target: cxGetElement('text').firstChild }).id),
      'text',
    );
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('offsets read "x;y" texts as the menu script writes them', TIMEOUT, async () => {
  const { page, errors, close } = await open();
  try {
    const points = await page.evaluate(() =>
      ['0;0', '150;-1', '-122;-1', ' 7 ; 8', 'x;y', '5', ''].map((text) => {
        const point = new cxPoint(3, 4);
        const same = point.FromString(text) === point;
        return [point.x, point.y, same, String(point)];
      }),
    );
    assert.deepEqual(points, [
      [0, 0, true, '0;0'],
      [150, -1, true, '150;-1'],
      [-122, -1, true, '-122;-1'],
      [7, 8, true, '7;8'],
      [0, 0, true, '0;0'],
      [5, 0, true, '5;0'],
      [0, 0, true, '0;0'],
    ]);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('the old-browser branches work on objects shaped like theirs', TIMEOUT, async () => {
  const { page, errors, close } = await open();
  try {
    const result = await page.evaluate(() => {
      // Netscape 4: named layers with documents of their own, images and anchors by name.
      const noLayers = { layers: [], images: {}, anchors: [] };
      const inner = { name: 'Menu_Selected', visibility: 'hide', pageX: 40, pageY: 60, document: noLayers };
      const nested = Object.assign([inner], { Menu_Selected: inner });
      const outer = { name: 'Menu', document: { layers: nested, images: {}, anchors: [] } };
      const anchor = { name: 'Menu_Anchor', x: 5, y: 6 };
      const ns4 = {
        layers: Object.assign([outer], { Menu: outer }),
        images: {},
        anchors: [anchor],
      };
      let moved = null;
      inner.moveTo = (x, y) => (moved = [x, y]);
      cxSetVisible(inner, true);
      cxMoveTo(inner, 7, 9);
      // A target without addEventListener or attachEvent chains its on... handler.
      const calls = [];
      const target = { onload: () => calls.push('page') };
      cxAddEvent(target, 'load', () => calls.push('first'));
      cxAddEvent(target, 'load', () => calls.push('second') && false);
      const chained = target.onload({});
      return {
        nested: cxFindLayer(ns4, 'Menu_Selected') === inner,
        top: cxFindLayer(ns4, 'Menu') === outer,
        anchor: cxFindLayer(ns4, 'Menu_Anchor') === anchor,
        none: cxFindLayer(ns4, 'Other'),
        visibility: [inner.visibility, cxIsVisible(inner)],
        moved,
        layerPosition: cxGetPosition(inner).ToString(),
        anchorPosition: cxGetPosition(anchor).ToString(),
        layerSize: cxGetSize({ clip: { width: 150, height: 20 } }).ToString(),
        calls,
        chained,
        ieEvent: cxGetEventSource({ srcElement: anchor }) === anchor,
      };
    });
    assert.deepEqual(result, {
      nested: true,
      top: true,
      anchor: true,
      none: null,
      visibility: ['show', true],
      moved: [7, 9],
      layerPosition: '40;60',
      anchorPosition: '5;6',
      layerSize: '150;20',
      calls: ['page', 'first', 'second'],
      chained: false,
      ieEvent: true,
    });
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});

test('1x1.gif is a single transparent pixel', TIMEOUT, async () => {
  const { page, errors, close } = await open();
  try {
    const pixel = await page.evaluate(() => {
      const image = document.getElementById('pixel');
      const canvas = document.createElement('canvas');
      canvas.width = 1;
      canvas.height = 1;
      const context = canvas.getContext('2d');
      context.fillStyle = 'rgba(0, 0, 0, 0)';
      context.drawImage(image, 0, 0);
      return [image.complete, image.naturalWidth, image.naturalHeight, context.getImageData(0, 0, 1, 1).data[3]];
    });
    assert.deepEqual(pixel, [true, 1, 1, 0]);
    assert.deepEqual(errors, []);
  } finally {
    await close();
  }
});
