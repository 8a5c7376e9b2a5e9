#include "core/lists/CodePageGuess.h"

#include <uchardet/uchardet.h>

#include <string>

#include "core/text/LineSource.h"
#include "core/text/ListEncoding.h"
#include "core/text/TextCodec.h"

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

constexpr ListEncoding WesternPages[] = {ListEncoding::Cp437, ListEncoding::Cp850,
                                         ListEncoding::Latin1};

// How much better than CP437 another Western code page must read: two small accented
// letters inside words.
constexpr long ClearLead = 4;

// The bytes of a list the guess reads.
constexpr size_t SampleBytes = 64 * 1024;

bool isAsciiLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

bool isLatinLetter(char32_t c) {
    return c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7;
}

bool isLowerLatin(char32_t c) {
    return (c >= 0xDF && c <= 0xFF && c != 0xF7) || (c >= 0x100 && c <= 0x17F && (c & 1) != 0);
}

bool isBoxDrawing(char32_t c) {
    return c >= 0x2500 && c <= 0x259F;
}

// How well a decoded line reads: accented letters inside words count for the code
// page, small ones more (text is mostly small letters), box drawing beside no letter
// counts for it, box drawing inside a word and control characters against it.
long readingScore(const std::u32string& line) {
    long score = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const char32_t c = line[i];
        if (c < 0x80) {
            continue;
        }
        // Box drawing read as letters stands beside more of them, never beside ASCII
        // letters as the accents of words do.
        const bool besideLetter = (i > 0 && isAsciiLetter(line[i - 1])) ||
                                  (i + 1 < line.size() && isAsciiLetter(line[i + 1]));
        if (c <= 0x9F || c == 0xFFFD) {
            score -= 3;
        } else if (isLatinLetter(c)) {
            score += besideLetter ? 1 + isLowerLatin(c) : 0;
        } else if (isBoxDrawing(c)) {
            score += besideLetter ? -1 : 1;
        }
    }
    return score;
}

}  // namespace

struct CodePageGuess::Detector {
    uchardet_t handle = uchardet_new();
    ListLineDecoder western[3]{ListLineDecoder(WesternPages[0]), ListLineDecoder(WesternPages[1]),
                               ListLineDecoder(WesternPages[2])};
    std::u32string decoded;
    ~Detector() { uchardet_delete(handle); }
};

CodePageGuess::CodePageGuess() : detector_(std::make_unique<Detector>()) {}

CodePageGuess::~CodePageGuess() = default;

void CodePageGuess::feed(std::string_view line) {
    size_t high = 0;
    for (char c : line) {
        high += static_cast<unsigned char>(c) >= 0x80;
    }
    if (high == 0) {
        return;
    }
    highBytes_ += high;
    allUtf8_ = allUtf8_ && isValidUtf8(line);
    std::u32string& decoded = detector_->decoded;
    for (size_t i = 0; i < westernScores_.size(); ++i) {
        detector_->western[i].decode(line, decoded);
        westernScores_[i] += readingScore(decoded);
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
    while (read < SampleBytes && source.next(line)) {
        read += line.size() + 1;
        guess.feed(line);
    }
    return guess.likeliest().value_or(ListEncoding::Auto);
}

}  // namespace kolvane
