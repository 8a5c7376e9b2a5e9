// A second board on the same server: one area whose list is laid out as lists on real
// boards are (a header, a counter, TAB continuations, long and quoted names, capitals),
// read leniently with lists.ini, its links naming the files as they are spelt on disk.
// It publishes into the same web root after the first board, under a page of its own.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const siteName = 'Kolvane Test BBS';
const webmasterEmail = 'sysop@example.org';

const area = {
  number: '101', name: 'From A Real Board', format: 'N', virtualPath: '/files/real/',
  listFile: 'real.bbs',
  lines: [
    '',
    ' Aminet CD-ROM, March 1994.',
    ' --------------------------',
    'Mixed.LHA    [12] A counter after the name',
    '\t\t  continued after two TABs',
    ' and after one blank',
    'PhoneCall21_GR.lha  A name past the name columns',
    '-- the next ones are new --',
    '"Long Name.zip" A quoted name with a blank',
    'README      The last one',
  ],
  // What a visitor sees, and the file each link must fetch (spelt as on disk).
  entries: [
    { name: 'Mixed.LHA', file: 'MIXED.lha', description: 'A counter after the name',
      more: ['continued after two TABs', 'and after one blank'] },
    { name: 'PhoneCall21_GR.lha', file: 'phonecall21_gr.LHA', description: 'A name past the name columns' },
    { name: 'Long Name.zip', file: 'long name.ZIP', description: 'A quoted name with a blank' },
    { name: 'README', file: 'ReadMe', description: 'The last one' },
  ],
};

const readings = [
  `[lists\\${area.listFile}]`,
  'read = lenient',
  'case = keep',
  'links = disk',
  'files = ..\\www\\files\\real',
];

const crlf = (lines) => lines.map((line) => line + '\r\n').join('');

function writeFile(file, data) {
  fs.mkdirSync(path.dirname(file), { recursive: true, mode: 0o755 });
  fs.writeFileSync(file, data, { mode: 0o644 });
}

// root/real-app beside the first board's app folder, publishing into root/www.
function writeBoard(root) {
  const appFolder = path.join(root, 'real-app');
  const webRoot = path.join(root, 'www');
  writeFile(path.join(appFolder, 'pcfg.dat'),
    crlf([siteName, 'http://bbs.example.org/', webmasterEmail, '..\\www', 'xdg-open']));
  writeFile(path.join(appFolder, 'gacfg.dat'),
    crlf([area.name, `lists\\${area.listFile}`, area.format, area.virtualPath, `${area.number}.html`]));
  writeFile(path.join(appFolder, 'lists.ini'), crlf(readings));
  writeFile(path.join(appFolder, 'lists', area.listFile), crlf(area.lines));
  for (const entry of area.entries) {
    entry.bytes = Buffer.from(`${area.virtualPath}${entry.file}\n`, 'utf8');
    writeFile(path.join(webRoot, area.virtualPath, entry.file), entry.bytes);
  }
  return { appFolder, webRoot };
}

module.exports = { area, siteName, webmasterEmail, decoys: [], writeBoard };
