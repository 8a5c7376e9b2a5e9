#include "core/lists/ArchiveText.h"

#include <algorithm>
#include <optional>

#include "core/text/AsciiCase.h"
#include "core/text/ListEncoding.h"
#include "core/text/TextCodec.h"

namespace kolvane {
namespace {

// ASCII reads the same in every code page a list may be in, so a line of it is widened
// as it is, cut and in the page's letter case in the same pass.
void widenAscii(std::string_view raw, LetterCase letterCase, std::u32string& line) {
    const bool cut = raw.size() > ArchiveTextColumns;
    const size_t kept = cut ? ArchiveTextColumns - ArchiveTextCut.size() : raw.size();
    line.resize(kept);
    const bool lower = letterCase == LetterCase::Lower;
    for (size_t i = 0; i < kept; ++i) {
        line[i] = static_cast<unsigned char>(lower ? lowerAscii(raw[i]) : raw[i]);
    }
    if (cut) {
        line += ArchiveTextCut;
    }
}

void decodeLine(std::string_view raw, ListLineDecoder& decoder, LetterCase letterCase,
                std::u32string& line) {
    decoder.decode(raw, line);
    if (line.size() > ArchiveTextColumns) {
        line.resize(ArchiveTextColumns - ArchiveTextCut.size());
        line += ArchiveTextCut;
    }
    if (letterCase == LetterCase::Lower) {
        toLowerCase(line);
    }
}

}  // namespace

std::vector<std::u32string> archiveTextLines(std::string_view bytes, ListEncoding encoding,
                                             LetterCase letterCase) {
    if (const size_t end = bytes.find('\x1A'); end != std::string_view::npos) {
        bytes = bytes.substr(0, end);
    }
    // Made for the first line past ASCII only.
    std::optional<ListLineDecoder> decoder;
    std::vector<std::u32string> lines;
    // One line more than the line ends, at most one past the lines shown.
    const auto ends =
        std::count_if(bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\n'; });
    lines.reserve(std::min(static_cast<size_t>(ends) + 1, ArchiveTextLines + 1));
    size_t kept = 0;  // lines up to the last that is not blank
    while (!bytes.empty()) {
        // Not find_first_of, which looks up every byte in the set with a call of its own.
        const auto lineEnd =
            std::find_if(bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\n'; });
        const size_t end = lineEnd == bytes.end() ? std::string_view::npos
                                                  : static_cast<size_t>(lineEnd - bytes.begin());
        std::string_view raw = bytes.substr(0, end);
        if (end == std::string_view::npos) {
            bytes = {};
        } else {
            const bool crlf =
                bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
            bytes.remove_prefix(end + (crlf ? 2 : 1));
        }
        while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\t')) {
            raw.remove_suffix(1);
        }
        if (raw.empty() && lines.empty()) {
            continue;
        }
        std::u32string& line = lines.emplace_back();
        if (isAscii(raw)) {
            widenAscii(raw, letterCase, line);
        } else {
            if (!decoder) {
                decoder.emplace(encoding == ListEncoding::Auto ? ListEncoding::Cp437 : encoding);
            }
            decodeLine(raw, *decoder, letterCase, line);
        }
        if (!raw.empty()) {
            kept = lines.size();
        }
        if (kept > ArchiveTextLines) {
            break;
        }
    }
    lines.resize(kept);
    if (lines.size() > ArchiveTextLines) {
        lines.resize(ArchiveTextLines - 1);
        lines.emplace_back(ArchiveTextCut);
    }
    return lines;
}

}  // namespace kolvane
