/*
 * Gathers the entries of one area and turns each into totals and, where asked for, a new-file
 * record, a JSON object and a search line. An entry stays open while continuation lines add to its
 * description, and it is counted once the next entry or finish() closes it. JSON and search text
 * collect in buffers that go on in blocks, so finish() must come last or the final entry and the
 * rest of the buffers are missing.
 */
#include "core/site/AreaCollector.h"

#include <array>
#include <charconv>
#include <cmath>

#include "core/site/SearchText.h"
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

void appendNumber(std::string& out, int value) {
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void appendJsonNumber(std::string& out, double value) {
    // JSON has no form for infinity or NaN.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char digits[32];
    // Whole numbers below 2^53 go out as integers, since the shortest form of the double 1000000
    // would be "1e+06".
    const auto written =
        value == std::floor(value) && std::fabs(value) < 9007199254740992.0
            ? std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value))
            : std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, written.ptr);
}

}  // namespace

AreaCollector::AreaCollector(const SiteExtras& extras, CalendarDate today, AreaCollection& area)
    : extras_(extras),
      today_(today),
      area_(area),
      needsDate_(extras.totals || extras.newFilesDays || extras.feed) {
    // Set here and not in entry(), so that a list without entries counts as read too.
    area_.listRead = true;
}

void AreaCollector::entry(const ListedEntry& entry) {
    // Must run before the fields below are overwritten, as they still hold the entry before this
    // one.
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
    // Text before the first entry belongs to none and is dropped.
    if (open_) {
        description_ += '\n';
        description_ += trimmed(text);
    }
}

void AreaCollector::finish() {
    finishEntry();
    handOn(true);
}

void AreaCollector::finishEntry() {
    if (!open_) {
        // Lets finish() follow a list without entries and count nothing.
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
        // Both ends count: with newFilesDays at 7, ages 0 to 7 are new, while a negative age is
        // not.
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
    handOn(false);
}

// Whole blocks of text go on to the site's files.
void AreaCollector::handOn(bool all) {
    // Between entries a buffer waits until it reaches HandOnSize; at the end it goes on at any
    // size. Clearing it keeps text from being appended twice.
    if (area_.filesJson != nullptr && (all || json_.size() >= HandOnSize)) {
        area_.filesJson->append(*area_.filesJsonPart, json_);
        json_.clear();
    }
    if (area_.searchIndex != nullptr && (all || search_.size() >= HandOnSize)) {
        area_.searchIndex->append(*area_.searchIndexPart, search_);
        search_.clear();
    }
}

void AreaCollector::writeJson() {
    std::string& out = json_;
    // The comma goes before each later entry, because nothing here knows yet which entry is the
    // last.
    out += jsonEntries_ == 0 ? "\n    {\"entry\": " : ",\n    {\"entry\": ";
    ++jsonEntries_;
    appendNumber(out, number_);
    out += ", \"name\": ";
    appendJsonString(out, name_);
    out += ", \"link\": ";
    link_.assign(area_.virtualPath);
    appendFileName(link_, name_);
    appendJsonString(out, link_);
    out += ", \"size\": ";
    if (size_) {
        appendJsonNumber(out, *size_);
    } else {
        out += "null";
    }
    out += ", \"date\": ";
    if (date_) {
        out += '"';
        out += isoDate(*date_);
        out += '"';
    } else {
        out += "null";
    }
    out += ", \"description\": ";
    appendJsonString(out, description_);
    out += '}';
}

void AreaCollector::writeSearchLine() {
    std::string& out = search_;
    appendNumber(out, number_);
    out += '\t';
    // Tabs part the fields and a line feed ends the record, while description_ may itself hold
    // line feeds from continuation().
    appendSearchText(out, name_);
    out += '\t';
    appendSearchText(out, description_);
    out += '\n';
}

}  // namespace kolvane
