// What the browser tests share: Chromium's flags, the patience of a test under ASan, the
// real isapi-httpd serving one extension on a port the kernel picks, and a page's problems
// (console errors, page errors, failed requests, answers of 400 and above).
//
//   const server = await startServer(process.env.QS_EXTENSION, { QUILLSTEAD_STORAGE: dir });
//   const problems = watchProblems(page);
//   await page.goto(`${server.url}/`);
//   assert.deepEqual(problems, []);
//   assert.deepEqual(await server.stop(), { code: 0, signal: null }, server.output());
//   testCleanStop(() => server);   // the suite's last test
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { test } from 'node:test';

export const FLAGS = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];
export const TIMEOUT = { timeout: 60_000 };
// Generous: under ASan the server starts and answers several times slower.
export const PATIENCE_MS = 30_000;

// Starts isapi-httpd with the repository's client files and the extension, with the caller's
// environment less its QUILLSTEAD_ settings plus `settings`; resolves once its "Listening on"
// line names the URL.
export function startServer(extension, settings = {}) {
  const env = Object.fromEntries(
    Object.entries(process.env).filter(([name]) => !name.startsWith('QUILLSTEAD_')),
  );
  Object.assign(env, settings);
  const child = spawn(
    process.env.QS_ISAPI_HTTPD,
    ['--port', '0', '--client-files', process.env.QS_CLIENT_FILES, extension],
    { env, stdio: ['ignore', 'pipe', 'pipe'] },
  );
  let output = '';
  const exit = new Promise((resolve) => {
    child.on('exit', (code, signal) => resolve({ code, signal }));
  });
  const running = () => child.exitCode === null && child.signalCode === null;
  const server = {
    url: '',
    output: () => output,
    // SIGTERM, then the exit ({ code, signal }) or { code: 'time-out' }.
    stop: async () => {
      if (running()) child.kill('SIGTERM');
      return Promise.race([
        exit,
        new Promise((resolve) => setTimeout(() => resolve({ code: 'time-out' }), PATIENCE_MS)),
      ]);
    },
    // Ends the process, whatever state it is in.
    kill: async () => {
      if (running()) child.kill('SIGKILL');
      await exit;
    },
  };
  return new Promise((resolve, reject) => {
    const timer = setTimeout(
      () => reject(new Error(`isapi-httpd did not report its port:\n${output}`)),
      PATIENCE_MS,
    );
    const collect = (chunk) => {
      output += chunk;
      const listening = /Listening on (http:\/\/127\.0\.0\.1:\d+\/quillstead)\n/.exec(output);
      if (listening && !server.url) {
        clearTimeout(timer);
        server.url = listening[1];
        resolve(server);
      }
    };
    child.stdout.setEncoding('utf8').on('data', collect);
    child.stderr.setEncoding('utf8').on('data', collect);
    child.on('error', (error) => reject(error));
    exit.then(({ code, signal }) =>
      reject(new Error(`isapi-httpd ended (${code ?? signal}) before listening:\n${output}`)),
    );
  });
}

// The test that stops the server the getter gives: SIGTERM ends it with exit code 0 and no
// sanitizer report. Declared last, it runs after the suite's other tests.
export function testCleanStop(getServer) {
  const name = 'the server stops on SIGTERM with exit code 0 and no sanitizer report';
  test(name, TIMEOUT, async () => {
    const server = getServer();
    assert.deepEqual(await server.stop(), { code: 0, signal: null }, server.output());
    assert.doesNotMatch(server.output(), /Sanitizer|runtime error/);
  });
}

// The list that collects the page's problems from now on.
export function watchProblems(page) {
  const problems = [];
  page.on('console', (message) => {
    if (message.type() !== 'error') return;
    problems.push(`console: ${message.text()} (${message.location().url})`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('requestfailed', (request) =>
    problems.push(`failed: ${request.method()} ${request.url()} ${request.failure()?.errorText}`),
  );
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`HTTP ${response.status()}: ${response.url()}`);
  });
  return problems;
}
