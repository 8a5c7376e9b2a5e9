/*
 * Weighs the bytes above 127 in a list's lines and settles which encoding the list is read in.
 * feed() gathers the evidence line by line: a count of such bytes, whether the lines are valid
 * UTF-8, a score for each Western page, and the detector's own state. likeliest() then asks UTF-8
 * first, the detector next and the scores last. encodingToRead() runs this over the start of a
 * file, and settleEncoding() puts the answer into a ListReading.
 */
#include "core/lists/CodePageGuess.h"

#include <uchardet/uchardet.h>

#include <string>

#include "core/text/LineSource.h"
#include "core/text/ListEncoding.h"
#include "core/text/TextCodec.h"
#include "core/text/WesternPages.h"

namespace kolvane {

namespace {

// Fewer high bytes than this leave the detector guessing.
constexpr size_t FewestHighBytes = 16;

struct NamedEncoding {
    std::string_view detectorName;
    ListEncoding encoding;
};

constexpr NamedEncoding TrustedGuesses[] = {
    {"IBM866", ListEncoding::Cp866},
    {"WINDOWS-1251", ListEncoding::Cp1251},
    {"KOI8-R", ListEncoding::Koi8R},
    {"UTF-8", ListEncoding::Utf8},
};

// How much better than CP437 another Western code page must read: two small accented
// letters inside words.
constexpr long ClearLead = 4;

}  // namespace

struct CodePageGuess::Detector {
    uchardet_t handle = uchardet_new();
    ~Detector() { uchardet_delete(handle); }
};

CodePageGuess::CodePageGuess() : detector_(std::make_unique<Detector>()) {}

CodePageGuess::~CodePageGuess() = default;

void CodePageGuess::feed(std::string_view line) {
    size_t high = 0;
    for (char c : line) {
        high += static_cast<unsigned char>(c) >= 0x80;
    }
    // An ASCII line reads alike in the encodings compared here, so neither the scores nor the
    // detector get it.
    if (high == 0) {
        return;
    }
    highBytes_ += high;
    allUtf8_ = allUtf8_ && isValidUtf8(line);
    for (size_t i = 0; i < westernScores_.size(); ++i) {
        westernScores_[i] += readWestern(line, highHalfOf(WesternPages[i])).score;
    }
    // The detector tells words apart by the line ends between them.
    std::string text(line);
    text += '\n';
    uchardet_handle_data(detector_->handle, text.data(), text.size());
}

std::optional<ListEncoding> CodePageGuess::likely() {
    if (highBytes_ < FewestHighBytes) {
        return std::nullopt;
    }
    // Ends the detector's input, so the lines to be judged must be fed before this call.
    uchardet_data_end(detector_->handle);
    const std::string_view name = uchardet_get_charset(detector_->handle);
    for (const NamedEncoding& trusted : TrustedGuesses) {
        if (name == trusted.detectorName) {
            return trusted.encoding;
        }
    }
    return std::nullopt;
}

std::optional<ListEncoding> CodePageGuess::likeliest() {
    if (highBytes_ == 0) {
        return std::nullopt;
    }
    if (allUtf8_) {
        return ListEncoding::Utf8;
    }
    if (const std::optional<ListEncoding> guessed = likely()) {
        return guessed;
    }
    // CP437, as Auto reads, unless another reads clearly better: a stray byte or two
    // (a "ß" for beta, a blank typed as 255) tell nothing.
    size_t best = 0;
    // With scores of 10, 13 and 15 the third page wins: 13 misses the lead of 4, 15 has it. Of two
    // equal scores the earlier page stays.
    for (size_t i = 1; i < westernScores_.size(); ++i) {
        if (westernScores_[i] >= westernScores_[0] + ClearLead &&
            westernScores_[i] > westernScores_[best]) {
            best = i;
        }
    }
    return WesternPages[best];
}

ListEncoding encodingToRead(const std::filesystem::path& list, ListEncoding set) {
    if (set != ListEncoding::Guess) {
        return set;
    }
    LineSource source;
    if (!source.open(list, LineSource::CtrlZ::Skipped).isOk()) {
        return ListEncoding::Auto;
    }
    CodePageGuess guess;
    size_t read = 0;
    std::string line;
    while (read < GuessedBytes && source.next(line)) {
        // The 1 counts the line end. The limit is tested before a line is read, so the line that
        // crosses it is still fed whole.
        read += line.size() + 1;
        guess.feed(line);
    }
    return guess.likeliest().value_or(ListEncoding::Auto);
}

void settleEncoding(const std::filesystem::path& list, ListReading& reading) {
    if (reading.encoding != ListEncoding::Guess) {
        return;
    }
    reading.encoding = encodingToRead(list, ListEncoding::Guess);
    if (reading.encoding == ListEncoding::Auto) {
        reading.encoding = ListEncoding::Cp437;
    }
    // A guess of UTF-8 or a Cyrillic page turns the reading by line off.
    reading.westernByLine = isWesternPage(reading.encoding);
}

}  // namespace kolvane
