// The digests of what each page of a run is made from, read without building the
// page: for an area page its list's bytes, its record and reading, what the reading
// takes from the files folder, and what every page of the run shares; for the index
// page the area base. Two runs whose digests of a page agree write the same bytes. A
// page built whatever they are takes its list's bytes from its own reading of it.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/Digest.h"
#include "core/lists/ListDate.h"
#include "core/run/AreaPages.h"
#include "core/run/RunRecord.h"
#include "core/run/SeenFolders.h"
#include "core/site/PageFrame.h"
#include "core/site/SiteExtras.h"

namespace kolvane {

// The digests of the lists' bytes and of the program's: a file is read for its digest
// only where it changed since the last run read it.
class FileDigests {
public:
    explicit FileDigests(std::map<std::string, FileRecord> last = {}) : last_(std::move(last)) {}

    // False when the file cannot be read to its end. Threads may ask at once.
    bool digestOf(const std::filesystem::path& file, DigestValue& value);
    // The same from a look at the file taken already.
    bool digestOf(const std::filesystem::path& file, const DigestReading& start,
                  DigestValue& value);
    // Of a file read elsewhere (a list by its page); none: nothing kept of it.
    void keep(const std::filesystem::path& file, const std::optional<FileRecord>& record);
    // Those of this run, for its record.
    const std::map<std::string, FileRecord>& taken() const { return taken_; }

private:
    const std::map<std::string, FileRecord> last_;
    std::mutex mutex_;  // threads read files at once
    std::map<std::string, FileRecord> taken_;
};

// What every page of one run shares.
struct RunInputs {
    const PageFrame* frame = nullptr;
    bool separateArchives = true;
    char32_t decimalMark = U'.';
    SiteExtras extras;
    CalendarDate today;
    FileDigests* files = nullptr;  // set by UnchangedPages, which keeps them
    // The program's own executable: a build that writes other bytes under the same
    // version number makes other pages.
    DigestValue program;
};

// The list as areaInputsButList() found it: whether it is there, and the look that
// its digest starts from (none taken of anything but a regular file).
struct ListLook {
    bool there = false;
    DigestReading reading;
};

// The digest of everything an area page is made from but its list's bytes; none where
// the inputs cannot be known short of building the page: a list that is no regular
// file (it may be read only once), a files folder that cannot be read. `list` tells
// whether the list is there, its bytes to be added by withListBytes(). The files
// folder as read goes to `seen`, where the reading uses it.
std::optional<DigestValue> areaInputsButList(const AreaWork& area, const RunInputs& run,
                                             std::unique_ptr<SeenFolder>& seen, ListLook& list);
// The area page's inputs: those but its list's, with the digest of the list's bytes
// (none: no list, a page of the foot alone).
DigestValue withListBytes(const DigestValue& butList, const std::optional<DigestValue>& list);
// With the name the list reader carries in from the area before, where separators are
// written: it decides the separator before the first entry.
DigestValue withNameBefore(const DigestValue& inputs, const RunInputs& run,
                           std::u32string_view nameBefore);

// What an area's parts of the site's files are made from: its page's inputs (which
// hold the extras chosen, not the date) and its number, which its parts name.
DigestValue areaPartsKey(const DigestValue& inputs, int areaNumber);

std::optional<DigestValue> indexPageInputs(const std::filesystem::path& areaBaseFile,
                                           const RunInputs& run);

}  // namespace kolvane
