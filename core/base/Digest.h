// A digest of everything one output of a run is made from, so that a later run can
// tell that its inputs are the same without building it (XXH3 of the system's xxHash
// library, Debian: libxxhash-dev). Each value is added with its length, so that two
// different sequences of values never run together into the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kolvane {

struct DigestValue {
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    bool operator==(const DigestValue&) const = default;
};

class Digest {
public:
    Digest();
    Digest(const Digest&) = delete;
    Digest& operator=(const Digest&) = delete;
    ~Digest();

    Digest& add(std::string_view bytes);
    Digest& add(std::u32string_view text);
    Digest& add(const char* text) { return add(std::string_view(text)); }
    Digest& add(const std::string& text) { return add(std::string_view(text)); }
    Digest& addPath(const std::filesystem::path& path) {
        return add(std::string_view(path.native()));
    }
    Digest& add(std::uint64_t number);
    Digest& add(const DigestValue& value) { return add(value.low).add(value.high); }
    // Bytes that are one value with those added before and after, such as a file read in
    // blocks: add(length) first.
    Digest& addRaw(std::string_view bytes);

    DigestValue value() const;

private:
    // Small values wait here and go to the state together: the state's own update
    // costs far more than the copy of a few bytes.
    static constexpr std::size_t PendingBytes = 256;
    void take(const void* bytes, std::size_t size);
    void flush() const;

    void* state_;
    mutable unsigned char pending_[PendingBytes];
    mutable std::size_t pendingSize_ = 0;
};

// The digest of a file's bytes, added in order as they are read: the one
// digestOfFile() gives of the same bytes.
class FileBytesDigest {
public:
    void add(std::string_view bytes) {
        digest_.addRaw(bytes);
        length_ += bytes.size();
    }
    // Once, after the last bytes.
    DigestValue value() { return digest_.add(length_).value(); }

private:
    Digest digest_;
    std::uint64_t length_ = 0;
};

// The digest of the bytes of the regular file `file`; false when it cannot be read to
// its end.
bool digestOfFile(const std::filesystem::path& file, DigestValue& value);

// "0123...": 32 hexadecimal digits, and back.
std::string digestText(const DigestValue& value);
void appendDigestText(std::string& text, const DigestValue& value);
bool digestFromText(std::string_view text, DigestValue& value);

}  // namespace kolvane
