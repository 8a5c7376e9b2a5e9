#include "core/lists/AreaFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <system_error>

#include "core/text/TextCodec.h"

namespace kolvane {
namespace {

std::string dateOf(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        return {};
    }
    std::tm local{};
    if (localtime_r(&status.st_mtime, &local) == nullptr) {
        return {};
    }
    char text[16];
    std::strftime(text, sizeof text, "%m-%d-%y", &local);
    return text;
}

}  // namespace

void foldCase(std::u32string& text) {
    toLowerCase(text);
    for (char32_t& c : text) {
        if ((c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) {
            c += 0x20;
        } else if (c >= 0x400 && c <= 0x40F) {
            c += 0x50;
        } else if (c == 0x178) {
            c = 0xFF;
        }
    }
}

std::string unreadableFolderText(const Status& failure) {
    return "the files folder " + failure.what() + " cannot be read: " + failure.reason();
}

Status AreaFiles::read(const std::filesystem::path& folder, bool withDetails, AreaFiles& files) {
    files = AreaFiles();
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::directory_entry& entry = *entries;
        AreaFile file;
        file.diskName = entry.path().filename().native();
        decodeUtf8(file.diskName, file.name);
        std::error_code notKnown;  // the type comes with the folder's listing
        file.folder = entry.is_directory(notKnown);
        if (withDetails) {
            std::error_code ignored;  // a file gone meanwhile keeps no size
            const std::uintmax_t size = entry.file_size(ignored);
            file.size = ignored ? 0 : size;
            file.date = dateOf(entry.path());
        }
        std::u32string folded = file.name;
        foldCase(folded);
        files.byFoldedName_[std::move(folded)].push_back(std::move(file));
        ++files.count_;
    }
    if (error) {
        files = AreaFiles();
        return Status::failure(folder.string(), error.message());
    }
    files.folder_ = folder;
    // Which of several spellings a name without its own spelling finds must not hang
    // on the order of the directory.
    for (auto& [folded, spellings] : files.byFoldedName_) {
        if (spellings.size() > 1) {
            std::sort(spellings.begin(), spellings.end(),
                      [](const AreaFile& a, const AreaFile& b) { return a.name < b.name; });
        }
    }
    return Status::ok();
}

namespace {

// One per thread, so that lookups cost no allocation and threads may look up at once.
std::u32string& foldedName() {
    thread_local std::u32string folded;
    return folded;
}

}  // namespace

const AreaFile* AreaFiles::find(std::u32string_view name) const {
    std::u32string& folded = foldedName();
    folded.assign(name);
    return findFolding(name, folded);
}

const AreaFile* AreaFiles::find(std::string_view asciiName) const {
    std::u32string& folded = foldedName();
    folded.assign(asciiName.begin(), asciiName.end());
    return findFolding(asciiName, folded);
}

template <typename Char>
const AreaFile* AreaFiles::findFolding(std::basic_string_view<Char> name,
                                       std::u32string& folded) const {
    foldCase(folded);
    const auto found = byFoldedName_.find(folded);
    if (found == byFoldedName_.end()) {
        return nullptr;
    }
    for (const AreaFile& file : found->second) {
        if (std::equal(file.name.begin(), file.name.end(), name.begin(), name.end(),
                       [](char32_t a, Char b) { return a == static_cast<char32_t>(b); })) {
            return &file;
        }
    }
    return &found->second.front();
}

}  // namespace kolvane
