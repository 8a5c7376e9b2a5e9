#include "core/base/Digest.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include <xxhash.h>

namespace kolvane {
namespace {

XXH3_state_t* stateOf(void* state) {
    return static_cast<XXH3_state_t*>(state);
}

// A number as the digest takes it: its eight bytes, the lowest first.
void putNumber(std::uint64_t number, unsigned char* bytes) {
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<unsigned char>(number >> (8 * i));
    }
}

}  // namespace

Digest::Digest() : state_(XXH3_createState()) {
    if (state_ == nullptr) {
        throw std::bad_alloc();
    }
    XXH3_128bits_reset(stateOf(state_));
}

Digest::~Digest() {
    XXH3_freeState(stateOf(state_));
}

// The bytes the state takes are the same in the same order, so the value is the one
// the state would give of them taken one by one.
void Digest::take(const void* bytes, std::size_t size) {
    if (size > PendingBytes - pendingSize_) {
        flush();
        if (size >= PendingBytes) {
            XXH3_128bits_update(stateOf(state_), bytes, size);
            return;
        }
    }
    std::memcpy(pending_ + pendingSize_, bytes, size);
    pendingSize_ += size;
}

void Digest::flush() const {
    if (pendingSize_ > 0) {
        XXH3_128bits_update(stateOf(state_), pending_, pendingSize_);
        pendingSize_ = 0;
    }
}

Digest& Digest::addRaw(std::string_view bytes) {
    take(bytes.data(), bytes.size());
    return *this;
}

Digest& Digest::add(std::uint64_t number) {
    unsigned char bytes[8];
    putNumber(number, bytes);
    take(bytes, sizeof bytes);
    return *this;
}

Digest& Digest::add(std::string_view bytes) {
    add(static_cast<std::uint64_t>(bytes.size()));
    return addRaw(bytes);
}

// Each character as add(std::uint64_t) takes it, a block of them at a time: a call per
// character cost more than the hashing.
Digest& Digest::add(std::u32string_view text) {
    add(static_cast<std::uint64_t>(text.size()));
    constexpr size_t BlockCharacters = 64;
    unsigned char block[BlockCharacters * 8];
    while (!text.empty()) {
        const size_t count = std::min(text.size(), BlockCharacters);
        for (size_t i = 0; i < count; ++i) {
            putNumber(static_cast<std::uint64_t>(text[i]), block + 8 * i);
        }
        take(block, count * 8);
        text.remove_prefix(count);
    }
    return *this;
}

DigestValue Digest::value() const {
    flush();
    const XXH128_hash_t hash = XXH3_128bits_digest(stateOf(state_));
    return DigestValue{hash.low64, hash.high64};
}

bool digestOfFile(const std::filesystem::path& file, DigestValue& value) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    FileBytesDigest digest;
    static constexpr size_t BlockSize = 256 * 1024;
    // One block for each thread, neither cleared nor mapped anew for each of a board's
    // lists: a block this large comes from the system every time it is allocated.
    thread_local const std::unique_ptr<char[]> block =
        std::make_unique_for_overwrite<char[]>(BlockSize);
    bool complete = false;
    for (;;) {
        const ssize_t got = ::read(fd, block.get(), BlockSize);
        if (got < 0) {
            break;
        }
        if (got == 0) {
            complete = true;
            break;
        }
        digest.add(std::string_view(block.get(), static_cast<size_t>(got)));
    }
    ::close(fd);
    if (!complete) {
        return false;
    }
    value = digest.value();
    return true;
}

std::string digestText(const DigestValue& value) {
    std::string text;
    appendDigestText(text, value);
    return text;
}

void appendDigestText(std::string& text, const DigestValue& value) {
    static constexpr char Hex[] = "0123456789abcdef";
    const size_t start = text.size();
    text.resize(start + 32, '0');
    char* digits = text.data() + start;
    for (int i = 0; i < 16; ++i) {
        digits[15 - i] = Hex[(value.high >> (4 * i)) & 15];
        digits[31 - i] = Hex[(value.low >> (4 * i)) & 15];
    }
}

// A record holds hundreds of these: read digit by digit, lower case only, as written.
bool digestFromText(std::string_view text, DigestValue& value) {
    if (text.size() != 32) {
        return false;
    }
    std::uint64_t halves[2] = {0, 0};
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else {
            return false;
        }
        halves[i / 16] = halves[i / 16] << 4 | digit;
    }
    value = DigestValue{halves[1], halves[0]};
    return true;
}

}  // namespace kolvane
