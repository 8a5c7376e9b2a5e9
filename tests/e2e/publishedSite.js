// Publishes the fixture board with kolvane-gen, serves the web root with nginx on
// loopback and visits it with headless Chromium, as a caller of the board would.
//   node publishedSite.js --generator PATH --work DIR --screenshots DIR
'use strict';

const { spawnSync } = require('node:child_process');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { parseArgs } = require('node:util');
const { chromium } = require('playwright-core');

const board = require('./fixtureBoard.js');
const lenientBoard = require('./lenientBoard.js');
const checks = require('./pageChecks.js');
const extras = require('./siteExtras.js');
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

function publish(appFolder, webRoot, extraArguments = [], environment = {}, areas = board.areas) {
  const run = spawnSync(options.generator,
    ['--app-folder', appFolder, '--decimal-mark', '.', ...extraArguments],
    { cwd: options.work, encoding: 'utf8', timeout: 60_000, env: { ...process.env, ...environment } });
  process.stdout.write(run.stdout ?? '');
  process.stderr.write(run.stderr ?? '');
  if (run.error) throw run.error;
  if (run.status !== 0) throw new Error(`kolvane-gen exited with ${run.status ?? run.signal}`);
  for (const page of [...areas.map((a) => `${a.number}.html`), 'idxfilebase.html']) {
    if (!fs.existsSync(path.join(webRoot, page))) throw new Error(`kolvane-gen wrote no ${page}`);
  }
}

// A list that keeps to its columns reads the same leniently: every page of the fixture
// board, hostile names and all, stays byte for byte.
async function checkLenientReadsTheSame(appFolder, webRoot) {
  await check('the fixture board read leniently gives the same pages', async () => {
    const pages = [...board.areas.map((a) => `${a.number}.html`), 'idxfilebase.html'];
    const exact = pages.map((page) => fs.readFileSync(path.join(webRoot, page)));
    const readings = path.join(appFolder, 'lists.ini');
    fs.writeFileSync(readings, '[*]\r\nread = lenient\r\n');
    try {
      publish(appFolder, webRoot);
    } finally {
      fs.rmSync(readings);
    }
    const differing = pages.filter((page, i) => !fs.readFileSync(path.join(webRoot, page)).equals(exact[i]));
    if (differing.length > 0) {
      publish(appFolder, webRoot);
      throw new Error(`read leniently, ${differing.join(', ')} differ`);
    }
  });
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

// The same board again with every extra, over the pages of the plain run.
async function visitExtras(origin, appFolder, webRoot) {
  publish(appFolder, webRoot, extras.extrasArguments, { KOLVANE_TODAY: extras.runDate });
  const browser = await chromium.launch({ executablePath: chromiumProgram, args: chromiumFlags, timeout: 60_000 });
  try {
    const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
    context.setDefaultTimeout(15_000);
    const page = await context.newPage();
    const pageErrors = [];
    page.on('pageerror', (error) => pageErrors.push(error.message));
    await check('extras: the index shows the totals the lists hold and links the new files and feed', async () => {
      const response = await page.goto(`${origin}/idxfilebase.html`);
      assert.equal(response.status(), 200);
      await page.locator('#kolvane-search-field').waitFor();
      await page.screenshot({ path: path.join(options.screenshots, 'index-extras.png'), fullPage: true });
      await extras.assertIndexTotals(page);
    });
    await check('extras: each area page shows its totals under the heading',
      () => extras.assertAreaTotals(page, origin, board));
    await check('extras: newfiles.html lists exactly the entries within the days, with working links', async () => {
      await extras.assertNewFilesPage(page, origin, board);
      await page.goto(`${origin}/newfiles.html`);
      await page.screenshot({ path: path.join(options.screenshots, 'newfiles.png'), fullPage: true });
    });
    await check('extras: newfiles.atom parses as Atom with the new files, newest first',
      () => extras.assertFeed(webRoot, board));
    await check('extras: files.json parses and matches the lists; its links answer',
      () => extras.assertFilesJson(page, origin, board));
    await check('extras: the search field finds entries as one types; a hit opens its entry', async () => {
      await extras.assertSearch(page, origin);
      assert.deepEqual(pageErrors, [], 'script errors');
    });
    await check('extras: without script the index page works as before',
      () => extras.assertWithoutScript(browser, origin, board));
  } finally {
    await browser.close();
  }
}

// The lenient board last: its index page takes the place of the first board's.
async function visitLenient(origin, root) {
  const { appFolder, webRoot } = lenientBoard.writeBoard(root);
  const area = lenientBoard.area;
  publish(appFolder, webRoot, [], {}, [area]);
  const browser = await chromium.launch({ executablePath: chromiumProgram, args: chromiumFlags, timeout: 60_000 });
  try {
    const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1024, height: 768 } });
    context.setDefaultTimeout(15_000);
    const page = await context.newPage();
    const seen = { dialogs: [], pageErrors: [] };
    page.on('pageerror', (error) => seen.pageErrors.push(error.message));
    const label = `lenient area ${area.number} ${area.name}`;
    await check(`${label}: the index links it and the page shows its files, not its header`, async () => {
      await page.goto(`${origin}/idxfilebase.html`);
      await checks.openAreaFromIndex(page, origin, area);
      await page.screenshot({ path: path.join(options.screenshots, `${area.number}-lenient.png`), fullPage: true });
      await checks.assertAreaPage(page, lenientBoard, area);
      await checks.assertNoListMarkup(page, seen);
    });
    await check(`${label}: every download link answers 200 with the file spelt as on disk`,
      () => checks.assertDownloads(page, origin, lenientBoard, area));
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
  await checkLenientReadsTheSame(appFolder, webRoot);
  const server = await WebServer.start(path.join(options.work, 'server'), webRoot);
  stopOnSignal = () => server.stop();
  try {
    await visit(server.origin);
    await visitExtras(server.origin, appFolder, webRoot);
    await visitLenient(server.origin, root);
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
