// The character sets a list file may be written in, and a decoder for one of them
// that serves every line of a list.
#pragma once

#include <string>
#include <string_view>

#include "core/base/Status.h"

namespace kolvane {

// Auto: UTF-8 where a line is valid UTF-8, CP437 otherwise. Guess: the code page the
// list's first bytes most likely are in, settled before the list is read (a decoder
// made for Guess itself reads as Auto).
enum class ListEncoding { Auto, Cp437, Cp850, Cp866, Cp1251, Koi8R, Latin1, Utf8, Guess };

// Whether the C library holds the converter that `encoding` needs; the failure names
// the code page, with the system's reason.
Status findConverter(ListEncoding encoding);

// "the list LIST cannot be decoded: ...", for a failure of findConverter.
std::string undecodableListText(const std::string& list, const Status& failure);

class ListLineDecoder {
public:
    // Without the converter (see findConverter) every byte past ASCII becomes U+FFFD.
    explicit ListLineDecoder(ListEncoding encoding);
    ListLineDecoder(const ListLineDecoder&) = delete;
    ListLineDecoder& operator=(const ListLineDecoder&) = delete;
    ~ListLineDecoder();

    // Replaces the contents of `out` with the decoded line. A byte the character set
    // does not assign becomes U+FFFD.
    void decode(std::string_view bytes, std::u32string& out);

private:
    ListEncoding encoding_;
    void* converter_ = nullptr;  // the system's converter, for the code pages it holds
};

}  // namespace kolvane
