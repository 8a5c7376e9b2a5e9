/*
 * Frames a kept text and takes the frame off again. A writer begins with sealedHead(), appends the
 * body and calls addSeal() last, since the digest covers all that stands before it. sealedBody()
 * goes the other way: size, head and digest must all fit before the body is handed out.
 */
#include "core/run/SealedFile.h"

#include <fstream>

#include "core/base/Digest.h"
#include "core/base/ProgramVersion.h"
#include "core/run/PageKeys.h"

namespace kolvane {

std::string hexText(std::string_view bytes) {
    std::string text;
    appendHexText(text, bytes);
    return text;
}

void appendHexText(std::string& text, std::string_view bytes) {
    static constexpr char Hex[] = "0123456789abcdef";
    const size_t start = text.size();
    text.resize(start + bytes.size() * 2);
    char* out = text.data() + start;
    for (const char c : bytes) {
        // Where char is signed, a byte above 127 would otherwise give a negative index. Byte 0x2f
        // becomes "2f".
        const auto byte = static_cast<unsigned char>(c);
        *out++ = Hex[byte >> 4];
        *out++ = Hex[byte & 15];
    }
}

std::string sealedHead(std::string_view kind, const std::filesystem::path& appFolder) {
    std::string head(kind);
    head += "\nversion ";
    // In hexadecimal, a line break within the version or the path cannot split the head's lines.
    head += hexText(ProgramVersion);
    head += "\nfolder ";
    // The folder as one spelling: a file of the same folder named otherwise still counts.
    head += hexText(canonicalKey(appFolder).string());
    head += '\n';
    return head;
}

// `text` must end in a line break here, as the head does by itself, or sealedBody() finds no
// "\nend ".
void addSeal(std::string& text) {
    text += "end " + digestText(Digest().add(text).value()) + '\n';
}

std::optional<std::string_view> sealedBody(const std::filesystem::path& file, std::string_view head,
                                           std::uintmax_t mostBytes, std::string& text) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // Checked before the buffer is sized, so an oversized file costs no memory.
    if (error || size > mostBytes) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    text.assign(static_cast<size_t>(size), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        return std::nullopt;
    }
    // The last match, as the body may hold such a line too. `last` is the line break that ends the
    // body, or the head when the body is empty.
    const size_t last = text.rfind("\nend ");
    if (!text.starts_with(head) || last == std::string::npos || last + 1 < head.size() ||
        text.back() != '\n') {
        return std::nullopt;
    }
    // Five characters for "\nend ", a sixth for the final line break: with 100 bytes and `last` at
    // 30, the digest is the 64 characters from 35.
    const std::string_view sealed = std::string_view(text).substr(last + 5, text.size() - last - 6);
    DigestValue digest;
    if (!digestFromText(sealed, digest) ||
        !(Digest().add(std::string_view(text.data(), last + 1)).value() == digest)) {
        return std::nullopt;
    }
    // A view into `text`, valid only while the caller leaves that string unchanged.
    return std::string_view(text).substr(head.size(), last + 1 - head.size());
}

}  // namespace kolvane
