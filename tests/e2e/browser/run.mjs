// Runs the browser tests for ctest: checks that the pinned npm packages are installed beside
// the tests (scripts/install-deps.sh installs them; the run never fetches), finds Chromium,
// writes the test pages into the work directory and runs the tests with node's runner.
//
//   node run.mjs PAGE_WRITER WORK_DIR ISAPI_HTTPD EXTENSION TEXT_METRICS_PAGE CONTROLS_EXTENSION
//
// ISAPI_HTTPD and EXTENSION are the server and the upload application's library the upload
// page test runs, with the repository's client files; TEXT_METRICS_PAGE writes the page of the
// text measurement test; CONTROLS_EXTENSION serves the control page.
//
// Without Chromium the tests are skipped (exit 77) unless CI is set, where that is a failure.
// CHROMIUM names the browser binary; otherwise chromium or chromium-browser on PATH.
import { spawnSync } from 'node:child_process';
import { accessSync, constants, existsSync, mkdirSync, readFileSync } from 'node:fs';
import { delimiter, dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const SKIP = 77;
const here = dirname(fileURLToPath(import.meta.url));
const [pageWriter, workDir, isapiHttpd, extension, textMetricsPage, controlsExtension] =
  process.argv.slice(2);
if (!pageWriter || !workDir || !isapiHttpd || !extension || !textMetricsPage || !controlsExtension) {
  console.error(
    'usage: node run.mjs PAGE_WRITER WORK_DIR ISAPI_HTTPD EXTENSION TEXT_METRICS_PAGE CONTROLS_EXTENSION',
  );
  process.exit(2);
}

function readJSON(path) {
  return JSON.parse(readFileSync(path, 'utf8'));
}

// Each package of the lock file, at the version it pins, under node_modules here.
const lock = readJSON(join(here, 'package-lock.json'));
const notInstalled = Object.entries(lock.packages)
  .filter(([path]) => path !== '')
  .filter(([path, { version }]) => {
    const manifest = join(here, path, 'package.json');
    return !existsSync(manifest) || readJSON(manifest).version !== version;
  })
  .map(([path, { version }]) => `${path.slice('node_modules/'.length)} ${version}`);
if (notInstalled.length > 0) {
  console.error(
    `client scripts browser test: FAILED: ${notInstalled.join(', ')} not installed in ` +
      `${join(here, 'node_modules')}; run scripts/install-deps.sh`,
  );
  process.exit(1);
}

function isExecutable(path) {
  try {
    accessSync(path, constants.X_OK);
    return true;
  } catch {
    return false;
  }
}

function findChromium() {
  if (process.env.CHROMIUM) return isExecutable(process.env.CHROMIUM) ? process.env.CHROMIUM : null;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      if (dir && isExecutable(join(dir, name))) return join(dir, name);
    }
  }
  return null;
}

function underCI() {
  const ci = process.env.CI;
  return ci !== undefined && ci !== '' && ci !== '0' && ci.toLowerCase() !== 'false';
}

const chromium = findChromium();
if (!chromium) {
  const what = process.env.CHROMIUM
    ? `CHROMIUM=${process.env.CHROMIUM} is not an executable`
    : 'no chromium or chromium-browser on PATH';
  if (underCI()) {
    console.error(`client scripts browser test: FAILED: ${what} (CI is set; run scripts/install-deps.sh)`);
    process.exit(1);
  }
  console.log(`client scripts browser test: SKIPPED: ${what} (install chromium or set CHROMIUM)`);
  process.exit(SKIP);
}

const pagesDir = join(workDir, 'pages');
mkdirSync(pagesDir, { recursive: true });
for (const writer of [pageWriter, textMetricsPage]) {
  const pages = spawnSync(writer, [pagesDir], { stdio: 'inherit' });
  if (pages.status !== 0) {
    console.error(`client scripts browser test: FAILED: ${writer} could not write the pages`);
    process.exit(1);
  }
}

const tests = [
  'client-scripts.test.mjs',
  'client-files.test.mjs',
  'upload-page.test.mjs',
  'text-metrics.test.mjs',
  'controls-page.test.mjs',
  'menu.test.mjs',
].map((name) => join(here, name));
const test = spawnSync(process.execPath, ['--test', ...tests], {
  stdio: 'inherit',
  env: {
    ...process.env,
    CHROMIUM: chromium,
    QS_BROWSER_PAGES: pagesDir,
    QS_ISAPI_HTTPD: isapiHttpd,
    QS_EXTENSION: extension,
    QS_CONTROLS_EXTENSION: controlsExtension,
    QS_CLIENT_FILES: join(here, '..', '..', '..', 'client'),
  },
});
process.exit(test.status ?? 1);
