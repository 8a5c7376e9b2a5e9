// The reading file lists.ini as its lines, for editing it the way a person would: a
// key is set or removed in its section and every other line (comments, blank lines,
// sections left alone) stays as it was. The lines are read as the INI library reads
// them; reading the options out of the file is the loader's work, not this.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/FileSystem.h"
#include "core/base/Status.h"

namespace kolvane {

class ListsFileText {
public:
    // A missing file gives an empty text; a file that cannot be read fails.
    static Status load(const std::filesystem::path& file, ListsFileText& text);
    // A UTF-8 byte order mark before the first line is no part of it.
    static ListsFileText fromText(std::string_view file);

    // The value the key has in its section (the last one, where the section or the
    // key stands more than once), as the INI library reads it. A key is found in any
    // case, as the loader reads it; a key set or removed takes its lines in any case.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;
    struct Section {
        std::string name;  // as the file spells it
        int line = 0;      // from 1
    };
    // Every section header, in the order of the file.
    std::vector<Section> sections() const;

    // Replaces the key's value, or adds the key at the end of its section, or adds the
    // section with the key. Refuses a section name or value that the INI library would
    // read back differently (a "]" in a name, a line break, blanks at either end, a
    // blank followed by ";"): nothing changes then.
    Status set(std::string_view section, std::string_view key, std::string_view value);
    // Removes every line of the key in its section; a section left without any line of
    // its own is removed with it.
    void remove(std::string_view section, std::string_view key);

    // The whole file; lines end as the loaded file's first line did (CR LF, LF or CR),
    // CR LF otherwise.
    std::string text() const;
    // Replaces the file as a whole, as the other settings files are saved.
    Status save(const std::filesystem::path& file,
                FileSystem& fileSystem = FileSystem::system()) const;

    const std::vector<std::string>& lines() const { return lines_; }

private:
    struct SectionLines {
        size_t header;  // the line of "[name]"
        size_t end;     // one past its last line: the next header or the end of the file
    };

    std::vector<SectionLines> sectionsNamed(std::string_view section) const;
    // The lines of the key in that section, each with the continuation lines after it.
    std::vector<std::pair<size_t, size_t>> keyLines(const SectionLines& section,
                                                    std::string_view key) const;
    size_t newSectionPlace(std::string_view section) const;
    // Before a key line is put in front of line `next`, read so far after a key or not.
    void keepReadingAfterNewKey(size_t next, bool afterKey);

    std::vector<std::string> lines_;
    std::string byteOrderMark_;  // kept before the first line, as the file had it
    std::string lineEnd_ = "\r\n";
    bool lastLineEnded_ = true;
};

}  // namespace kolvane
