// Archives the tests make with the archive library's writer, member by member, so that
// even a huge member or a great many of them are written as they go.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

struct archive;

namespace kolvane::test {

enum class ArchiveKind { Zip, StoredZip, EncryptedZip, TarGz, SevenZip };

class TestArchive {
public:
    TestArchive(const std::filesystem::path& file, ArchiveKind kind);
    TestArchive(const TestArchive&) = delete;
    TestArchive& operator=(const TestArchive&) = delete;
    ~TestArchive();

    // False where the library cannot write the kind (an encrypted ZIP without its
    // cipher); nothing is then written.
    bool usable() const { return writing_ != nullptr; }
    void add(std::string_view name, std::string_view bytes);
    // A member of `size` copies of `byte`, written in pieces.
    void addRepeated(std::string_view name, char byte, size_t size);
    // Writes the archive's end; the destructor does so too.
    void close();

private:
    archive* writing_ = nullptr;
};

}  // namespace kolvane::test
