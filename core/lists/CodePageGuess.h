// A guess at the code page of a list from its bytes, by the system's charset
// detector. Only the guesses it makes from language models (Cyrillic code pages,
// UTF-8) are taken: for the box drawing and accents of CP437 lists it names Western
// or even East Asian code pages, which would mislead. Among CP437, CP850 and Latin-1,
// which the detector does not tell apart, likeliest() weighs where the letters and
// box drawing of each would stand.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "core/lists/ListReading.h"
#include "core/text/WesternPages.h"

namespace kolvane {

// The bytes of a list's start the guess reads.
inline constexpr size_t GuessedBytes = 64 * 1024;

class CodePageGuess {
public:
    CodePageGuess();
    ~CodePageGuess();
    CodePageGuess(const CodePageGuess&) = delete;
    CodePageGuess& operator=(const CodePageGuess&) = delete;

    // Lines may be fed one by one; only those with bytes above 127 tell anything.
    void feed(std::string_view line);
    // The encoding the bytes fed so far most likely are in, when the detector is
    // sure enough to be worth telling.
    std::optional<ListEncoding> likely();
    // The encoding to read the bytes fed so far in: UTF-8 where every line is valid
    // UTF-8, else the detector's guess, else the likeliest Western code page; none when
    // no byte above 127 came.
    std::optional<ListEncoding> likeliest();

private:
    struct Detector;
    std::unique_ptr<Detector> detector_;
    size_t highBytes_ = 0;
    bool allUtf8_ = true;
    // How well the lines read in CP437, CP850 and Latin-1.
    std::array<long, WesternPages.size()> westernScores_{};
};

// The encoding `list` is read in: `set` itself unless it is Guess, then the likeliest
// for the list's first 64 KiB, or Auto when they tell nothing (or cannot be read: the
// reading of the list tells why).
ListEncoding encodingToRead(const std::filesystem::path& list, ListEncoding set);

// The encoding `reading` reads `list` in, settled (see encodingToRead); under guess,
// where that is a Western code page, or Auto (nothing past ASCII in the list's first
// bytes, read as CP437), its lines are read by the Western page each fits.
void settleEncoding(const std::filesystem::path& list, ListReading& reading);

}  // namespace kolvane
