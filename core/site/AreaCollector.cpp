#include "core/site/AreaCollector.h"

#include <cmath>
#include <cstdio>

#include "core/site/WebText.h"
#include "core/writing/DownloadTime.h"

namespace kolvane {

namespace {

// Leading and trailing blanks dropped: a continuation line's blanks align it in the
// list, they are not part of the text.
std::string_view trimmed(std::string_view text) {
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return {};
    }
    return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

void appendJsonNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char digits[32];
    if (value == std::floor(value) && std::fabs(value) < 9007199254740992.0) {
        std::snprintf(digits, sizeof digits, "%.0f", value);
    } else {
        std::snprintf(digits, sizeof digits, "%.17g", value);
    }
    out += digits;
}

// Blanks for tabs and other control characters, one blank for a run of them: the
// search index is one line per entry with fields between tabs.
void appendSearchText(std::string& out, std::string_view text) {
    for (char c : text) {
        const bool blank = static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
        if (!blank) {
            out += c;
        } else if (!out.empty() && out.back() != ' ' && out.back() != '\t') {
            out += ' ';
        }
    }
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
}

}  // namespace

AreaCollector::AreaCollector(const SiteExtras& extras, CalendarDate today, AreaCollection& area,
                             const std::filesystem::path& scratchFolder)
    : extras_(extras),
      today_(today),
      area_(area),
      needsDate_(extras.totals || extras.newFilesDays || extras.feed) {
    area_.listRead = true;
    if (extras_.feed && area_.status.isOk()) {
        area_.status = area_.filesJson.open(scratchFolder);
    }
    if (extras_.search && area_.status.isOk()) {
        area_.status = area_.searchLines.open(scratchFolder);
    }
}

void AreaCollector::entry(const ListedEntry& entry) {
    finishEntry();
    open_ = true;
    number_ = entry.number;
    name_.assign(entry.name);
    size_.reset();
    // A blank size field is no size of 0 bytes.
    if (!trimmed(entry.sizeField).empty()) {
        size_ = sizeValue(entry.sizeField);
    }
    date_.reset();
    if (needsDate_ && !entry.dateText.empty()) {
        date_ = readListDate(entry.dateText);
    }
    description_.assign(trimmed(entry.description));
}

void AreaCollector::continuation(std::string_view text) {
    if (open_) {
        description_ += '\n';
        description_ += trimmed(text);
    }
}

void AreaCollector::finish() {
    finishEntry();
    if (area_.status.isOk()) {
        area_.status = area_.filesJson.status();
    }
    if (area_.status.isOk()) {
        area_.status = area_.searchLines.status();
    }
}

void AreaCollector::finishEntry() {
    if (!open_) {
        return;
    }
    open_ = false;
    AreaTotals& totals = area_.totals;
    ++totals.files;
    if (size_) {
        ++totals.sizedFiles;
        totals.bytes += *size_;
    }
    if (date_ && (!totals.newest || *date_ > *totals.newest)) {
        totals.newest = date_;
    }
    if (extras_.newFilesDays && date_) {
        const long age = daysBetween(*date_, today_);
        if (age >= 0 && age <= *extras_.newFilesDays) {
            area_.newFiles.push_back(NewFile{number_, name_, fileLink(area_.virtualPath, name_),
                                             size_, *date_, description_});
        }
    }
    if (extras_.feed) {
        writeJson();
    }
    if (extras_.search) {
        writeSearchLine();
    }
}

void AreaCollector::writeJson() {
    scratch_.clear();
    if (!area_.filesJson.empty()) {
        scratch_ += ",";
    }
    scratch_ += "\n    {\"entry\": " + std::to_string(number_) + ", \"name\": ";
    appendJsonString(scratch_, name_);
    scratch_ += ", \"link\": ";
    appendJsonString(scratch_, fileLink(area_.virtualPath, name_));
    scratch_ += ", \"size\": ";
    if (size_) {
        appendJsonNumber(scratch_, *size_);
    } else {
        scratch_ += "null";
    }
    scratch_ += ", \"date\": ";
    if (date_) {
        appendJsonString(scratch_, isoDate(*date_));
    } else {
        scratch_ += "null";
    }
    scratch_ += ", \"description\": ";
    appendJsonString(scratch_, description_);
    scratch_ += "}";
    area_.filesJson.append(scratch_);
}

void AreaCollector::writeSearchLine() {
    scratch_ = std::to_string(number_);
    scratch_ += '\t';
    appendSearchText(scratch_, name_);
    scratch_ += '\t';
    appendSearchText(scratch_, description_);
    scratch_ += '\n';
    area_.searchLines.append(scratch_);
}

}  // namespace kolvane
