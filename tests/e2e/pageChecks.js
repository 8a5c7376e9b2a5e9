// What a visitor of the published site must meet, checked in a live browser page:
// the index page, each area page, its download links and its foot links.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');

const timeLabels = ['14k4', '28k8', 'ISDN 64k', 'ISDN 128K'];
const squeeze = (text) => text.replace(/\s+/g, ' ').trim();

// The texts a visitor reads for one entry, in page order.
function entryTexts(entry) {
  const texts = [entry.name];
  if (entry.date !== undefined) {
    texts.push(`Date: ${entry.date}`, `Size: ${entry.size} Bytes.`);
    entry.times.forEach((time, i) => texts.push(`${time} Min. At ${timeLabels[i]}`));
  }
  texts.push(entry.description, ...(entry.more ?? []));
  return texts.map(squeeze);
}

// Each text must appear after the one before it; the first one missing is named.
function assertInOrder(pageText, texts, what) {
  let at = 0;
  for (const text of texts) {
    const found = pageText.indexOf(text, at);
    assert.ok(found >= 0, `${what}: "${text}" not shown after offset ${at} of the page text:\n${pageText}`);
    at = found + text.length;
  }
}

async function bodyText(page) {
  return squeeze(await page.evaluate(() => document.body.innerText));
}

// A wait that may be left behind when a check fails early must not end the process.
function waitFor(page, event, options) {
  const waiting = page.waitForEvent(event, options);
  waiting.catch(() => {});
  return waiting;
}

// Clicks and waits for the document the click navigates to (a page or a download).
async function clickForDocument(page, locator) {
  const response = waitFor(page, 'response', {
    predicate: (r) => r.request().isNavigationRequest() && r.request().frame() === page.mainFrame(),
  });
  await locator.click();
  return response;
}

async function assertMailLink(page, email) {
  const links = await page.locator('a[href^="mailto:"]').evaluateAll((as) =>
    as.map((a) => ({ href: a.getAttribute('href'), text: a.innerText.trim() })));
  assert.deepEqual(links, [{ href: `mailto:${email}`, text: `Mail to: ${email}` }]);
}

async function assertIndexPage(page, board) {
  assert.equal(await page.title(), board.siteName);
  assert.deepEqual(await page.locator('h1').allInnerTexts(), [board.siteName]);
  assert.ok((await bodyText(page)).includes('File Area Index Page'), 'index heading missing');
  const links = await page.locator('a[href]:not([href^="mailto:"])').evaluateAll((as) =>
    as.map((a) => ({ href: a.getAttribute('href'), text: a.innerText.trim() })));
  assert.deepEqual(links, board.areas.map((area) => ({ href: `${area.number}.html`, text: area.name })));
  await assertMailLink(page, board.webmasterEmail);
}

async function openAreaFromIndex(page, origin, area) {
  const response = await clickForDocument(page, page.locator(`a[href="${area.number}.html"]`));
  assert.equal(response.status(), 200);
  assert.equal(page.url(), `${origin}/${area.number}.html`);
}

async function assertAreaPage(page, board, area) {
  assert.equal(await page.title(), board.siteName);
  assert.deepEqual(await page.locator('h1').allInnerTexts(), [board.siteName, area.name]);
  const text = await bodyText(page);
  assertInOrder(text, ['Current Area:', area.name], 'area heading');
  for (const entry of area.entries) assertInOrder(text, entryTexts(entry), `entry ${entry.name}`);
  const lastEntry = entryTexts(area.entries.at(-1)).at(-1);
  assertInOrder(text, [lastEntry, `Number of files in current area: ${area.entries.length}`,
    'Back to The Index Page', `Mail to: ${board.webmasterEmail}`,
    'Pages created with Kolvane /Pro 3.1 Beta 2'], 'page foot');
}

// Nothing from a list may have become markup: the pages carry no script, image or
// italics of their own, and the lists' script would have set a global.
async function assertNoListMarkup(page, visit) {
  const found = await page.evaluate(() => ({
    elements: [...document.querySelectorAll('script, img, i, iframe, [onerror]')].map((e) => e.outerHTML),
    injected: window.__kolvaneinjected ?? null,
  }));
  assert.deepEqual(found, { elements: [], injected: null });
  assert.deepEqual(visit.dialogs, [], 'a dialog was opened');
  assert.deepEqual(visit.pageErrors, [], 'script errors on the page');
}

// Clicking each file's name downloads exactly that file's bytes, and every link of the
// page but the foot's names one of the area's files on this server.
async function assertDownloads(page, origin, board, area) {
  for (const entry of area.entries) {
    const link = page.getByRole('link', { name: entry.name, exact: true });
    assert.equal(await link.count(), 1, `one visible link named ${entry.name}`);
    const download = waitFor(page, 'download');
    const response = await clickForDocument(page, link);
    if (response.status() !== 200) assert.fail(`${entry.name}: ${response.url()} answered ${response.status()}`);
    const file = await download;
    assert.equal(await file.failure(), null);
    const bytes = fs.readFileSync(await file.path());
    if (!bytes.equals(entry.bytes)) {
      const decoy = board.decoys.find((d) => bytes.toString('latin1').startsWith(`decoy ${d.name}\n`));
      assert.fail(`${entry.name}: ${file.url()} served ` +
        (decoy ? `the file "${decoy.name}"` : `${bytes.length} bytes that are not its ${entry.bytes.length}`));
    }
  }
  // Every other link of the page is a download link: each entry also opens an empty
  // link before its name, and that one must name the file too.
  const hrefs = await page.locator('a[href]').evaluateAll((as) => as.map((a) => a.href));
  const footLinks = [`${origin}/idxfilebase.html`, `mailto:${board.webmasterEmail}`];
  const fileLinks = [...new Set(hrefs.filter((href) => !footLinks.includes(href)))];
  const named = fileLinks.map((href) => decodeURIComponent(new URL(href).pathname)).sort();
  const expected = area.entries.map((entry) => area.virtualPath + (entry.file ?? entry.name)).sort();
  const stray = fileLinks.filter((href) => new URL(href).origin !== origin || /[?#]/.test(href));
  assert.deepEqual({ links: named, stray }, { links: expected, stray: [] });
}

async function backToIndex(page, origin, board) {
  await assertMailLink(page, board.webmasterEmail);
  const response = await clickForDocument(page, page.getByRole('link', { name: 'Back to The Index Page', exact: true }));
  assert.equal(response.status(), 200);
  assert.equal(page.url(), `${origin}/idxfilebase.html`);
  assert.ok((await bodyText(page)).includes('File Area Index Page'), 'not the index page');
}

module.exports = {
  assertAreaPage, assertDownloads, assertIndexPage, assertNoListMarkup, backToIndex, openAreaFromIndex,
};
