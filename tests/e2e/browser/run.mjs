// Runs the browser tests for ctest: finds Chromium, installs the pinned driver into the work
// directory when it is missing, writes the test pages and runs the tests with node's runner.
//
//   node run.mjs PAGE_WRITER WORK_DIR ISAPI_HTTPD EXTENSION
//
// ISAPI_HTTPD and EXTENSION are the server and the upload application's library the upload
// page test runs, with the repository's client files.
//
// Without Chromium the tests are skipped (exit 77) unless CI is set, where that is a failure.
// CHROMIUM names the browser binary; otherwise chromium or chromium-browser on PATH.
import { spawnSync } from 'node:child_process';
import { accessSync, constants, copyFileSync, existsSync, mkdirSync, readFileSync } from 'node:fs';
import { delimiter, dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const SKIP = 77;
const here = dirname(fileURLToPath(import.meta.url));
const [pageWriter, workDir, isapiHttpd, extension] = process.argv.slice(2);
if (!pageWriter || !workDir || !isapiHttpd || !extension) {
  console.error('usage: node run.mjs PAGE_WRITER WORK_DIR ISAPI_HTTPD EXTENSION');
  process.exit(2);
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

// The driver goes into the work directory, so the source tree stays clean and every build
// directory has its own; it is installed again only when the pinned version changes.
const pinned = JSON.parse(readFileSync(join(here, 'package.json'), 'utf8')).dependencies[
  'playwright-core'
];
const installed = join(workDir, 'node_modules', 'playwright-core', 'package.json');
const installedVersion = existsSync(installed)
  ? JSON.parse(readFileSync(installed, 'utf8')).version
  : null;
if (installedVersion !== pinned) {
  mkdirSync(workDir, { recursive: true });
  for (const file of ['package.json', 'package-lock.json']) {
    copyFileSync(join(here, file), join(workDir, file));
  }
  const npm = spawnSync('npm', ['ci', '--prefer-offline', '--no-audit', '--no-fund'], {
    cwd: workDir,
    stdio: 'inherit',
  });
  if (npm.status !== 0) {
    console.error(
      `client scripts browser test: FAILED: "npm ci" could not install playwright-core ${pinned} ` +
        `into ${workDir} (npm exit ${npm.status ?? npm.error?.message}); it needs the npm ` +
        'registry or an npm cache that holds the package',
    );
    process.exit(1);
  }
}

const pagesDir = join(workDir, 'pages');
mkdirSync(pagesDir, { recursive: true });
const pages = spawnSync(pageWriter, [pagesDir], { stdio: 'inherit' });
if (pages.status !== 0) {
  console.error(`client scripts browser test: FAILED: ${pageWriter} could not write the pages`);
  process.exit(1);
}

const tests = ['client-scripts.test.mjs', 'client-files.test.mjs', 'upload-page.test.mjs'].map(
  (name) => join(here, name),
);
const test = spawnSync(process.execPath, ['--test', ...tests], {
  stdio: 'inherit',
  env: {
    ...process.env,
    CHROMIUM: chromium,
    QS_BROWSER_PAGES: pagesDir,
    QS_BROWSER_NODE_MODULES: join(workDir, 'node_modules'),
    QS_ISAPI_HTTPD: isapiHttpd,
    QS_EXTENSION: extension,
    QS_CLIENT_FILES: join(here, '..', '..', '..', 'client'),
  },
});
process.exit(test.status ?? 1);
