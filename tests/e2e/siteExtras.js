// The fixture board published with every extra (totals, new files, feed, search) on
// a fixed run date, and what a visitor, a feed reader and a script meet on it. The
// expected figures are worked out by hand from the fixture's lists.
'use strict';

const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const path = require('node:path');

const runDate = '2000-01-10';
const newFilesDays = 17;
const extrasArguments = ['--totals', '--new-files', String(newFilesDays), '--feed', '--search'];

// Per area, in area order, as the index page shows them.
const indexTotals = [
  'Door Games (5 files)',
  'Ütilities (3 files, 145,556 bytes, newest 1999-12-24)',
  'Text Files (2 files, 1,459,712 bytes, newest 2000-01-04)',
];
const boardTotals = 'All areas: 10 files, 1,605,268 bytes, newest 2000-01-04';

// Within 17 days of 2000-01-10: zipper.exe (24-Dec-99, 17 days) and résumé.txt
// (04-Jan-00, 6 days); the next youngest, 02-Oct-98, is 465 days old.
const newFiles = [
  { area: '002', areaName: 'Ütilities', name: 'zipper.exe', entry: 3, date: '1999-12-24' },
  { area: '003', areaName: 'Text Files', name: 'résumé.txt', entry: 2, date: '2000-01-04' },
];

const squeeze = (text) => text.replace(/\s+/g, ' ').trim();
const bodyText = async (page) => squeeze(await page.evaluate(() => document.body.innerText));
const hex = (c) => '%' + c.charCodeAt(0).toString(16).toUpperCase().padStart(2, '0');
const fileLink = (area, name) => area.virtualPath + name.replace(/[%#?:/\\ ]/g, hex);
const entryLink = (area, number) => `${area}.html#%20${number}%20`;

async function assertIndexTotals(page) {
  const text = await bodyText(page);
  for (const line of [...indexTotals, boardTotals]) {
    assert.ok(text.includes(line), `index page lacks "${line}":\n${text}`);
  }
  const links = await page.locator('a[href$=".html"], a[href$=".atom"]').evaluateAll((as) =>
    as.map((a) => a.getAttribute('href')));
  assert.deepEqual(links, ['newfiles.html', 'newfiles.atom', '001.html', '002.html', '003.html']);
}

async function assertAreaTotals(page, origin, board) {
  for (const [i, area] of board.areas.entries()) {
    await page.goto(`${origin}/${area.number}.html`);
    const text = await bodyText(page);
    const totals = indexTotals[i].slice(area.name.length + 2, -1);
    assert.ok(text.includes(`Current Area: ${area.name} ${totals}`),
      `${area.number}.html: no "${totals}" under the heading:\n${text.slice(0, 300)}`);
  }
}

async function assertNewFilesPage(page, origin, board) {
  const response = await page.goto(`${origin}/newfiles.html`);
  assert.equal(response.status(), 200);
  assert.equal(await page.title(), board.siteName);
  const groups = await page.locator('h2 a').evaluateAll((as) =>
    as.map((a) => ({ href: a.getAttribute('href'), text: a.innerText })));
  assert.deepEqual(groups, newFiles.map((f) => ({ href: `${f.area}.html`, text: f.areaName })));
  const rows = await page.locator('table tr').evaluateAll((trs) => trs
    .filter((tr) => tr.querySelector('a'))
    .map((tr) => [...tr.querySelectorAll('a')].map((a) => a.getAttribute('href'))));
  const areaOf = (f) => board.areas.find((a) => a.number === f.area);
  assert.deepEqual(rows, newFiles.map((f) => [fileLink(areaOf(f), f.name), entryLink(f.area, f.entry)]));
  const text = await bodyText(page);
  for (const f of newFiles) {
    const entry = areaOf(f).entries.find((e) => e.name === f.name);
    assert.ok(text.includes(`${f.name} Date: ${f.date} Size: ${entry.size.toLocaleString('en-US')} bytes Entry`),
      `newfiles.html lacks the row of ${f.name}:\n${text}`);
    // Both links answer: the file's bytes and its entry on the area page.
    const file = await page.request.get(new URL(fileLink(areaOf(f), f.name), origin).href);
    assert.equal(file.status(), 200, `${f.name}: file link`);
    assert.ok((await file.body()).equals(entry.bytes), `${f.name}: not its bytes`);
    await page.goto(`${origin}/newfiles.html`);
    await page.locator(`a[href="${entryLink(f.area, f.entry)}"]`).click();
    await page.waitForURL(`${origin}/${entryLink(f.area, f.entry)}`);
    assert.equal(await page.locator(`a[name=" ${f.entry} "]`).count(), 1, `${f.name}: no anchor`);
  }
  assert.ok(text.includes(`Number of new files: ${newFiles.length}`), 'count of new files');
}

function parseFeed(file) {
  const python = process.env.KOLVANE_E2E_PYTHON || '/usr/bin/python3';
  const run = spawnSync(python, [path.join(__dirname, 'feedEntries.py'), file],
    { encoding: 'utf8', timeout: 30_000 });
  if (run.status !== 0) throw new Error(`feed parser: ${run.stderr || run.error}`);
  return JSON.parse(run.stdout);
}

function assertFeed(webRoot, board) {
  const feed = parseFeed(path.join(webRoot, 'newfiles.atom'));
  assert.equal(feed.bozo, false, `the feed is not well-formed: ${feed.problem}`);
  assert.equal(feed.version, 'atom10');
  assert.equal(feed.title, `${board.siteName}: new files`);
  const site = 'http://bbs.example.org';
  // Newest first over all areas.
  const expected = [...newFiles].reverse().map((f) => {
    const area = board.areas.find((a) => a.number === f.area);
    const entry = area.entries.find((e) => e.name === f.name);
    return {
      id: `tag:bbs.example.org,2000:${fileLink(area, f.name)}@${f.date}`,
      title: `${f.name} (${f.areaName})`,
      updated: `${f.date}T00:00:00Z`,
      links: [['alternate', site + encodeURI(fileLink(area, f.name))],
        ['related', `${site}/${entryLink(f.area, f.entry)}`]],
      summary: [entry.description, ...(entry.more ?? []),
        `${entry.size.toLocaleString('en-US')} bytes`].join('\n'),
    };
  });
  // The parser gives links as it read them; non-ASCII names stay as they are.
  for (const entry of feed.entries) entry.links = entry.links.map(([rel, href]) => [rel, encodeURI(decodeURI(href))]);
  assert.deepEqual(feed.entries, expected);
}

async function assertFilesJson(page, origin, board) {
  const response = await page.request.get(`${origin}/files.json`);
  assert.equal(response.status(), 200);
  const json = JSON.parse(await response.text());
  assert.equal(json.site, board.siteName);
  assert.equal(json.generated, runDate);
  assert.deepEqual(json.areas, board.areas.map((area, i) => ({
    number: i + 1,
    name: area.name,
    page: `${area.number}.html`,
    files: area.entries.map((entry, j) => ({
      entry: j + 1,
      name: entry.name,
      link: fileLink(area, entry.name),
      size: entry.size ?? null,
      date: entry.iso ?? null,
      description: [entry.description, ...(entry.more ?? [])].join('\n'),
    })),
  })));
  for (const area of json.areas) {
    for (const file of area.files) {
      const got = await page.request.get(new URL(file.link, origin).href);
      assert.equal(got.status(), 200, `files.json link ${file.link}`);
    }
  }
}

// Typed as a visitor types, one key at a time; the hits follow every key.
async function assertSearch(page, origin) {
  await page.goto(`${origin}/idxfilebase.html`);
  const field = page.locator('#kolvane-search-field');
  await field.pressSequentially('questio', { delay: 20 });
  const hits = page.locator('#kolvane-search-hits li');
  await hits.first().waitFor();
  assert.deepEqual(await hits.allInnerTexts(),
    ['what?.zip (Door Games) a question mark in the name']);
  await field.fill('');
  assert.equal(await hits.count(), 0, 'hits of an empty field');
  await field.pressSequentially('game');
  await page.waitForFunction(() => document.querySelectorAll('#kolvane-search-hits li').length === 2);
  assert.deepEqual(await page.locator('#kolvane-search-hits a').allInnerTexts(),
    ['game1.zip', '<b>&"<script>']);
  await field.fill('');
  await field.pressSequentially('QUESTION mark');
  await page.waitForFunction(() => document.querySelectorAll('#kolvane-search-hits li').length === 1);
  const hit = page.locator('#kolvane-search-hits a');
  assert.equal(await hit.getAttribute('href'), entryLink('001', 4));
  const response = page.waitForResponse((r) => r.url() === `${origin}/001.html`);
  await hit.click();
  assert.equal((await response).status(), 200);
  await page.waitForURL(`${origin}/${entryLink('001', 4)}`);
  assert.equal(await page.locator('a[name=" 4 "]').count(), 1);

  // Words given in the link are looked for at once.
  await page.goto(`${origin}/idxfilebase.html#search=caf%C3%A9+menu`);
  await page.waitForFunction(() => document.querySelectorAll('#kolvane-search-hits li').length === 1);
  assert.deepEqual(await page.locator('#kolvane-search-hits a').allInnerTexts(), ['café.zip']);
}

// Where scripts do not run, the index page is the one without search.
async function assertWithoutScript(browser, origin, board) {
  const context = await browser.newContext({ javaScriptEnabled: false });
  try {
    const page = await context.newPage();
    await page.goto(`${origin}/idxfilebase.html`);
    assert.equal(await page.locator('input').count(), 0);
    for (const area of board.areas) {
      assert.equal(await page.locator(`a[href="${area.number}.html"]`).count(), 1);
    }
  } finally {
    await context.close();
  }
}

module.exports = {
  assertAreaTotals, assertFeed, assertFilesJson, assertIndexTotals, assertNewFilesPage, assertSearch,
  assertWithoutScript, extrasArguments, runDate,
};
