#include "core/lists/AreaFiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <memory>
#include <system_error>

#include "core/text/TextCodec.h"

namespace kolvane {
namespace {

// MM-DD-YY of the last change, local time.
std::string dateOf(const struct stat& status) {
    std::tm local{};
    if (localtime_r(&status.st_mtime, &local) == nullptr) {
        return {};
    }
    char text[16];
    std::strftime(text, sizeof text, "%m-%d-%y", &local);
    return text;
}

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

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
    // The folder is read by its descriptor, so that neither its listing nor a file's
    // details cost a path of their own.
    const std::unique_ptr<DIR, DirectoryCloser> directory(::opendir(folder.c_str()));
    if (!directory) {
        return Status::failure(folder.string(), std::generic_category().message(errno));
    }
    const int descriptor = ::dirfd(directory.get());
    std::u32string folded;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(directory.get());
        if (entry == nullptr) {
            if (errno != 0) {
                const int error = errno;
                files = AreaFiles();
                return Status::failure(folder.string(), std::generic_category().message(error));
            }
            break;
        }
        const std::string_view diskName(entry->d_name);
        if (diskName == "." || diskName == "..") {
            continue;
        }
        AreaFile file;
        file.diskName = diskName;
        decodeUtf8(file.diskName, file.name);
        // The type comes with the listing but for a link, which counts as what it
        // points to.
        struct stat status {};
        const bool known = entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK;
        const bool stated =
            (withDetails || !known) && ::fstatat(descriptor, entry->d_name, &status, 0) == 0;
        file.folder = known ? entry->d_type == DT_DIR : stated && S_ISDIR(status.st_mode);
        if (withDetails && stated) {
            // A file gone meanwhile keeps no size and no date.
            file.size = S_ISREG(status.st_mode) ? static_cast<std::uintmax_t>(status.st_size) : 0;
            file.date = dateOf(status);
        }
        folded = file.name;
        foldCase(folded);
        files.byFoldedName_[folded].push_back(std::move(file));
        ++files.count_;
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

// As the folder joined with the name, made as one string: a path joined to a path
// copies and takes apart both, which for every archive of an area costs more than
// taking its kept description.
std::filesystem::path AreaFiles::pathOf(const AreaFile& file) const {
    std::string path = folder_.native();
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += file.diskName;
    return path;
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
    // Widened in place: assign() from another character type makes a string of its own.
    folded.resize(asciiName.size());
    std::copy(asciiName.begin(), asciiName.end(), folded.begin());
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
