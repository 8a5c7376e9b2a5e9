// Publishes the fixture board with kolvane-gen, serves the web root with nginx on
// loopback and visits it with headless Chromium, as a caller of the board would.
//   node publishedSite.js --generator PATH --work DIR --screenshots DIR
'use strict';

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { parseArgs } = require('node:util');
const { chromium } = require('playwright-core');

const board = require('./fixtureBoard.js');
const checks = require('./pageChecks.js');
const { WebServer } = require('./webServer.js');

const { values: options } = parseArgs({
  options: { generator: { type: 'string' }, work: { type: 'string' }, screenshots: { type: 'string' } },
});
for (const name of ['generator', 'work', 'screenshots']) {
  if (!options[name]) throw new Error(`--${name} is required`);
  options[name] = path.resolve(options[name]);
}

// The closed network: no updates, sync, first-run pages or QUIC probes.
const chromiumFlags = ['--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-first-run', '--disable-quic'];
const chromiumProgram = process.env.KOLVANE_E2E_CHROMIUM || '/usr/bin/chromium';
const screenshotNames = { N: 'normal', E: 'extended', L: 'fileslst' };

const results = [];
async function check(name, body) {
  try {
    await body();
    results.push(true);
    console.log(`ok - ${name}`);
  } catch (error) {
    results.push(false);
    console.log(`FAIL - ${name}: ${error.message}`);
  }
}

function publish(appFolder, webRoot) {
  const run = spawnSync(options.generator, ['--app-folder', appFolder, '--decimal-mark', '.'],
    { cwd: options.work, encoding: 'utf8', timeout: 60_000 });
  process.stdout.write(run.stdout ?? '');
  process.stderr.write(run.stderr ?? '');
  if (run.error) throw run.error;
  if (run.status !== 0) throw new Error(`kolvane-gen exited with ${run.status ?? run.signal}`);
  for (const page of [...board.areas.map((a) => `${a.number}.html`), 'idxfilebase.html']) {
    if (!fs.existsSync(path.join(webRoot, page))) throw new Error(`kolvane-gen wrote no ${page}`);
  }
}

async function visit(origin) {
  const browser = await chromium.launch({ executablePath: chromiumProgram, args: chromiumFlags, timeout: 60_000 });
  try {
    const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1024, height: 768 } });
    context.setDefaultTimeout(15_000);
    const page = await context.newPage();
    const seen = { dialogs: [], pageErrors: [] };
    page.on('dialog', (dialog) => {
      seen.dialogs.push(dialog.message());
      dialog.dismiss().catch(() => {});
    });
    page.on('pageerror', (error) => seen.pageErrors.push(error.message));
    fs.mkdirSync(options.screenshots, { recursive: true });
    const shoot = (name) => page.screenshot({ path: path.join(options.screenshots, `${name}.png`), fullPage: true });

    let atIndex = false;
    await check('index page: title, heading, a link to every area in order, mail link', async () => {
      const response = await page.goto(`${origin}/idxfilebase.html`);
      if (response.status() !== 200) throw new Error(`HTTP ${response.status()}`);
      atIndex = true;
      await shoot('index');
      await checks.assertIndexPage(page, board);
    });
    for (const area of board.areas) {
      const label = `area ${area.number} ${area.name} (${area.format})`;
      if (!atIndex) await page.goto(`${origin}/idxfilebase.html`);
      seen.dialogs.length = 0;
      seen.pageErrors.length = 0;
      let opened = false;
      await check(`${label}: its index link opens the page`, async () => {
        await checks.openAreaFromIndex(page, origin, area);
        opened = true;
      });
      if (!opened) continue;
      await shoot(`${area.number}-${screenshotNames[area.format]}`);
      await check(`${label}: heading, every file with its details and continuations, count, foot`,
        () => checks.assertAreaPage(page, board, area));
      await check(`${label}: nothing from the list became markup or script`,
        () => checks.assertNoListMarkup(page, seen));
      await check(`${label}: every download link serves its file's bytes`,
        () => checks.assertDownloads(page, origin, board, area));
      atIndex = false;
      // A failed download check may have left the page; the foot is checked on the area's.
      const areaUrl = `${origin}/${area.number}.html`;
      if (page.url() !== areaUrl) await page.goto(areaUrl);
      await check(`${label}: mail link, and "Back to The Index Page" leads to the index`, async () => {
        await checks.backToIndex(page, origin, board);
        atIndex = true;
      });
    }
  } finally {
    await browser.close();
  }
}

async function main() {
  const root = path.join(options.work, 'board');
  fs.mkdirSync(options.work, { recursive: true });
  // The server's workers drop root; they must be able to read the web root.
  fs.chmodSync(options.work, 0o755);
  const { appFolder, webRoot } = board.writeBoard(root);
  publish(appFolder, webRoot);
  const server = await WebServer.start(path.join(options.work, 'server'), webRoot);
  stopOnSignal = () => server.stop();
  try {
    await visit(server.origin);
  } finally {
    await server.stop();
  }
  const failed = results.filter((ok) => !ok).length;
  console.log(`screenshots: ${path.resolve(options.screenshots)}`);
  console.log(`e2e: ${results.length - failed} passed, ${failed} failed`);
  return failed === 0 ? 0 : 1;
}

let stopOnSignal = async () => {};
for (const signal of ['SIGTERM', 'SIGINT']) {
  process.on(signal, () => {
    console.log(`e2e: stopped by ${signal}`);
    stopOnSignal().finally(() => process.exit(1));
  });
}

main().then((code) => process.exit(code), (error) => {
  console.log(`e2e: ${error.stack ?? error}`);
  stopOnSignal().finally(() => process.exit(1));
});
