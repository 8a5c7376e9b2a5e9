#include "core/site/AreaCollector.h"

#include <charconv>
#include <cmath>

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
    const auto written =
        value == std::floor(value) && std::fabs(value) < 9007199254740992.0
            ? std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value))
            : std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, written.ptr);
}

bool isSearchBlank(char c) {
    return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
}

// Words between single blanks: tabs and other control characters become blanks and a
// run of them one blank, since the search index is one line per entry with fields
// between tabs.
void appendSearchText(std::string& out, std::string_view text) {
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && isSearchBlank(text[at])) {
            ++at;
        }
        size_t end = at;
        while (end < text.size() && !isSearchBlank(text[end])) {
            ++end;
        }
        if (end == at) {
            break;
        }
        if (!out.empty() && out.back() != '\t') {
            out += ' ';
        }
        out.append(text.substr(at, end - at));
        at = end;
    }
}

}  // namespace

AreaCollector::AreaCollector(const SiteExtras& extras, CalendarDate today, AreaCollection& area)
    : extras_(extras),
      today_(today),
      area_(area),
      needsDate_(extras.totals || extras.newFilesDays || extras.feed) {
    area_.listRead = true;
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
    if (area_.filesJson != nullptr) {
        writeJson();
    }
    if (area_.searchIndex != nullptr) {
        writeSearchLine();
    }
}

void AreaCollector::writeJson() {
    scratch_ = jsonEntries_ == 0 ? "\n    {\"entry\": " : ",\n    {\"entry\": ";
    ++jsonEntries_;
    scratch_ += std::to_string(number_) + ", \"name\": ";
    appendJsonString(scratch_, name_);
    scratch_ += ", \"link\": ";
    link_.assign(area_.virtualPath);
    appendFileName(link_, name_);
    appendJsonString(scratch_, link_);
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
    area_.filesJson->append(area_.areaNumber, scratch_);
}

void AreaCollector::writeSearchLine() {
    scratch_ = std::to_string(number_);
    scratch_ += '\t';
    appendSearchText(scratch_, name_);
    scratch_ += '\t';
    appendSearchText(scratch_, description_);
    scratch_ += '\n';
    area_.searchIndex->append(area_.areaNumber, scratch_);
}

}  // namespace kolvane
