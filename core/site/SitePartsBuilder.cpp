/*
 * Turns an area's list, entry by entry, into its totals, its new files and its parts of files.json
 * and the search index. entry() opens an entry and continuation() lengthens its description; the
 * next entry() or finish() completes it, since only then is the description known to be whole.
 * Completed entries are formatted into buffers, which go on to the area's targets in blocks. A
 * list read to its end needs finish(), which completes the last entry and hands on what is still
 * buffered.
 */
#include "core/site/SitePartsBuilder.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/site/KeptParts.h"
#include "core/site/NewestFiles.h"
#include "core/site/SearchText.h"
#include "core/site/WebText.h"
#include "core/writing/DownloadTime.h"

namespace kolvane {

namespace {

// Leading and trailing blanks dropped: a continuation line's blanks align it in the
// list, they are not part of the text.
std::string_view trimmed(std::string_view text) {
    const size_t start = text.find_first_not_of(' ');
    // Text of blanks alone, or none, gives an empty view; substr() would throw on npos.
    if (start == std::string_view::npos) {
        return {};
    }
    return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

// Where the character that holds byte `at` of UTF-8 `text` starts.
size_t characterStart(std::string_view text, size_t at) {
    // Bytes of the form 10xxxxxx continue a character, so step back to its first byte. In "aé" (61
    // C3 A9), `at` 2 is on A9 and gives 1. `at` must lie within the text unless it is 0.
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
        --at;
    }
    return at;
}

// Room for a number, in figures or as JSON.
constexpr size_t NumberRoom = 32;
// Room for the fixed text of an entry in files.json, its numbers and its date.
constexpr size_t JsonEntryRoom = 128 + 3 * NumberRoom;

// Like the other put functions here, returns the position after what it wrote and checks no
// bounds: the caller has to reserve the room first.
char* put(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

char* putNumber(char* at, int value) {
    return std::to_chars(at, at + NumberRoom, value).ptr;
}

char* putJsonNumber(char* at, double value) {
    // JSON has no form for infinity or NaN.
    if (!std::isfinite(value)) {
        return put(at, "null");
    }
    // Whole numbers go through long long to be written as plain figures: 1000000.0 gives 1000000,
    // where the shortest form of the double would be 1e+06. The bound keeps the cast well within
    // range.
    return value == std::floor(value) && std::fabs(value) < 9007199254740992.0
               ? std::to_chars(at, at + NumberRoom, static_cast<long long>(value)).ptr
               : std::to_chars(at, at + NumberRoom, value).ptr;
}

}  // namespace

SitePartsBuilder::SitePartsBuilder(const SiteExtras& extras, CalendarDate today,
                                   AreaSiteParts& area)
    : extras_(extras),
      today_(today),
      area_(area),
      needsDate_(extras.totals || extras.newFilesDays || extras.feed),
      json_(area.filesJson != nullptr ? 2 * HandOnSize : 0),
      search_(area.searchIndex != nullptr ? 2 * HandOnSize : 0) {
    // Set before any entry arrives, so an area whose list has none is marked as well.
    area_.listRead = true;
}

void SitePartsBuilder::entry(const ListedEntry& entry) {
    finishEntry();
    open_ = true;
    number_ = entry.number;
    name_.assign(entry.name);
    size_ = entrySize(entry.sizeField);
    // Otherwise an entry without a date would keep the one before it.
    date_.reset();
    if (needsDate_ && !entry.dateText.empty()) {
        date_ = readListDate(entry.dateText);
    }
    description_.clear();
    cut_ = false;
    addToDescription(trimmed(entry.description));
}

void SitePartsBuilder::continuation(std::string_view text) {
    if (open_ && !cut_) {
        addToDescription("\n");
        addToDescription(trimmed(text));
    }
}

void SitePartsBuilder::addToDescription(std::string_view text) {
    if (cut_) {
        return;
    }
    // Cannot wrap: until the cut, the description never grows beyond DescriptionCap.
    const size_t room = DescriptionCap - description_.size();
    if (text.size() <= room) {
        description_ += text;
        return;
    }
    description_.append(text.substr(0, characterStart(text, room)));
    // The mark after the last word, not after the blanks and line ends before the cut.
    description_.resize(description_.find_last_not_of(" \n") + 1);
    // The mark is added on top of what fitted, so the length may now pass DescriptionCap; cut_
    // stops later additions before they compute the room again.
    description_ += DescriptionCutMark;
    cut_ = true;
}

void SitePartsBuilder::finish() {
    finishEntry();
    end();
}

// Hands on completed entries only; one still open is left out unless finish() is used.
void SitePartsBuilder::end() {
    handOn(true);
}

void SitePartsBuilder::finishEntry() {
    if (!open_) {
        return;
    }
    // Cleared first, so that a further call before the next entry() counts and writes nothing
    // twice.
    open_ = false;
    area_.totals.count(size_, date_);
    if (extras_.newFilesDays && date_) {
        const bool isNew = isNewFile(*date_, today_, *extras_.newFilesDays);
        // A file dated after the run may be new on a later day.
        const bool kept =
            area_.kept != nullptr && mayBecomeNew(*date_, today_, *extras_.newFilesDays);
        if (isNew || kept) {
            NewFile file{
                area_.areaNumber, number_,     name_, fileLink(area_.virtualPath, name_), size_,
                *date_,           description_};
            if (kept) {
                area_.kept->addCandidate(file);
            }
            if (isNew) {
                ++area_.newFileCount;
                newFiles_.push_back(std::move(file));
            }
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
void SitePartsBuilder::handOn(bool all) {
    if (area_.filesJson != nullptr && (all || json_.size() >= HandOnSize)) {
        // The kept parts get the same blocks as the site's file, and both must have them before
        // the buffer is cleared.
        area_.filesJson->append(*area_.filesJsonPart, json_.text());
        if (area_.kept != nullptr) {
            area_.kept->addJson(json_.text());
        }
        json_.clear();
    }
    if (area_.searchIndex != nullptr && (all || search_.size() >= HandOnSize)) {
        area_.searchIndex->append(*area_.searchIndexPart, search_.text());
        if (area_.kept != nullptr) {
            area_.kept->addSearch(search_.text());
        }
        search_.clear();
    }
    if (area_.newestFiles != nullptr && (all || newFiles_.size() >= NewFilesBatch)) {
        area_.newestFiles->add(newFiles_);
    }
}

void SitePartsBuilder::writeJson() {
    link_.assign(area_.virtualPath);
    appendFileName(link_, name_);
    // An upper bound for the whole entry, reserved once because the writes below go through a bare
    // pointer; keep() then takes only what was written up to `at`.
    char* at = json_.room(JsonEntryRoom + jsonStringRoom(name_.size()) +
                          jsonStringRoom(link_.size()) + jsonStringRoom(description_.size()));
    // The comma goes before each entry but the area's first, so none trails the last. The count
    // runs on across handed-on blocks.
    at = put(at, jsonEntries_ == 0 ? "\n    {\"entry\": " : ",\n    {\"entry\": ");
    ++jsonEntries_;
    at = putNumber(at, number_);
    at = putJsonString(put(at, ", \"name\": "), name_);
    at = putJsonString(put(at, ", \"link\": "), link_);
    at = put(at, ", \"size\": ");
    at = size_ ? putJsonNumber(at, *size_) : put(at, "null");
    at = put(at, ", \"date\": ");
    if (date_) {
        *at++ = '"';
        at = putIsoDate(at, *date_);
        *at++ = '"';
    } else {
        at = put(at, "null");
    }
    at = putJsonString(put(at, ", \"description\": "), description_);
    *at++ = '}';
    json_.keep(at);
}

void SitePartsBuilder::writeSearchLine() {
    // The 3 are the two tabs and the line end. The room suffices only while putSearchText() writes
    // no more bytes than it is given.
    char* at = search_.room(NumberRoom + name_.size() + description_.size() + 3);
    at = putNumber(at, number_);
    *at++ = '\t';
    at = putSearchText(at, name_);
    *at++ = '\t';
    at = putSearchText(at, description_);
    *at++ = '\n';
    search_.keep(at);
}

}  // namespace kolvane
