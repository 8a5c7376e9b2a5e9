/*
 * Runs a program to its end with its two output streams sent to files in a temporary folder, then
 * returns their text and the exit code. With files instead of pipes, the parent can wait first and
 * read afterwards without a full pipe blocking the child.
 */
#include "tests/cli/ChildProcess.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace kolvane::test {

ChildResult runChild(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& environment,
                     const std::filesystem::path& workingFolder) {
    TempFolder streams;
    const std::string outFile = (streams / "out").string();
    const std::string errFile = (streams / "err").string();
    std::vector<std::string> words = {program.string()};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers lead into the strings of words, which must stay unchanged until execv.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("cannot fork");
    }
    if (child == 0) {
        int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) {
            ::_exit(127);
        }
        // "A=1" sets A to 1, "A=" sets it empty, and a bare "A" removes it from the inherited
        // environment.
        for (const std::string& setting : environment) {
            size_t equals = setting.find('=');
            if (equals == std::string::npos) {
                ::unsetenv(setting.c_str());
            } else {
                ::setenv(setting.substr(0, equals).c_str(), setting.c_str() + equals + 1, 1);
            }
        }
        // A relative program path is resolved after this change of folder.
        if (!workingFolder.empty() && ::chdir(workingFolder.c_str()) != 0) {
            ::_exit(127);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    // A signal can interrupt the wait, so EINTR means wait again.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error("cannot wait for the child");
        }
    }
    ChildResult result;
    // A child ended by a signal gives -1; failed set-up or execv gives 127.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(outFile);
    result.err = readFile(errFile);
    return result;
}

}  // namespace kolvane::test
