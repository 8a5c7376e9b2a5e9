// The character sets a list file may be written in, and a decoder for one of them
// that serves every line of a list.
#pragma once

#include <string>
#include <string_view>

#include "core/base/Status.h"

namespace kolvane {

// Auto: UTF-8 where a line is valid UTF-8, CP437 otherwise. Guess: the code page the
// list's first bytes most likely are in, settled before the list is read, a Western
// one then line by line (a decoder made for Guess itself reads as Auto).
enum class ListEncoding { Auto, Cp437, Cp850, Cp866, Cp1251, Koi8R, Latin1, Utf8, Guess };

// Whether the C library holds the converter that `encoding` needs; the failure names
// the code page, with the system's reason.
Status findConverter(ListEncoding encoding);

// "the list LIST cannot be decoded: ...", for a failure of findConverter.
std::string undecodableListText(const std::string& list, const Status& failure);

class ListLineDecoder {
public:
    // Without the converter (see findConverter) every byte past ASCII becomes U+FFFD.
    // `westernByLine` (for a Western code page): each line valid UTF-8 is read as
    // UTF-8, any other in whichever of CP437, CP850 and Latin-1 fits it (see
    // westernPageOfLine), for a list typed partly on one machine and partly on another.
    explicit ListLineDecoder(ListEncoding encoding, bool westernByLine = false);
    ListLineDecoder(const ListLineDecoder&) = delete;
    ListLineDecoder& operator=(const ListLineDecoder&) = delete;
    ~ListLineDecoder();

    // Replaces the contents of `out` with the decoded line. A byte the character set
    // does not assign becomes U+FFFD.
    void decode(std::string_view bytes, std::u32string& out);
    // The encoding the last line was read in: the decoder's own, but where it reads a
    // list's Western code pages line by line.
    ListEncoding lastRead() const { return lastRead_; }

private:
    ListEncoding encoding_;
    bool westernByLine_;
    ListEncoding lastRead_;
    void* converter_ = nullptr;  // the system's converter, for the code pages it holds
};

}  // namespace kolvane
