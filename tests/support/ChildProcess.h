// Runs one of the built programs as a child process, its output kept in files, so
// that a test can read what it wrote, kill it at a moment of its choosing or limit
// what it may write.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kolvane::test {

struct ChildOptions {
    // "NAME=value" sets NAME in the child's environment, "NAME" alone removes it.
    std::vector<std::string> environment;
    // Empty: the test's own.
    std::filesystem::path workingFolder;
    // RLIMIT_FSIZE; writes beyond it fail with EFBIG (SIGXFSZ is ignored).
    std::optional<rlim_t> fileSizeLimit;
    // Descriptors (1 stdout, 2 stderr) made pipes that nobody reads, as after "| head -1":
    // a write kills the child with SIGPIPE, or fails with EPIPE where it ignores that.
    std::vector<int> closedPipes;
};

class ChildProcess {
public:
    // Starts `program` with `args`; stdout and stderr go to `outputPrefix` followed
    // by ".out" and ".err".
    ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const std::filesystem::path& outputPrefix, const ChildOptions& options = {});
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
             const std::filesystem::path& outputPrefix, const ChildOptions& options = {});

struct ChildResult {
    int exitCode = -1;  // -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` to its end, its output kept in a temporary folder of its own.
ChildResult runChild(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& environment = {},
                     const std::filesystem::path& workingFolder = {});

// The id of a process that has ended and been reaped: no process holds it for a while.
pid_t endedProcessId();

}  // namespace kolvane::test
