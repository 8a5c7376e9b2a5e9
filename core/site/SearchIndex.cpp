/*
 * Supplies the area lines of the search index and the script that reads the index in the browser.
 * The script fetches the whole index, skips its first line, and files each entry under the last
 * area line above it, so an area's line has to come before its entries. A hit must contain every
 * typed word somewhere in its name or description, compared in lower case. The column order and
 * the tabs are a contract between the index writers and this script: a change on one side needs
 * the same change on the other.
 */
#include <memory>

#include "core/base/BufferedOutput.h"
#include "core/site/SearchIndex.h"
#include "core/writing/PageFile.h"

namespace kolvane {

namespace {

// Tabs and line ends would break the index's lines.
std::string field(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // The cast matters where char is signed: the bytes of a UTF-8 letter such as é would be
        // negative, hence below 0x20, and turn into blanks.
        if (static_cast<unsigned char>(c) < 0x20) {
            // Each control character becomes one blank, so the length stays the same and runs are
            // not shortened: two tabs give two blanks.
            c = ' ';
        }
    }
    return out;
}

// Builds the field in a placeholder the index page holds; the page works as before
// where scripts do not run. Hits are built as text nodes, never as markup.
constexpr std::string_view SearchScript =
    R"js(// Search field of the index page: finds the entries of every area by the words of
// their names and descriptions, from searchindex.txt.
(function () {
  'use strict';
  var place = document.getElementById('kolvane-search');
  if (!place || !window.fetch) return;
  var MaxHits = 100;
  var field = document.createElement('input');
  field.type = 'search';
  field.id = 'kolvane-search-field';
  field.placeholder = 'Search files';
  field.setAttribute('aria-label', 'Search files');
  field.size = 40;
  var note = document.createElement('div');
  var hits = document.createElement('ol');
  hits.id = 'kolvane-search-hits';
  hits.style.textAlign = 'left';
  // A link may carry the words to look for: idxfilebase.html#search=some+words
  var given = /^#search=(.*)$/.exec(location.hash);
  if (given) {
    try { field.value = decodeURIComponent(given[1].replace(/\+/g, ' ')); } catch (e) {}
  }
  place.appendChild(field);
  place.appendChild(note);
  place.appendChild(hits);

  var entries = null;
  fetch('searchindex.txt').then(function (response) {
    if (!response.ok) throw new Error(response.status);
    return response.text();
  }).then(function (text) {
    entries = [];
    var area = null;
    text.split('\n').forEach(function (line, i) {
      var fields = line.split('\t');
      if (i === 0 || fields.length < 3) return;
      if (fields[0] === 'a') {
        area = { page: fields[1], name: fields[2] };
      } else if (area) {
        entries.push({ area: area, number: fields[0], name: fields[1], text: fields[2],
          words: (fields[1] + ' ' + fields[2]).toLowerCase() });
      }
    });
    show();
  }).catch(function () {
    note.textContent = 'The search index could not be loaded.';
  });

  function show() {
    while (hits.firstChild) hits.removeChild(hits.firstChild);
    note.textContent = '';
    var words = field.value.toLowerCase().split(/\s+/).filter(Boolean);
    if (!entries || words.length === 0) return;
    var found = entries.filter(function (entry) {
      return words.every(function (word) { return entry.words.indexOf(word) >= 0; });
    });
    found.slice(0, MaxHits).forEach(function (entry) {
      var item = document.createElement('li');
      var link = document.createElement('a');
      link.href = entry.area.page + '#%20' + entry.number + '%20';
      link.textContent = entry.name;
      item.appendChild(link);
      item.appendChild(document.createTextNode(' (' + entry.area.name + ') ' + entry.text));
      hits.appendChild(item);
    });
    note.textContent = found.length === 1 ? '1 file found' :
      found.length + ' files found' + (found.length > MaxHits ? ', the first ' + MaxHits + ' shown' : '');
  }
  field.addEventListener('input', show);
})();
)js";

}  // namespace

// An area Games on page games.htm gives the fields a, games.htm and Games. The script tells this
// line from an entry by the leading "a", since entries start with their number, and links entry 12
// below it to games.htm#%2012%20.
std::string searchAreaHead(const AreaSiteParts& area) {
    return "a\t" + field(area.pageLink) + "\t" + field(area.name) + "\n";
}

Status writeSearchScript(const std::filesystem::path& file, FileSystem& fileSystem) {
    // The text is fixed at compile time and goes out in one piece, so no page writer is needed.
    if (Status written = writeWholeFile(fileSystem, file, Durability::Flushed, SearchScript);
        !written.isOk()) {
        return failedPage(file, written);
    }
    return Status::ok();
}

}  // namespace kolvane
