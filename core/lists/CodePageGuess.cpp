#include "core/lists/CodePageGuess.h"

#include <uchardet/uchardet.h>

#include <string>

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
    if (high == 0) {
        return;
    }
    highBytes_ += high;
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

}  // namespace kolvane
