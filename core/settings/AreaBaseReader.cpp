/*
 * Reads an area as five consecutive lines, each decoded by itself; once a line is lacking, ended_
 * stays set and later fields come out empty.
 */
#include "core/settings/AreaBaseReader.h"

#include "core/text/TextCodec.h"

namespace kolvane {

AreaBaseReader::AreaBaseReader(const std::filesystem::path& file) {
    ended_ = !source_.open(file, LineSource::CtrlZ::IsText, LineSource::LoneCr::IsText).isOk();
}

bool AreaBaseReader::readField(std::string& field) {
    if (ended_ || !source_.next(line_)) {
        ended_ = true;
        field.clear();
        return false;
    }
    field = decodeSettingsLine(line_);
    return true;
}

bool AreaBaseReader::next(AreaRecord& record) {
    // A missing name line ends the reading, while an empty one still begins a record.
    if (!readField(record.name)) {
        return false;
    }
    readField(record.listPath);
    readField(record.format);
    readField(record.virtualPath);
    readField(record.pageFile);
    return true;
}

}  // namespace kolvane
