#include "core/base/Digest.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <new>

#include <xxhash.h>

namespace kolvane {
namespace {

XXH3_state_t* stateOf(void* state) {
    return static_cast<XXH3_state_t*>(state);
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

Digest& Digest::addRaw(std::string_view bytes) {
    XXH3_128bits_update(stateOf(state_), bytes.data(), bytes.size());
    return *this;
}

Digest& Digest::add(std::uint64_t number) {
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<unsigned char>(number >> (8 * i));
    }
    XXH3_128bits_update(stateOf(state_), bytes, sizeof bytes);
    return *this;
}

Digest& Digest::add(std::string_view bytes) {
    add(static_cast<std::uint64_t>(bytes.size()));
    return addRaw(bytes);
}

// Each character as add(std::uint64_t) takes it, a block of them to one update: a
// call per character cost more than the hashing.
Digest& Digest::add(std::u32string_view text) {
    add(static_cast<std::uint64_t>(text.size()));
    constexpr size_t BlockCharacters = 64;
    unsigned char block[BlockCharacters * 8];
    while (!text.empty()) {
        const size_t count = std::min(text.size(), BlockCharacters);
        for (size_t i = 0; i < count; ++i) {
            const auto c = static_cast<std::uint64_t>(text[i]);
            for (size_t byte = 0; byte < 8; ++byte) {
                block[8 * i + byte] = static_cast<unsigned char>(c >> (8 * byte));
            }
        }
        XXH3_128bits_update(stateOf(state_), block, count * 8);
        text.remove_prefix(count);
    }
    return *this;
}

DigestValue Digest::value() const {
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
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text(32, '0');
    for (int i = 0; i < 16; ++i) {
        text[static_cast<size_t>(15 - i)] = Hex[(value.high >> (4 * i)) & 15];
        text[static_cast<size_t>(31 - i)] = Hex[(value.low >> (4 * i)) & 15];
    }
    return text;
}

bool digestFromText(std::string_view text, DigestValue& value) {
    if (text.size() != 32) {
        return false;
    }
    const auto half = [](std::string_view digits, std::uint64_t& number) {
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number, 16);
        return error == std::errc() && end == digits.data() + digits.size() &&
               digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
    };
    return half(text.substr(0, 16), value.high) && half(text.substr(16), value.low);
}

}  // namespace kolvane
