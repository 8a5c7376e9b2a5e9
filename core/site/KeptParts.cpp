/*
 * Stores an area's parts as a head line with the day and a row of tagged records, and reads them
 * back. The writer gathers records in buffer_ and remembers a failure in status_; commit() adds
 * the totals as the last record and puts the file in place. A later run asks keptPartsFit(), which
 * looks only at the head line and the totals, before readKeptParts() walks through all records.
 * The two sides agree on the order of fields only by hand, so a changed layout needs both changed,
 * and another Magic to turn older files away.
 */
#include "core/site/KeptParts.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace kolvane {

namespace {

constexpr std::string_view Magic = "kolvane-parts 2 ";
constexpr char JsonTag = 'J';
constexpr char SearchTag = 'S';
constexpr char CandidateTag = 'N';
constexpr char TotalsTag = 'T';
constexpr std::string_view EndMark = "end";
// The totals record: list read, files, bytes, sized files, newest or none, the key,
// the mark.
constexpr size_t KeyBytes = 16;
// 1 + 8 + 8 + 8 + 1 + 8 + 16 + 3 = 53 bytes. keptPartsFit() finds the record by this size from the
// end of the file, so it must change together with commit() and readTotals().
constexpr size_t TotalsBytes = 1 + 8 + 8 + 8 + 1 + 8 + KeyBytes + EndMark.size();
constexpr size_t RecordHead = 1 + 4;
// Text goes to the file in blocks of about this size.
constexpr size_t WriteBlock = 64 * 1024;

// Lowest byte first, whatever the machine's own order: 300 in four bytes is 2C 01 00 00. Higher
// bits that do not fit are dropped.
void putNumber(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// Takes the bytes off the front of `in`, so that calls in a row walk through a record. Input that
// ends early gives the value of the bytes there were, not a failure.
std::uint64_t takeNumber(std::string_view& in, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes && !in.empty(); ++i) {
        value |= std::uint64_t{static_cast<unsigned char>(in[0])} << (8 * i);
        in.remove_prefix(1);
    }
    return value;
}

void putText(std::string& out, std::string_view text) {
    putNumber(out, text.size(), 4);
    out.append(text);
}

std::string_view takeText(std::string_view& in) {
    // A length beyond the end of the record is cut to what is left, so the text stays inside `in`.
    const size_t size = std::min<size_t>(takeNumber(in, 4), in.size());
    const std::string_view text = in.substr(0, size);
    in.remove_prefix(size);
    return text;
}

// Negative before 1970. The sign survives the way through putNumber() and dayOf() because all
// eight bytes are stored.
std::int64_t dayNumber(CalendarDate date) {
    return std::chrono::sys_days(date).time_since_epoch().count();
}

CalendarDate dayOf(std::uint64_t number) {
    return CalendarDate(
        std::chrono::sys_days(std::chrono::days(static_cast<std::int64_t>(number))));
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

// The head line: the day the parts were kept on.
bool readHead(std::FILE* file, std::int64_t& day, long& headSize) {
    char line[128];
    if (std::fgets(line, sizeof line, file) == nullptr) {
        return false;
    }
    std::string_view text(line);
    // A line without its line end was cut short or is longer than the buffer, and does not count
    // as a head.
    if (!text.starts_with(Magic) || !text.ends_with('\n')) {
        return false;
    }
    headSize = static_cast<long>(text.size());
    text.remove_prefix(Magic.size());
    text.remove_suffix(1);
    const std::string number(text);
    char* end = nullptr;
    errno = 0;
    day = std::strtoll(number.c_str(), &end, 10);
    return errno == 0 && end != number.c_str() && *end == '\0';
}

}  // namespace

std::filesystem::path keptPartsFile(const std::filesystem::path& folder, int areaNumber) {
    return folder / ("area" + std::to_string(areaNumber) + ".parts");
}

// Dates after today have a negative age and pass: with 7 days, an entry dated two days ahead is
// not new today but will be in two days.
bool mayBecomeNew(CalendarDate date, CalendarDate today, int newFilesDays) {
    return daysBetween(date, today) <= newFilesDays;
}

bool isNewFile(CalendarDate date, CalendarDate today, int newFilesDays) {
    const long age = daysBetween(date, today);
    return age >= 0 && age <= newFilesDays;
}

KeptPartsWriter::KeptPartsWriter(FileSystem& fileSystem, std::filesystem::path file,
                                 CalendarDate today)
    : path_(std::move(file)) {
    // A failure is only remembered here: add() then does nothing, and commit() returns it without
    // touching the file.
    status_ = fileSystem.createReplacing(path_, Durability::Flushed, file_);
    buffer_.reserve(2 * WriteBlock);
    buffer_.append(Magic);
    buffer_ += std::to_string(dayNumber(today)) + "\n";
}

KeptPartsWriter::~KeptPartsWriter() = default;

void KeptPartsWriter::add(char tag, std::string_view bytes) {
    if (!status_.isOk()) {
        return;
    }
    buffer_.push_back(tag);
    putNumber(buffer_, bytes.size(), 4);
    // A block of text goes on as it is, after what waits before it: copied into the
    // buffer it would cost a copy, and a buffer grown to twice its size on each thread.
    if (bytes.size() >= WriteBlock) {
        const std::string_view pieces[] = {buffer_, bytes};
        status_ = file_->appendPieces(pieces);
        buffer_.clear();
        return;
    }
    buffer_.append(bytes);
    if (buffer_.size() >= WriteBlock) {
        flush();
    }
}

void KeptPartsWriter::flush() {
    if (status_.isOk() && !buffer_.empty()) {
        status_ = file_->append(buffer_);
    }
    buffer_.clear();
}

void KeptPartsWriter::addJson(std::string_view text) {
    if (!text.empty()) {
        add(JsonTag, text);
    }
}

void KeptPartsWriter::addSearch(std::string_view text) {
    if (!text.empty()) {
        add(SearchTag, text);
    }
}

// The fields must come in the order in which candidateOf() takes them. The area's number is not
// stored; the reader supplies it.
void KeptPartsWriter::addCandidate(const NewFile& file) {
    record_.clear();
    putNumber(record_, static_cast<std::uint32_t>(file.number), 4);
    putText(record_, file.name);
    putText(record_, file.link);
    record_.push_back(file.size ? '\1' : '\0');
    // The bits of the number are stored, so the size comes back exactly. The byte before them
    // tells a size of 0 from no size.
    putNumber(record_, std::bit_cast<std::uint64_t>(file.size.value_or(0)), 8);
    putNumber(record_, static_cast<std::uint64_t>(dayNumber(file.date)), 8);
    putText(record_, file.description);
    add(CandidateTag, record_);
}

Status KeptPartsWriter::commit(const AreaSiteParts& area, const DigestValue& key) {
    record_.clear();
    const AreaTotals& totals = area.totals;
    record_.push_back(area.listRead ? '\1' : '\0');
    putNumber(record_, static_cast<std::uint64_t>(totals.files), 8);
    putNumber(record_, std::bit_cast<std::uint64_t>(totals.bytes), 8);
    putNumber(record_, static_cast<std::uint64_t>(totals.sizedFiles), 8);
    record_.push_back(totals.newest ? '\1' : '\0');
    putNumber(record_, totals.newest ? static_cast<std::uint64_t>(dayNumber(*totals.newest)) : 0,
              8);
    putNumber(record_, key.low, 8);
    putNumber(record_, key.high, 8);
    record_.append(EndMark);
    add(TotalsTag, record_);
    // What still waits in the buffer must reach the file before it is put in place; a failure of
    // an earlier add() also comes out here.
    flush();
    if (!status_.isOk()) {
        return status_;
    }
    return file_->commit();
}

bool keptPartsFit(const std::filesystem::path& file, const DigestValue& key, CalendarDate today) {
    const OpenFile open(std::fopen(file.c_str(), "rb"));
    std::int64_t day = 0;
    long headSize = 0;
    // Parts from a later day than today do not fit, as they lack entries that were too old by
    // then: with 7 days, parts kept on day 100 leave out a file of day 92, which is still new on
    // day 99.
    if (!open || !readHead(open.get(), day, headSize) || day > dayNumber(today)) {
        return false;
    }
    // Complete: it ends in the totals, which name the key.
    char tail[RecordHead + TotalsBytes];
    // Reads the last 58 bytes, 5 of record head and 53 of totals. They must start behind the head
    // line, or a file too short for a totals record could pass.
    if (std::fseek(open.get(), -static_cast<long>(sizeof tail), SEEK_END) != 0 ||
        std::ftell(open.get()) < headSize ||
        std::fread(tail, 1, sizeof tail, open.get()) != sizeof tail) {
        return false;
    }
    std::string_view record(tail, sizeof tail);
    // The tag is dropped first, so that takeNumber() reads the length behind it.
    if (record[0] != TotalsTag || (record.remove_prefix(1), takeNumber(record, 4)) != TotalsBytes ||
        !record.ends_with(EndMark)) {
        return false;
    }
    // 53 - 16 - 3 = 34 bytes of totals lie before the key.
    record.remove_prefix(TotalsBytes - KeyBytes - EndMark.size());
    DigestValue kept;
    kept.low = takeNumber(record, 8);
    kept.high = takeNumber(record, 8);
    return kept == key;
}

namespace {

// A new file's candidate as its record holds it.
NewFile candidateOf(std::string_view in, int areaNumber) {
    NewFile candidate;
    candidate.areaNumber = areaNumber;
    candidate.number = static_cast<int>(takeNumber(in, 4));
    candidate.name = takeText(in);
    candidate.link = takeText(in);
    const bool sized = takeNumber(in, 1) != 0;
    const double size = std::bit_cast<double>(takeNumber(in, 8));
    if (sized) {
        candidate.size = size;
    }
    candidate.date = dayOf(takeNumber(in, 8));
    candidate.description = takeText(in);
    return candidate;
}

// The totals record, TotalsBytes long.
void readTotals(std::string_view in, AreaSiteParts& area) {
    area.listRead = takeNumber(in, 1) != 0;
    area.totals.files = static_cast<long long>(takeNumber(in, 8));
    area.totals.bytes = std::bit_cast<double>(takeNumber(in, 8));
    area.totals.sizedFiles = static_cast<long long>(takeNumber(in, 8));
    const bool dated = takeNumber(in, 1) != 0;
    const std::uint64_t newest = takeNumber(in, 8);
    area.totals.newest.reset();
    if (dated) {
        area.totals.newest = dayOf(newest);
    }
}

}  // namespace

// Records are handed on as they are read, so the sink may already have received parts when a
// failure comes back. sink.candidate must be set, since only the two texts are tested for a
// missing function. The caller sets area.areaNumber beforehand: the candidates take it over.
Status readKeptParts(const std::filesystem::path& file, const KeptPartsSink& sink,
                     AreaSiteParts& area) {
    const auto failed = [&file] {
        return Status::failure(file.string(), "the kept parts of the area cannot be read");
    };
    const OpenFile open(std::fopen(file.c_str(), "rb"));
    std::int64_t day = 0;
    long headSize = 0;
    if (!open || !readHead(open.get(), day, headSize)) {
        return failed();
    }
    std::string bytes;
    char head[RecordHead];
    while (std::fread(head, 1, sizeof head, open.get()) == sizeof head) {
        std::string_view sizeText(head + 1, 4);
        const std::uint64_t size = takeNumber(sizeText, 4);
        if ((head[0] == JsonTag && !sink.json) || (head[0] == SearchTag && !sink.search)) {
            // A seek past the end of the file can succeed; the next read then comes short, and the
            // loop ends in the failure below it.
            if (std::fseek(open.get(), static_cast<long>(size), SEEK_CUR) != 0) {
                return failed();
            }
            continue;
        }
        bytes.resize(size);
        if (std::fread(bytes.data(), 1, bytes.size(), open.get()) != bytes.size()) {
            return failed();
        }
        // This view is into `bytes`, which the next record overwrites, so a sink has to copy what
        // it wants to keep.
        std::string_view in(bytes);
        switch (head[0]) {
            case JsonTag:
                sink.json(in);
                break;
            case SearchTag:
                sink.search(in);
                break;
            case CandidateTag:
                sink.candidate(candidateOf(in, area.areaNumber));
                break;
            case TotalsTag:
                if (in.size() != TotalsBytes) {
                    return failed();
                }
                readTotals(in, area);
                return Status::ok();
            default:
                return failed();
        }
    }
    // The file ended before a totals record, so it is not complete.
    return failed();
}

}  // namespace kolvane
