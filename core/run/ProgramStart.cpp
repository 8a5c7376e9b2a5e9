#include "core/run/ProgramStart.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace kolvane {
namespace {

// Spawning with SIGPIPE at its default.
struct SpawnAttributes {
    posix_spawnattr_t attributes;

    SpawnAttributes() {
        ::posix_spawnattr_init(&attributes);
        sigset_t defaults;
        ::sigemptyset(&defaults);
        ::sigaddset(&defaults, SIGPIPE);
        ::posix_spawnattr_setsigdefault(&attributes, &defaults);
        ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
};

}  // namespace

Status startDetached(const std::string& program, const std::string& argument) {
    if (program.empty()) {
        return Status::failure(program, "no program named");
    }
    // The child starts the program and exits at once, so the program is not our
    // child and leaves no zombie; the pipe carries the start's result back.
    // Prepared before the fork: the child of a threaded program must not allocate.
    std::string programCopy = program;
    std::string argumentCopy = argument;
    char* argv[] = {programCopy.data(), argumentCopy.data(), nullptr};
    // kolvane-gen ignores SIGPIPE, and an ignored signal stays ignored across exec:
    // the program gets the default back.
    SpawnAttributes spawn;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        return Status::fromErrno(program, errno);
    }
    pid_t child = ::fork();
    if (child < 0) {
        int error = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return Status::fromErrno(program, error);
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        ::setsid();
        pid_t grandchild = 0;
        int error = ::posix_spawnp(&grandchild, programCopy.c_str(), nullptr, &spawn.attributes,
                                   argv, environ);
        if (::write(pipeFds[1], &error, sizeof error) < 0) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    int error = 0;
    ssize_t got;
    do {
        got = ::read(pipeFds[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(pipeFds[0]);
    int childStatus = 0;
    while (::waitpid(child, &childStatus, 0) < 0 && errno == EINTR) {
    }
    if (got != static_cast<ssize_t>(sizeof error)) {
        return Status::failure(program, "could not start the program");
    }
    if (error != 0) {
        return Status::fromErrno(program, error);
    }
    return Status::ok();
}

}  // namespace kolvane
