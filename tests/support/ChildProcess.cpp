/*
 * Forks and replaces the child with a given program, its stdout and stderr redirected to two files
 * that can be read back by name. The constructor prepares everything that allocates memory, then
 * forks; the child applies its options and execs, while the parent only keeps the process id. That
 * id is the shared state: positive while a child is still to be reaped, -1 afterwards, and kill,
 * wait and the destructor all go by it. Setup that fails in the child is not thrown in the parent
 * but shows up in wait as exit code 126, or 127 when exec fails.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace kolvane::test {

namespace {

// The test's environment with `changes` made.
std::vector<std::string> childEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        entries.emplace_back(*entry);
    }
    for (const std::string& change : changes) {
        // Without a '=' find gives npos and the name is the whole change, so the size test below
        // tells removal from setting: "A" only removes A, "A=" sets it to an empty value.
        const std::string name = change.substr(0, change.find('='));
        // The '=' is part of the comparison, so a change to PATH leaves an entry such as PATHS=x
        // alone.
        std::erase_if(entries, [&name](const std::string& entry) {
            return entry.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (change.size() > name.size()) {
            entries.push_back(change);
        }
    }
    return entries;
}

// The pointers lead into `words`, which must outlive them and stay unmodified; the closing null
// ends the array for execve.
std::vector<char*> pointersTo(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    for (std::string& word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::filesystem::path& program,
                           const std::vector<std::string>& args,
                           const std::filesystem::path& outputPrefix, const ChildOptions& options)
    : outputPrefix_(outputPrefix) {
    // Built before the fork because allocating in the child is not async-signal-safe: another
    // thread could have held the heap's lock at the fork.
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv = pointersTo(words);
    std::vector<std::string> environment = childEnvironment(options.environment);
    std::vector<char*> envp = pointersTo(environment);
    const std::string outFile = outputPrefix.string() + ".out";
    const std::string errFile = outputPrefix.string() + ".err";

    pid_ = ::fork();
    if (pid_ < 0) {
        throw std::runtime_error(std::string("cannot fork: ") + std::strerror(errno));
    }
    if (pid_ == 0) {
        // Only async-signal-safe calls from here to exec.
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) {
            ::_exit(126);
        }
        if (!options.workingFolder.empty() && ::chdir(options.workingFolder.c_str()) != 0) {
            ::_exit(126);
        }
        // Has to follow the redirection above, which would otherwise put the file back in place of
        // the pipe.
        for (const int closed : options.closedPipes) {
            int ends[2];
            if (::pipe(ends) != 0 || ::close(ends[0]) != 0 || ::dup2(ends[1], closed) < 0 ||
                ::close(ends[1]) != 0) {
                ::_exit(126);
            }
            // The test's own disposition must not hide what the child does.
            ::signal(SIGPIPE, SIG_DFL);
        }
        if (options.fileSizeLimit) {
            ::signal(SIGXFSZ, SIG_IGN);  // an ignored signal stays ignored across exec
            const struct rlimit limit = {*options.fileSizeLimit, *options.fileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                ::_exit(126);
            }
        }
        ::execve(argv[0], argv.data(), envp.data());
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
    // A repeated call returns the stored result, as the child can be reaped only once.
    if (pid_ <= 0) {
        return exitCode_;
    }
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error(std::string("cannot wait for the child: ") +
                                     std::strerror(errno));
        }
    }
    // Once reaped, the id may go to an unrelated process, which a later kill must not hit.
    pid_ = -1;
    signaled_ = WIFSIGNALED(status);
    // A child that calls exit(3) gives 3; one ended by SIGKILL gives -1 with signaled_ set.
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
             const std::filesystem::path& outputPrefix, const ChildOptions& options) {
    ChildProcess child(program, args, outputPrefix, options);
    return child.wait();
}

ChildResult runChild(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& environment,
                     const std::filesystem::path& workingFolder) {
    TempFolder streams;
    ChildProcess child(program, args, streams / "child", {environment, workingFolder, {}, {}});
    ChildResult result;
    // Waiting comes first, so that both files are complete when they are read.
    result.exitCode = child.wait();
    result.out = child.out();
    result.err = child.err();
    return result;
}

pid_t endedProcessId() {
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error(std::string("cannot fork: ") + std::strerror(errno));
    }
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

}  // namespace kolvane::test
