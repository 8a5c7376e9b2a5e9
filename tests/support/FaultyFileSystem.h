// File systems for tests that fail on purpose: one that writes through the real one
// until a full disk after some bytes, a failed commit, or a file that cannot be
// created; and a disk too full to create any file.
#pragma once

#include <cerrno>
#include <memory>
#include <string>

#include "core/base/FileSystem.h"

namespace kolvane::test {

class FaultyFileSystem final : public FileSystem {
public:
    enum class Fault { CreateFails, AppendFails, CommitFails };

    // With AppendFails, `bytesBeforeFault` bytes are written before the disk is full.
    // `onlyFileName`, when not empty, limits the fault to targets of that name.
    explicit FaultyFileSystem(Fault fault, size_t bytesBeforeFault = 0,
                              std::string onlyFileName = {})
        : fault_(fault),
          bytesBeforeFault_(bytesBeforeFault),
          onlyFileName_(std::move(onlyFileName)) {}

    Status createReplacing(const std::filesystem::path& target, Durability durability,
                           std::unique_ptr<WritableFile>& file) override {
        if (!onlyFileName_.empty() && target.filename() != onlyFileName_) {
            return FileSystem::system().createReplacing(target, durability, file);
        }
        if (fault_ == Fault::CreateFails) {
            return Status::fromErrno(target.string(), EACCES);
        }
        std::unique_ptr<WritableFile> real;
        Status status = FileSystem::system().createReplacing(target, durability, real);
        if (!status.isOk()) {
            return status;
        }
        file = std::make_unique<File>(std::move(real), *this, target.string());
        return Status::ok();
    }
    void finish() override { FileSystem::system().finish(); }
    void removeLeftovers(const std::filesystem::path& folder,
                         const std::set<std::string>& names) override {
        FileSystem::system().removeLeftovers(folder, names);
    }

private:
    class File final : public WritableFile {
    public:
        File(std::unique_ptr<WritableFile> real, FaultyFileSystem& owner, std::string target)
            : real_(std::move(real)), owner_(owner), target_(std::move(target)) {}

        Status append(std::string_view bytes) override {
            if (owner_.fault_ == Fault::AppendFails) {
                size_t room =
                    owner_.bytesBeforeFault_ - std::min(owner_.bytesBeforeFault_, written_);
                if (bytes.size() > room) {
                    // What fits is written, as on a real disk that fills up.
                    static_cast<void>(real_->append(bytes.substr(0, room)));
                    written_ += room;
                    return Status::fromErrno(target_, ENOSPC);
                }
            }
            written_ += bytes.size();
            return real_->append(bytes);
        }

        Status commit() override {
            if (owner_.fault_ == Fault::CommitFails) {
                real_.reset();  // the temporary file goes, as after a failed rename
                return Status::fromErrno(target_, EIO);
            }
            return real_->commit();
        }

    private:
        std::unique_ptr<WritableFile> real_;
        FaultyFileSystem& owner_;
        std::string target_;
        size_t written_ = 0;
    };

    Fault fault_;
    size_t bytesBeforeFault_;
    std::string onlyFileName_;
};

// Fails every save as a full disk does; the file on disk stays as it was.
class FullDisk final : public FileSystem {
public:
    Status createReplacing(const std::filesystem::path& target, Durability,
                           std::unique_ptr<WritableFile>& file) override {
        file.reset();
        return Status::fromErrno(target.string(), ENOSPC);
    }
};

}  // namespace kolvane::test
