/*
 * Edits lists.ini as a list of lines, so that comments, blank lines and the order of the rest
 * survive a change. Loading splits the bytes into lines_ and remembers the byte order mark, the
 * line ending and whether the last line was ended; text() joins them again for save(). Lookups and
 * edits find their places by passing the lines through readListsLine with afterKey carried along.
 * These places are indexes into lines_, so an insertion or erasure makes the ones behind it stale.
 */
#include "core/settings/ListsFileText.h"

#include <cerrno>
#include <fstream>
#include <iterator>

#include "core/settings/ListsFileLine.h"

namespace kolvane {

namespace {

bool holdsLineBreak(std::string_view text) {
    // The explicit length 3 keeps the NUL in the set; a view made from the plain literal would end
    // before it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

Status refused(std::string_view what, std::string_view reason) {
    return Status::failure(std::string(what), std::string(reason));
}

Status checkSectionName(std::string_view section) {
    // A ";" after a blank would end the name early, as in "[a ;b]", so such a name is refused
    // while "a;b" passes.
    if (section.empty() || holdsLineBreak(section) || section.find(']') != section.npos ||
        listsTextEnd(section, "") != section.size()) {
        return refused(section, "a section of lists.ini cannot be named so");
    }
    // The 2 stands for the brackets, which leaves 196 bytes for the name.
    if (section.size() + 2 > LongestListsLine) {
        return refused(section, "too long for a section name of lists.ini");
    }
    return Status::ok();
}

Status checkValue(std::string_view key, std::string_view value) {
    // Each form refused here would read back as something else: outer blanks are trimmed, and a
    // leading ";" would follow the blank that keyLine writes after "=" and start a comment. An
    // empty value passes.
    if (holdsLineBreak(value) || trimmedListsText(value) != value ||
        (!value.empty() && value.front() == ';') || listsTextEnd(value, "") != value.size()) {
        return refused(value, "lists.ini cannot hold this value of " + std::string(key));
    }
    // The 3 counts the " = " of keyLine: a key of 4 bytes leaves 191 for the value.
    if (key.size() + value.size() + 3 > LongestListsLine) {
        return refused(value, "too long for a value of lists.ini");
    }
    return Status::ok();
}

std::string keyLine(std::string_view key, std::string_view value) {
    return std::string(key) + " = " + std::string(value);
}

}  // namespace

Status ListsFileText::load(const std::filesystem::path& file, ListsFileText& text) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        text = ListsFileText();
        // exists() gives false both for a missing file and when it cannot tell; error separates
        // the two, and text is emptied in either case.
        return error ? Status::failure(file.string(), error.message()) : Status::ok();
    }
    // On Linux a directory can be opened as a stream and fail no sooner than the read, so it is
    // turned away first.
    if (std::filesystem::is_directory(file, error)) {
        return Status::fromErrno(file.string(), EISDIR);
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Status::fromErrno(file.string(), errno);
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return Status::fromErrno(file.string(), errno);
    }
    text = fromText(bytes);
    return Status::ok();
}

ListsFileText ListsFileText::fromText(std::string_view file) {
    ListsFileText text;
    const std::string_view bytes = withoutByteOrderMark(file);
    // What was taken off the front, the mark or nothing, is kept so that text() can put it back.
    text.byteOrderMark_ = file.substr(0, file.size() - bytes.size());
    // Lines end where the loader ends them: at CR LF, LF or a CR alone.
    size_t begin = 0;
    while (begin < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", begin);
        // Set anew for each line, so after the loop it tells of the last one.
        text.lastLineEnded_ = end != bytes.npos;
        if (end == bytes.npos) {
            end = bytes.size();
        }
        text.lines_.emplace_back(bytes.substr(begin, end - begin));
        size_t next = end + 1;
        // CR LF is one ending; without this step it would yield an extra empty line.
        if (end < bytes.size() && bytes[end] == '\r' && next < bytes.size() &&
            bytes[next] == '\n') {
            ++next;
        }
        // The first line's ending becomes that of the whole file, so a file that mixes CR LF and
        // LF is saved with one kind.
        if (text.lines_.size() == 1 && text.lastLineEnded_) {
            text.lineEnd_ = std::string(bytes.substr(end, next - end));
        }
        begin = next;
    }
    return text;
}

std::vector<ListsFileText::Section> ListsFileText::sections() const {
    std::vector<Section> found;
    bool afterKey = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const ListsLine line = readListsLine(lines_[i], afterKey);
        if (line.role == ListsLineRole::Section) {
            found.push_back({std::string(line.name), static_cast<int>(i) + 1});
            // A header ends the reach of the key before it, so an indented line right below the
            // header is read as a line of its own.
            afterKey = false;
        } else if (line.role == ListsLineRole::Key) {
            afterKey = true;
        }
    }
    return found;
}

std::vector<ListsFileText::SectionLines> ListsFileText::sectionsNamed(
    std::string_view section) const {
    std::vector<SectionLines> found;
    bool afterKey = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const ListsLine line = readListsLine(lines_[i], afterKey);
        if (line.role == ListsLineRole::Section) {
            // A section is first taken to reach the end of the file and is cut at the next header,
            // whatever that one names. An end equal to lines_.size() marks it as still open, so
            // sections closed earlier keep theirs.
            if (!found.empty() && found.back().end == lines_.size()) {
                found.back().end = i;
            }
            if (sameListsSection(line.name, section)) {
                found.push_back({i, lines_.size()});
            }
            afterKey = false;
        } else if (line.role == ListsLineRole::Key) {
            afterKey = true;
        }
    }
    return found;
}

std::vector<std::pair<size_t, size_t>> ListsFileText::keyLines(const SectionLines& section,
                                                               std::string_view key) const {
    std::vector<std::pair<size_t, size_t>> found;
    bool afterKey = false;
    for (size_t i = section.header + 1; i < section.end; ++i) {
        const ListsLine line = readListsLine(lines_[i], afterKey);
        if (line.role == ListsLineRole::Key) {
            afterKey = true;
            if (sameListsKey(line.name, key)) {
                // The pair is half-open and grows over the continuation lines directly behind the
                // key: a key at index 4 with continuations at 5 and 6 ends as 4 and 7.
                found.push_back({i, i + 1});
            }
        } else if (line.role == ListsLineRole::Continuation && !found.empty() &&
                   found.back().second == i) {
            // The test on second keeps out the continuations of another key, whose own line
            // already lies between.
            found.back().second = i + 1;
        }
    }
    return found;
}

std::optional<std::string> ListsFileText::value(std::string_view section,
                                                std::string_view key) const {
    std::optional<std::string> found;
    for (const SectionLines& lines : sectionsNamed(section)) {
        for (const auto& [first, end] : keyLines(lines, key)) {
            // Later matches replace earlier ones, so the last key line of the last section with
            // this name wins, the same line that set() rewrites.
            found = std::string(readListsLine(lines_[first], false).value);
        }
    }
    return found;
}

bool ListsFileText::hasSection(std::string_view section) const {
    return !sectionsNamed(section).empty();
}

Status ListsFileText::set(std::string_view section, std::string_view key, std::string_view value) {
    // Both checks come before the first change, so a refused call leaves the lines as they were.
    if (Status checked = checkSectionName(section); !checked.isOk()) {
        return checked;
    }
    if (Status checked = checkValue(key, value); !checked.isOk()) {
        return checked;
    }
    const std::vector<SectionLines> sections = sectionsNamed(section);
    if (sections.empty()) {
        std::vector<std::string> added;
        size_t at = newSectionPlace(section);
        // Blank lines set the new section apart from its neighbours; none is added at the top or
        // bottom of the file, nor above when a blank line is there already.
        if (at > 0 && !trimmedListsText(lines_[at - 1]).empty()) {
            added.emplace_back();
        }
        added.push_back(std::string("[").append(section).append("]"));
        added.push_back(keyLine(key, value));
        if (at < lines_.size()) {
            added.emplace_back();
        }
        // Must run before the insertion, while at still names the line that will stand behind the
        // new key.
        keepReadingAfterNewKey(at, false);
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
        return Status::ok();
    }
    // The last line of the key is the one in force; it takes the new value in its place.
    for (auto lines = sections.rbegin(); lines != sections.rend(); ++lines) {
        const auto keys = keyLines(*lines, key);
        if (!keys.empty()) {
            const auto [first, end] = keys.back();
            lines_[first] = keyLine(key, value);
            // The continuation lines of the old value go too; left behind, they would be added to
            // the new one.
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(first + 1),
                         lines_.begin() + static_cast<std::ptrdiff_t>(end));
            return Status::ok();
        }
    }
    // After the section's last key, so that comments before the next section stay there.
    const SectionLines& last = sections.back();
    // In a section without keys the new one goes directly under the header.
    size_t at = last.header + 1;
    bool afterKey = false;
    for (size_t i = last.header + 1; i < last.end; ++i) {
        const ListsLine line = readListsLine(lines_[i], afterKey);
        if (line.role == ListsLineRole::Key || line.role == ListsLineRole::Continuation) {
            afterKey = true;
            at = i + 1;
        }
    }
    keepReadingAfterNewKey(at, afterKey);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), keyLine(key, value));
    return Status::ok();
}

// An indented section or key after a new key (comments and blank lines between) would
// continue its value; it loses its indent instead and reads as before.
void ListsFileText::keepReadingAfterNewKey(size_t next, bool afterKey) {
    auto role = [&](size_t i, bool keyBefore) { return readListsLine(lines_[i], keyBefore).role; };
    while (next < lines_.size() && (role(next, afterKey) == ListsLineRole::Comment ||
                                    role(next, afterKey) == ListsLineRole::Empty)) {
        ++next;
    }
    // Touches a line only if its meaning would change: a continuation once a key stands before it,
    // yet a section or key as it read until now. An indented "read = x" below a header with no key
    // between is such a line.
    if (next == lines_.size() || role(next, true) != ListsLineRole::Continuation ||
        (role(next, afterKey) != ListsLineRole::Section &&
         role(next, afterKey) != ListsLineRole::Key)) {
        return;
    }
    std::string& line = lines_[next];
    size_t indent = 0;
    // Needs no length check, since a section or key line holds a character that is not blank.
    while (isListsBlank(line[indent])) {
        ++indent;
    }
    line.erase(0, indent);
}

// Erases the key from each section of this name. A section that lost a key and has nothing but
// blank lines left goes with its header; a comment or another key keeps it.
void ListsFileText::remove(std::string_view section, std::string_view key) {
    const std::vector<SectionLines> sections = sectionsNamed(section);
    // From the end, so that the places found before stay right.
    for (auto lines = sections.rbegin(); lines != sections.rend(); ++lines) {
        const auto keys = keyLines(*lines, key);
        if (keys.empty()) {
            continue;
        }
        // The end found before the erasing shrinks by each run taken out: a section ending at 10
        // that loses runs of 1 and 3 lines ends at 6.
        size_t sectionEnd = lines->end;
        for (auto found = keys.rbegin(); found != keys.rend(); ++found) {
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(found->first),
                         lines_.begin() + static_cast<std::ptrdiff_t>(found->second));
            sectionEnd -= found->second - found->first;
        }
        bool ownLines = false;
        for (size_t i = lines->header + 1; i < sectionEnd; ++i) {
            ownLines = ownLines || !trimmedListsText(lines_[i]).empty();
        }
        if (ownLines) {
            continue;
        }
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(lines->header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(sectionEnd));
        // The blank line that set it off from the section before, when nothing follows.
        if (lines->header > 0 && lines->header == lines_.size() &&
            trimmedListsText(lines_[lines->header - 1]).empty()) {
            lines_.pop_back();
        }
    }
}

// The defaults of all lists go before the first list's section and the comments above
// it; a list's section goes at the end.
size_t ListsFileText::newSectionPlace(std::string_view section) const {
    if (section != "*") {
        return lines_.size();
    }
    bool afterKey = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const ListsLine line = readListsLine(lines_[i], afterKey);
        if (line.role == ListsLineRole::Section) {
            size_t at = i;
            // Comments directly above the header stay with it, so the place moves up past them; a
            // blank line stops the walk.
            while (at > 0 && readListsLine(lines_[at - 1], false).role == ListsLineRole::Comment) {
                --at;
            }
            return at;
        }
        // The loop returns at the first header, so a key seen here counts for each line up to it.
        afterKey = afterKey || line.role == ListsLineRole::Key;
    }
    return lines_.size();
}

std::string ListsFileText::text() const {
    std::string bytes = byteOrderMark_;
    for (size_t i = 0; i < lines_.size(); ++i) {
        bytes += lines_[i];
        // The flag belongs to the file and not to a certain line: a section added at the end takes
        // over whether the last line is ended.
        if (i + 1 < lines_.size() || lastLineEnded_) {
            bytes += lineEnd_;
        }
    }
    return bytes;
}

Status ListsFileText::save(const std::filesystem::path& file, FileSystem& fileSystem) const {
    return writeWholeFile(fileSystem, file, Durability::Synced, text());
}

}  // namespace kolvane
