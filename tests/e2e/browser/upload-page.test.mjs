// The upload application in a current browser: the real isapi-httpd serving the real
// QuillsteadExtension.so, its page filled in and submitted by Chromium, the two files landing
// byte for byte in a fresh storage directory, without a console error or page error on the way.
//
// run.mjs starts this with CHROMIUM, QS_ISAPI_HTTPD, QS_EXTENSION and QS_CLIENT_FILES set.
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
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

const TEXT_NAME = 'first upload.txt';
const TEXT = Buffer.from('A text file\r\nwith a line like a boundary\r\n--\r\n', 'utf8');
const BINARY_NAME = 'data.bin';

// ~200 KB holding every byte value, CR LF and "--" runs, in an order that is not periodic.
function binaryContent() {
  const data = Buffer.alloc(200 * 1024);
  let state = 0x12345678;
  for (let i = 0; i < data.length; ++i) {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    data[i] = state >>> 24;
  }
  data.write('\r\n--\r\n\r\n', 1000, 'latin1');
  data.write('\r\n------WebKitFormBoundary', data.length - 100, 'latin1');
  return data;
}
const BINARY = binaryContent();

let root;
let storage;
let server;
let baseURL;
let browser;

before(async () => {
  for (const name of ['QS_ISAPI_HTTPD', 'QS_EXTENSION', 'QS_CLIENT_FILES']) {
    assert.ok(process.env[name], `${name} is not set (run the tests through run.mjs)`);
  }
  root = mkdtempSync(join(tmpdir(), 'quillstead-browser-upload-'));
  storage = mkdtempSync(join(root, 'storage-'));
  writeFileSync(join(root, TEXT_NAME), TEXT);
  writeFileSync(join(root, BINARY_NAME), BINARY);
  server = await startServer(process.env.QS_EXTENSION, { QUILLSTEAD_STORAGE: storage });
  baseURL = server.url;
  browser = await chromium.launch({
    executablePath: process.env.CHROMIUM,
    headless: true,
    args: FLAGS,
  });
});

after(async () => {
  await browser?.close();
  await server?.kill();
  if (root) rmSync(root, { recursive: true, force: true });
});

test('two files chosen in the browser are stored and their names shown', TIMEOUT, async () => {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    const problems = watchProblems(page);

    const first = await page.goto(`${baseURL}/`, { waitUntil: 'load', timeout: PATIENCE_MS });
    assert.equal(first.status(), 200);
    // common.js comes from --client-files.
    assert.equal(await page.evaluate(() => typeof cxGetElement), 'function');
    assert.equal(await page.locator('#cxWebLabel1, #cxWebLabel2').count(), 0);
    // The controls' designed sizes hold: the page is drawn in quirks mode, where sizes without
    // units count as pixels.
    for (const [name, width, height] of [
      ['UploadButton', 100, 25],
      ['FileUpload', 306, 22],
      ['FileUpload2', 306, 22],
    ]) {
      const box = await page.locator(`[name="${name}"]`).boundingBox();
      assert.deepEqual([box.width, box.height], [width, height], name);
    }
    await page.locator('input[name="FileUpload"]').setInputFiles(join(root, TEXT_NAME));
    await page.locator('input[name="FileUpload2"]').setInputFiles(join(root, BINARY_NAME));

    const [answer] = await Promise.all([
      page.waitForNavigation({ waitUntil: 'load', timeout: PATIENCE_MS }),
      page.getByRole('button', { name: 'Upload File' }).click(),
    ]);
    assert.equal(answer.request().method(), 'POST');
    assert.equal(answer.status(), 200);

    // The labels write the names with &nbsp; for spaces, so they do not wrap.
    assert.equal(await page.locator('#cxWebLabel1').textContent(), 'first\u00a0upload.txt');
    assert.equal(await page.locator('#cxWebLabel2').textContent(), BINARY_NAME);

    assert.deepEqual(readdirSync(storage).sort(), [BINARY_NAME, TEXT_NAME]);
    assert.ok(readFileSync(join(storage, TEXT_NAME)).equals(TEXT), `${TEXT_NAME} differs`);
    assert.ok(readFileSync(join(storage, BINARY_NAME)).equals(BINARY), `${BINARY_NAME} differs`);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
  }
});

testCleanStop(() => server);
