// An area's parts of the site's files kept between runs, in the app folder (never in
// the web root): its text of files.json and of the search index, its totals, and the
// entries that are or may yet become new files. A later run whose area has the same
// inputs copies them instead of reading the area's list. What the date decides stays
// out: the new files are kept as the candidates of every later day, and each run
// picks its own from them.
//
// The file: a line "kolvane-parts 2 DAY", then records of a tag byte, a length of four
// bytes and that many bytes, the last one the totals with the key the parts are kept
// for (known only once the area's list is read to its end). It replaces the one before
// only when complete, so a killed run leaves the old parts or the new ones.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/Digest.h"
#include "core/base/FileSystem.h"
#include "core/base/Status.h"
#include "core/site/AreaSiteParts.h"

namespace kolvane {

// The folder of the kept parts in the app folder.
inline constexpr const char* KeptPartsFolderName = "runparts";

// The kept parts of area `areaNumber` in `folder`.
std::filesystem::path keptPartsFile(const std::filesystem::path& folder, int areaNumber);

// Whether an entry of `date` may be a new file of a run on `today` or any later day.
bool mayBecomeNew(CalendarDate date, CalendarDate today, int newFilesDays);
// Whether an entry of `date` is a new file of a run on `today`.
bool isNewFile(CalendarDate date, CalendarDate today, int newFilesDays);

// Written as the area's parts builder hands its text on; in place once commit() is called.
class KeptPartsWriter {
public:
    KeptPartsWriter(FileSystem& fileSystem, std::filesystem::path file, CalendarDate today);
    KeptPartsWriter(const KeptPartsWriter&) = delete;
    KeptPartsWriter& operator=(const KeptPartsWriter&) = delete;
    ~KeptPartsWriter();

    void addJson(std::string_view text);
    void addSearch(std::string_view text);
    // One that mayBecomeNew().
    void addCandidate(const NewFile& file);
    // The area's list was read to its end: the parts go in place, kept for `key`, the
    // digest of everything they depend on but the date.
    Status commit(const AreaSiteParts& area, const DigestValue& key);

private:
    void add(char tag, std::string_view bytes);
    void flush();

    std::unique_ptr<WritableFile> file_;
    std::filesystem::path path_;
    Status status_ = Status::ok();
    std::string buffer_;
    std::string record_;
};

// What reading kept parts hands on; a text without its function is passed over.
struct KeptPartsSink {
    std::function<void(std::string_view)> json;
    std::function<void(std::string_view)> search;
    std::function<void(NewFile&&)> candidate;
};

// Whether `file` holds complete parts kept for `key` on a day that is not after `today`
// (the candidates of new files are kept for the days that follow).
bool keptPartsFit(const std::filesystem::path& file, const DigestValue& key, CalendarDate today);

// Hands the parts on and fills the area's totals and whether its list was read; a
// failure where the file can no longer be read to its end.
Status readKeptParts(const std::filesystem::path& file, const KeptPartsSink& sink,
                     AreaSiteParts& area);

}  // namespace kolvane
