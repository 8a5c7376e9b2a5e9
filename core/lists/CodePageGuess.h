// A guess at the code page of a list from its bytes, by the system's charset
// detector. Only the guesses it makes from language models (Cyrillic code pages,
// UTF-8) are taken: for the box drawing and accents of CP437 lists it names Western
// or even East Asian code pages, which would mislead.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "core/lists/ListReading.h"

namespace kolvane {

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

private:
    struct Detector;
    std::unique_ptr<Detector> detector_;
    size_t highBytes_ = 0;
};

}  // namespace kolvane
