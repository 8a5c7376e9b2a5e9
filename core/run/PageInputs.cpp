/*
 * Condenses what a page is made from into digests, so that an unchanged page can be told without
 * building it. An area page's digest grows in steps: areaInputsButList() takes the shared
 * settings, the area's record, the reading and the files folder, withListBytes() adds the list's
 * content, and withNameBefore() the name carried over from the area before. areaPartsKey() derives
 * a second key from such a digest, while indexPageInputs() works from the area base. FileDigests
 * supplies digests of whole files, reusing the last run's where they still hold.
 */
#include "core/run/PageInputs.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "core/base/ProgramVersion.h"
#include "core/lists/AreaFiles.h"
#include "core/run/RunRecord.h"

namespace kolvane {
namespace {

// The page's kind goes in first, so that an area page and the index page of one run cannot share a
// digest. The order of the adds counts: moving one changes the digest of unchanged inputs.
// run.frame must be set, as it is dereferenced at once.
void addRun(Digest& digest, std::string_view page, const RunInputs& run) {
    const PageFrame& frame = *run.frame;
    digest.add(page).add(ProgramVersion).add(run.program);
    digest.add(frame.bodyTag).add(frame.pageHeading).add(frame.siteName).add(frame.webmasterEmail);
    digest.add(std::uint64_t{frame.emailLink}).add(std::uint64_t{frame.createIndex});
    digest.add(std::uint64_t{run.separateArchives}).add(std::uint64_t{run.decimalMark});
    const SiteExtras& extras = run.extras;
    digest.add(std::uint64_t{extras.totals}).add(std::uint64_t{extras.feed});
    digest.add(std::uint64_t{extras.search});
    // No choice of days goes in as -1, which the cast turns into 18446744073709551615, so that it
    // differs from 0 days.
    digest.add(static_cast<std::uint64_t>(extras.newFilesDays.value_or(-1)));
    // No page depends on the date: only the site's files do, and their kept parts
    // leave out what it decides.
}

// An option that changes what a page shows must go in here, or a page built under the old choice
// would pass for current.
void addReading(Digest& digest, const ListReading& reading) {
    for (const auto value :
         {static_cast<std::uint64_t>(reading.read), static_cast<std::uint64_t>(reading.encoding),
          static_cast<std::uint64_t>(reading.letterCase), static_cast<std::uint64_t>(reading.links),
          static_cast<std::uint64_t>(reading.details), static_cast<std::uint64_t>(reading.missing),
          static_cast<std::uint64_t>(reading.descriptions),
          static_cast<std::uint64_t>(reading.unlisted), static_cast<std::uint64_t>(reading.colours),
          static_cast<std::uint64_t>(reading.westernByLine)}) {
        digest.add(value);
    }
    digest.add(reading.filesFolder);
}

// A thread takes so many files at a time; a folder of fewer is looked at on one.
constexpr size_t FilesPerLook = 256;
// These work beside the calling thread, so at most eight threads look at once.
constexpr size_t MostLookHelpers = 7;

// Each of `sorted` as the system shows it, in their order: one call a file, so a large
// folder's are shared among several threads.
std::vector<std::optional<FileOnDisk>> filesOnDisk(int folder, const AreaFiles& files,
                                                   const std::vector<const AreaFile*>& sorted) {
    // Sized before the threads start: they write to different elements and nothing resizes the
    // vector, so no lock is needed.
    std::vector<std::optional<FileOnDisk>> onDisk(sorted.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        // fetch_add() hands each block to one thread. With 600 files the starts are 0, 256 and
        // 512, the last block stops at 600, and a start of 768 ends the loop.
        for (size_t start = next.fetch_add(FilesPerLook); start < sorted.size();
             start = next.fetch_add(FilesPerLook)) {
            for (size_t i = start; i < std::min(start + FilesPerLook, sorted.size()); ++i) {
                // Without an open folder the file is looked up by its full path.
                onDisk[i] = folder >= 0 ? fileOnDiskIn(folder, sorted[i]->diskName.c_str())
                                        : fileOnDisk(files.pathOf(*sorted[i]));
            }
        }
    };
    {
        // A jthread joins when destroyed, so the end of this block waits for the helpers before
        // onDisk is returned.
        std::vector<std::jthread> helpers;
        // Whole blocks decide the number of helpers: 511 files give 1 and so no helper, 600 give 2
        // and so one, 2048 or more give seven.
        for (size_t i = 1; i < std::min(MostLookHelpers + 1, sorted.size() / FilesPerLook); ++i) {
            helpers.emplace_back(work);
        }
        work();
    }  // every look taken
    return onDisk;
}

// What the reading takes from the files folder: names, and sizes and dates where it
// uses them; with archive descriptions, each file as the system shows it, since a
// description comes from the file's bytes. The folder as read goes to `seen`.
bool addFilesFolder(Digest& digest, const AreaWork& area, SeenFolder& seen) {
    const ListReading& reading = area.reading;
    if (!AreaFiles::read(area.filesFolder, reading.needsFileDetails(), seen.files).isOk()) {
        return false;
    }
    const AreaFiles& files = seen.files;
    std::vector<const AreaFile*> sorted;
    sorted.reserve(files.size());
    files.forEach([&sorted](const AreaFile& file) { sorted.push_back(&file); });
    // Sorted by name, so that the same files give the same digest in whatever order forEach()
    // hands them out.
    std::sort(sorted.begin(), sorted.end(),
              [](const AreaFile* a, const AreaFile* b) { return a->diskName < b->diskName; });
    digest.add(static_cast<std::uint64_t>(sorted.size()));
    const bool archives = reading.descriptions == DescriptionSource::Archive;
    // Closes the folder on leaving the function, by an exception too. The descriptor is -1 when no
    // archives are read or the folder would not open.
    struct Folder {
        int descriptor;
        ~Folder() {
            if (descriptor >= 0) {
                ::close(descriptor);
            }
        }
    } const opened{archives ? ::open(area.filesFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                            : -1};
    const std::vector<std::optional<FileOnDisk>> onDisk =
        archives ? filesOnDisk(opened.descriptor, files, sorted)
                 : std::vector<std::optional<FileOnDisk>>();
    if (archives) {
        seen.onDisk.reserve(sorted.size());
    }
    for (size_t i = 0; i < sorted.size(); ++i) {
        const AreaFile* file = sorted[i];
        digest.add(file->diskName).add(file->name).add(static_cast<std::uint64_t>(file->size));
        digest.add(file->date).add(std::uint64_t{file->folder});
        if (archives) {
            // The key is the file's address within seen.files, so that container must stay
            // unchanged while onDisk is in use.
            seen.onDisk.emplace(file, onDisk[i]);
            // No value means a folder, a link or a file gone since the folder was read; the flag
            // sets that apart from a file whose figures follow.
            digest.add(std::uint64_t{onDisk[i].has_value()});
            if (onDisk[i]) {
                digest.add(onDisk[i]->size).add(onDisk[i]->modifiedNs).add(onDisk[i]->changedNs);
                digest.add(onDisk[i]->inode);
                digest.add(onDisk[i]->device);
            }
        }
    }
    return true;
}

}  // namespace

bool FileDigests::digestOf(const std::filesystem::path& file, DigestValue& value) {
    return digestOf(file, startDigestReading(file), value);
}

// Uses the last run's digest if `start` still matches its record, and otherwise reads the file.
// `start` must have been taken before the reading. last_ is const and searched without the lock,
// which guards the writes to taken_.
bool FileDigests::digestOf(const std::filesystem::path& file, const DigestReading& start,
                           DigestValue& value) {
    const auto last = last_.find(file.string());
    if (last != last_.end() &&
        keptStillHolds(start.before, last->second.onDisk, last->second.readNs)) {
        value = last->second.bytes;
        const std::lock_guard lock(mutex_);
        // Carried over with its earlier readNs; left out, the file would be missing from this
        // run's record and be read again next time.
        taken_[file.string()] = last->second;
        return true;
    }
    if (!digestOfFile(file, value)) {
        return false;
    }
    // A file that changed during the reading gives no record, yet the caller still gets the digest
    // of the bytes read.
    keep(file, recordOfReading(file, start, value));
    return true;
}

void FileDigests::keep(const std::filesystem::path& file, const std::optional<FileRecord>& record) {
    const std::lock_guard lock(mutex_);
    if (record) {
        taken_[file.string()] = *record;
    } else {
        // An entry from an earlier reading must not outlive one that could not be vouched for.
        taken_.erase(file.string());
    }
}

std::optional<DigestValue> areaInputsButList(const AreaWork& area, const RunInputs& run,
                                             std::unique_ptr<SeenFolder>& seen, ListLook& list) {
    Digest digest;
    addRun(digest, "area", run);
    const AreaRecord& record = area.record;
    digest.add(record.name).add(record.listPath).add(record.format).add(record.virtualPath);
    digest.add(record.pageFile);
    // No format gives 0 and a format its value plus 1, so that the format numbered 0 is not taken
    // for none.
    digest.add(static_cast<std::uint64_t>(area.format ? static_cast<int>(*area.format) + 1 : 0));
    digest.addPath(area.page).addPath(area.list).addPath(area.filesFolder);
    addReading(digest, area.reading);
    // One look does for a regular file; a link is followed to what it names.
    list.reading = startDigestReading(area.list);
    list.there = list.reading.before.has_value();
    if (!list.there) {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(area.list, error);
        // A path that names nothing is simply no list. Another failed look has a different type,
        // so the list counts as there and the error gives no digest.
        list.there = status.type() != std::filesystem::file_type::not_found;
        if (list.there && (error || !std::filesystem::is_regular_file(status))) {
            return std::nullopt;
        }
    }
    if (area.reading.needsFilesFolder()) {
        auto folder = std::make_unique<SeenFolder>();
        if (!addFilesFolder(digest, area, *folder)) {
            return std::nullopt;
        }
        // Handing over the pointer leaves the SeenFolder where it is, so the file addresses that
        // key its onDisk stay good. After a failure `seen` is untouched.
        seen = std::move(folder);
    }
    return digest.value();
}

// The words keep an empty list, which has a digest of its own, apart from no list at all.
DigestValue withListBytes(const DigestValue& butList, const std::optional<DigestValue>& list) {
    Digest digest;
    digest.add(butList);
    if (list) {
        digest.add("list").add(*list);
    } else {
        digest.add("no list");
    }
    return digest.value();
}

DigestValue withNameBefore(const DigestValue& inputs, const RunInputs& run,
                           std::u32string_view nameBefore) {
    if (!run.separateArchives) {
        return inputs;
    }
    Digest digest;
    digest.add(inputs).add(nameBefore);
    return digest.value();
}

// The leading word keeps this key apart from the page digest it is made from.
DigestValue areaPartsKey(const DigestValue& inputs, int areaNumber) {
    Digest digest;
    digest.add("parts").add(inputs).add(static_cast<std::uint64_t>(areaNumber));
    return digest.value();
}

std::optional<DigestValue> indexPageInputs(const std::filesystem::path& areaBaseFile,
                                           const RunInputs& run) {
    Digest digest;
    addRun(digest, "index", run);
    DigestValue areaBase;
    // An unreadable area base gives no digest, so it cannot match an earlier one.
    if (!digestOfFile(areaBaseFile, areaBase)) {
        return std::nullopt;
    }
    digest.addPath(areaBaseFile).add(areaBase);
    return digest.value();
}

}  // namespace kolvane
