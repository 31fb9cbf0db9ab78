// Server-side text measurement against what Chromium draws: every caption of the page that
// text_metrics_page writes (labels in the default web font at 8, 10 and 11 points, regular and
// bold) carries the width the server measured; the text Chromium lays out may be no wider than
// that, and at most one pixel narrower.
//
// run.mjs starts this with CHROMIUM and QS_BROWSER_PAGES set.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

const TIMEOUT = { timeout: 30_000 };
const page = join(process.env.QS_BROWSER_PAGES, 'text-metrics.html');

let browser;

before(async () => {
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM,
    headless: true,
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking'],
  });
});

after(async () => {
  await browser?.close();
});

test('measured caption widths are what Chromium draws, rounded up', TIMEOUT, async () => {
  const context = await browser.newContext();
  try {
    const tab = await context.newPage();
    await tab.goto(pathToFileURL(page).href, { waitUntil: 'load' });
    const cases = await tab.evaluate(() =>
      Array.from(document.querySelectorAll('div.case')).map((block) => {
        const text = block.querySelector('nobr');
        return {
          font: block.dataset.font,
          caption: text.textContent,
          measured: Number(block.dataset.measured),
          drawn: text.getBoundingClientRect().width,
          lines: text.getClientRects().length,
        };
      }),
    );
    assert.equal(cases.length, 90, 'cases on the page');
    const off = cases.filter(
      ({ measured, drawn, lines }) => lines !== 1 || measured < drawn || measured > drawn + 1,
    );
    assert.deepEqual(
      off.map(
        ({ font, caption, measured, drawn }) =>
          `${font} ${JSON.stringify(caption)}: measured ${measured}, drawn ${drawn}`,
      ),
      [],
      'captions whose measured width is narrower than drawn or more than a pixel wider',
    );
  } finally {
    await context.close();
  }
});
