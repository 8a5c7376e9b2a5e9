/*
 * Forks and executes a program with its output sent to two files, then reaps it once and keeps how
 * it ended. The process id doubles as the state: above zero there is a child to kill and wait for,
 * and after wait() it is -1. out() and err() read the files afresh, so call them after wait() for
 * the whole output.
 */
#include "tests/fault/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "tests/fault/FaultBoard.h"

namespace kolvane::test {

ChildProcess::ChildProcess(const std::filesystem::path& program,
                           const std::vector<std::string>& args,
                           const std::filesystem::path& outputPrefix, ChildLimits limits)
    : outputPrefix_(outputPrefix) {
    // Built before the fork, since allocating is not allowed in the child. argv points into these
    // strings, so words must not change once argv is filled.
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const std::string outFile = outputPrefix.string() + ".out";
    const std::string errFile = outputPrefix.string() + ".err";

    pid_ = ::fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        // Only async-signal-safe calls from here to exec.
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Exit code 126 tells of a failed setup, 127 further down of a program that could not be
        // executed.
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) {
            ::_exit(126);
        }
        if (limits.fileSizeLimit) {
            ::signal(SIGXFSZ, SIG_IGN);  // an ignored signal stays ignored across exec
            const struct rlimit limit = {*limits.fileSizeLimit, *limits.fileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                ::_exit(126);
            }
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        kill();
        wait();
    }
}

void ChildProcess::kill() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
    }
}

int ChildProcess::wait() {
    if (pid_ <= 0) {
        return exitCode_;
    }
    int status = 0;
    // A signal may interrupt the wait; only then is it tried again.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // The system may reuse a reaped id, so from here kill() and the destructor do nothing and
    // another wait() returns the stored code.
    pid_ = -1;
    signaled_ = WIFSIGNALED(status);
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exitCode_;
}

std::string ChildProcess::out() const {
    return readFile(outputPrefix_.string() + ".out");
}

std::string ChildProcess::err() const {
    return readFile(outputPrefix_.string() + ".err");
}

int runToEnd(const std::filesystem::path& program, const std::vector<std::string>& args,
             const std::filesystem::path& outputPrefix, ChildLimits limits) {
    ChildProcess child(program, args, outputPrefix, limits);
    return child.wait();
}

}  // namespace kolvane::test
