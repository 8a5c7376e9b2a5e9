// The board the browser test publishes: an app folder with pcfg.dat, gacfg.dat and
// three lists (one per format), and a web root whose virtual paths hold the areas'
// files. Every entry carries what a visitor must see, written out by hand rather
// than derived, so that the page is compared with what the lists mean.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

// The DOS code page bytes of the characters beyond ASCII used in the lists.
const cp437Byte = new Map(Object.entries({
  'é': 0x82, 'ä': 0x84, 'ç': 0x87, 'ê': 0x88, 'É': 0x90, 'ö': 0x94, 'ü': 0x81, 'Ü': 0x9a,
  '½': 0xab, 'ñ': 0xa4, '░': 0xb0, '▒': 0xb1, '▓': 0xb2, '║': 0xba, '╗': 0xbb,
  '╝': 0xbc, '╚': 0xc8, '╔': 0xc9, '═': 0xcd, '█': 0xdb,
}));

function cp437(text) {
  const bytes = [];
  for (const ch of text) {
    const code = ch.codePointAt(0);
    if (code < 0x80) bytes.push(code);
    else if (cp437Byte.has(ch)) bytes.push(cp437Byte.get(ch));
    else throw new Error(`no CP437 byte for ${ch}`);
  }
  return Buffer.from(bytes);
}

// Entry lines column by column, as the three formats lay them out.
const normalLine = (name, description) => name.padEnd(13) + description;
const extendedLine = (name, size, date, description) =>
  name.padEnd(14) + String(size).padStart(7) + ' ' + date.padEnd(9) + '  ' + description;
const filesLstLine = (name, size, date, description) =>
  name.padEnd(15) + String(size).padStart(7) + ' ' + date.padEnd(9) + '  ' + description;

// What an unescaped link to one of these names would fetch instead: the name cut at
// '#' or '?', or with '%41' decoded. They exist so that such a link gets bytes, not a
// 404, and the byte comparison tells which file came.
const decoys = [
  { folder: '/files/games/', name: 'disk' },
  { folder: '/files/games/', name: 'what' },
  { folder: '/files/games/', name: '100A.zip' },
];

const hostileDescription =
  '<SCRIPT>window.__kolvaneInjected=1</SCRIPT> <B>bold</B> Tom &amp; Jerry say "hi" <<< GREAT GAME >>>';
const hostileContinuation = '<IMG SRC=x ONERROR="window.__kolvaneInjected=2"> & <i>more</i>';

const siteName = 'Kolvane Test BBS';
const webmasterEmail = 'sysop@example.org';

// Lines are CP437 unless marked utf8. `entries` is what a visitor sees, in page
// order; `size` is the listed size, and the area's file is made that long; `iso` is
// the listed date as files.json and the new-files page give it.
const areas = [
  {
    number: '001', name: 'Door Games', format: 'N', virtualPath: '/files/games/',
    listFile: 'games.bbs',
    lines: [
      { text: normalLine('PROJX_1.ZIP', 'Project X, disk 1 of 2') },
      { text: normalLine('PROJX_2.ZIP', 'Project X, disk 2 of 2') },
      { text: ' +           needs 4 MB of memory' },
      { text: '' },
      { text: normalLine('DISK#1.ZIP', '╔══ CAFÉ DU NORD ══╗ Über-Spiel für Köln') },
      { text: ' +║ ░▒▓█ ½ ñ ç é ä ║' },
      { text: normalLine('WHAT?.ZIP', 'a question mark in the name') },
      { text: normalLine('100%41.ZIP', 'a per cent sign in the name') },
    ],
    entries: [
      { name: 'projx_1.zip', description: 'project x, disk 1 of 2' },
      { name: 'projx_2.zip', description: 'project x, disk 2 of 2', more: ['needs 4 mb of memory'] },
      { name: 'disk#1.zip', description: '╔══ café du nord ══╗ über-spiel für köln', more: ['║ ░▒▓█ ½ ñ ç é ä ║'] },
      { name: 'what?.zip', description: 'a question mark in the name' },
      { name: '100%41.zip', description: 'a per cent sign in the name' },
    ],
  },
  {
    number: '002', name: 'Ütilities', format: 'E', virtualPath: '/files/utils/',
    listFile: 'utils.bbs',
    lines: [
      { text: extendedLine('GAME1.ZIP', 123456, '01-Sep-97', 'A nice game') },
      { text: ' '.repeat(31) + '| with two levels' },
      { text: extendedLine('<B>&"<SCRIPT>', 21600, '02-Oct-98', hostileDescription) },
      { text: ' '.repeat(31) + hostileContinuation },
      { text: extendedLine('ZIPPER.EXE', 500, '24-Dec-99', '╚═╝ TINY') },
    ],
    entries: [
      { name: 'game1.zip', size: 123456, date: '01-sep-97', iso: '1997-09-01', times: ['1.7', '0.9', '0.4', '0.2'],
        description: 'a nice game', more: ['with two levels'] },
      { name: '<b>&"<script>', size: 21600, date: '02-oct-98', iso: '1998-10-02', times: ['0.3', '0.2', '0.1', '0.0'],
        description: '<script>window.__kolvaneinjected=1</script> <b>bold</b> tom &amp; jerry say "hi" <<< great game >>>',
        more: ['<img src=x onerror="window.__kolvaneinjected=2"> & <i>more</i>'] },
      { name: 'zipper.exe', size: 500, date: '24-dec-99', iso: '1999-12-24', times: ['0.0', '0.0', '0.0', '0.0'],
        description: '╚═╝ tiny' },
    ],
  },
  {
    number: '003', name: 'Text Files', format: 'L', virtualPath: '/files/text/',
    listFile: 'text.lst',
    lines: [
      { text: filesLstLine('CAFÉ.ZIP', 1457664, '03-Nov-96', 'Menu du café ▓▒░ "crêpes"') },
      { text: ' >and more' },
      { text: filesLstLine('RÉSUMÉ.TXT', 2048, '04-Jan-00', 'A UTF-8 line: naïve, Ærø, Ω'), utf8: true },
    ],
    entries: [
      { name: 'café.zip', size: 1457664, date: '03-nov-96', iso: '1996-11-03', times: ['20.2', '10.1', '4.6', '2.4'],
        description: 'menu du café ▓▒░ "crêpes"', more: ['and more'] },
      { name: 'résumé.txt', size: 2048, date: '04-jan-00', iso: '2000-01-04', times: ['0.0', '0.0', '0.0', '0.0'],
        description: 'a utf-8 line: naïve, ærø, Ω' },
    ],
  },
];

// The bytes of an area's file: its own path first, so that no two files match.
function fileBytes(urlPath, size) {
  const head = Buffer.from(`${urlPath}\n`, 'utf8');
  const length = Math.max(size ?? 64, head.length);
  const bytes = Buffer.alloc(length);
  for (let i = 0; i < length; ++i) bytes[i] = (i * 31 + 7) & 0xff;
  head.copy(bytes);
  return bytes;
}

const crlf = (lines) => lines.map((line) => line + '\r\n').join('');

function writeFile(file, data) {
  fs.mkdirSync(path.dirname(file), { recursive: true, mode: 0o755 });
  fs.writeFileSync(file, data, { mode: 0o644 });
}

// Lays the board out under `root`: root/app (the app folder) and root/www (the web
// root, which the server serves). Stored paths are relative and use backslashes, as
// a board's settings copied from DOS would.
function writeBoard(root) {
  const appFolder = path.join(root, 'app');
  const webRoot = path.join(root, 'www');
  fs.mkdirSync(webRoot, { recursive: true, mode: 0o755 });
  writeFile(path.join(appFolder, 'pcfg.dat'),
    crlf([siteName, 'http://bbs.example.org/', webmasterEmail, '..\\www', 'xdg-open']));
  const records = [];
  for (const area of areas) {
    records.push(area.name, `lists\\${area.listFile}`, area.format, area.virtualPath,
      `${area.number}.html`);
    const list = Buffer.concat(area.lines.map((line) =>
      Buffer.concat([line.utf8 ? Buffer.from(line.text, 'utf8') : cp437(line.text), Buffer.from('\r\n')])));
    writeFile(path.join(appFolder, 'lists', area.listFile), list);
    for (const entry of area.entries) {
      entry.bytes = fileBytes(area.virtualPath + entry.name, entry.size);
      writeFile(path.join(webRoot, area.virtualPath, entry.name), entry.bytes);
    }
  }
  writeFile(path.join(appFolder, 'gacfg.dat'), crlf(records));
  for (const decoy of decoys) {
    writeFile(path.join(webRoot, decoy.folder, decoy.name), fileBytes(`decoy ${decoy.name}`));
  }
  return { appFolder, webRoot };
}

module.exports = { areas, decoys, siteName, webmasterEmail, writeBoard };
