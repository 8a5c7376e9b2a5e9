// Runs one of the built programs as a child process, its output kept in files, so
// that a test can kill it at a moment of its choosing or limit what it may write.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kolvane::test {

struct ChildLimits {
    // RLIMIT_FSIZE; writes beyond it fail with EFBIG (SIGXFSZ is ignored).
    std::optional<rlim_t> fileSizeLimit;
};

class ChildProcess {
public:
    // Starts `program` with `args`; stdout and stderr go to `outputPrefix` followed
    // by ".out" and ".err".
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const std::filesystem::path& outputPrefix, ChildLimits limits = {});
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Kills and reaps a child that is still running.
    ~ChildProcess();

    void kill();
    // The exit code, or -1 when the child ended by a signal.
    int wait();
    bool killedBySignal() const { return signaled_; }

    std::string out() const;
    std::string err() const;

private:
    pid_t pid_ = -1;
    bool signaled_ = false;
    int exitCode_ = -1;
    std::filesystem::path outputPrefix_;
};

// Runs `program` to its end and returns its exit code.
int runToEnd(const std::filesystem::path& program, const std::vector<std::string>& args,
             const std::filesystem::path& outputPrefix, ChildLimits limits = {});

}  // namespace kolvane::test
