/*
 * Turns gacfg.dat into numbered entries and back. Loading takes records through AreaBaseReader
 * until it reports the end; saving builds the whole text first and hands it to writeWholeFile in
 * one call.
 */
#include "core/settings/AreaBase.h"

#include "core/settings/AreaBaseReader.h"
#include "core/settings/AreaNumbers.h"

namespace kolvane {

AreaBase AreaBase::load(const std::filesystem::path& file) {
    AreaBase base;
    AreaBaseReader reader(file);
    AreaRecord record;
    while (reader.next(record)) {
        base.entries.push_back({record, static_cast<int>(base.entries.size()) + 1});
    }
    return base;
}

Status AreaBase::save(const std::filesystem::path& file, FileSystem& fileSystem) const {
    std::string text;
    for (const AreaEntry& entry : entries) {
        for (const std::string* field : {&entry.record.name, &entry.record.listPath,
                                         &entry.record.format, &entry.record.virtualPath}) {
            text += *field;
            text += "\r\n";
        }
        // The page file name held in the record is not written back: an entry numbered 7 gets
        // 007.html whatever pageFile says.
        text += areaPageFileName(entry.displayNumber);
        text += "\r\n";
    }
    return writeWholeFile(fileSystem, file, Durability::Synced, text);
}

}  // namespace kolvane
