// A record of the entry stream kept past its line, its texts copied, so that the
// stream can hand it out later: names alone on their lines wait for the paragraph
// that follows them all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/lists/ListEntry.h"

namespace kolvane {

class HeldLine {
public:
    template <typename Char>
    void hold(const ListEntry<Char>& line) {
        record_ = {};
        record_.kind = line.kind;
        record_.shown = line.shown;
        record_.ofEntry = line.ofEntry;
        record_.number = line.number;
        record_.separated = line.separated;
        record_.unlisted = line.unlisted;
        record_.file = line.file;
        record_.offline = line.offline;
        record_.linkFile = line.linkFile;
        record_.detailCells = line.detailCells;
        record_.size.from = line.size.from;
        record_.date.from = line.date.from;
        record_.siteDate.from = line.siteDate.from;
        record_.describedFromArchive = line.describedFromArchive;
        text_.assign(line.text.begin(), line.text.end());
        name_.assign(line.name.begin(), line.name.end());
        listed_.assign(line.listed.begin(), line.listed.end());
        description_.assign(line.description.begin(), line.description.end());
        size_.assign(line.size.listed.begin(), line.size.listed.end());
        date_.assign(line.date.listed.begin(), line.date.listed.end());
        siteDate_.assign(line.siteDate.listed.begin(), line.siteDate.listed.end());
        sizeDisk_.assign(line.size.disk);
        dateDisk_.assign(line.date.disk);
        siteDateDisk_.assign(line.siteDate.disk);
        holdColours(line, line.kind == LineKind::Entry ? line.description : line.text);
    }

    // The record, its texts in this line's copies: valid while it is held.
    ListEntry<char32_t> record() const {
        ListEntry<char32_t> line = record_;
        line.text = text_;
        line.name = name_;
        line.listed = listed_;
        line.description = description_;
        line.size.listed = size_;
        line.date.listed = date_;
        line.siteDate.listed = siteDate_;
        line.size.disk = sizeDisk_;
        line.date.disk = dateDisk_;
        line.siteDate.disk = siteDateDisk_;
        if (!colours_.empty()) {
            line.colours = {line.kind == LineKind::Entry ? line.description : line.text, colours_};
        }
        return line;
    }

private:
    // The colours of the one text of the line that is written coloured, counted from
    // its start.
    template <typename Char>
    void holdColours(const ListEntry<Char>& line, std::basic_string_view<Char> text) {
        colours_.clear();
        const std::optional<size_t> from = line.colours.placeOf(text);
        if (line.colours.marks.empty() || !from) {
            return;
        }
        TextColour before;
        forColourRuns(line.colours.marks, *from, text.size(),
                      [&](size_t at, size_t, TextColour colour) {
                          if (colour != before) {
                              colours_.push_back({at, colour});
                              before = colour;
                          }
                      });
    }

    ListEntry<char32_t> record_;
    std::u32string text_, name_, listed_, description_, size_, date_, siteDate_;
    std::string sizeDisk_, dateDisk_, siteDateDisk_;
    std::vector<ColourMark> colours_;
};

}  // namespace kolvane
