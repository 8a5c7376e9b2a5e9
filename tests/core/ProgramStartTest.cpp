// Starting the browser: what the started program inherits from the run.
#include "core/run/ProgramStart.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "tests/support/TempFolder.h"

namespace kolvane {
namespace {

// kolvane-gen ignores SIGPIPE; the browser it starts must not, or a pipe of its own
// that breaks would leave it writing on.
TEST(ProgramStart, TheProgramGetsTheDefaultBrokenPipeSignal) {
    test::TempFolder folder;
    folder.write("show.sh",
                 "#!/bin/sh\ngrep SigIgn /proc/$$/status > \"$1.part\" && "
                 "mv \"$1.part\" \"$1\"\n");
    std::filesystem::permissions(folder / "show.sh", std::filesystem::perms::owner_all);
    const std::filesystem::path seen = folder / "seen";

    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before = {};
    ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &before), 0);
    const Status started = startDetached((folder / "show.sh").string(), seen.string());
    ::sigaction(SIGPIPE, &before, nullptr);
    ASSERT_TRUE(started.isOk()) << started.message();

    for (int i = 0; i < 1000 && !folder.exists("seen"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(folder.exists("seen"));
    const std::string line = folder.read("seen");
    ASSERT_TRUE(line.starts_with("SigIgn:")) << line;
    const unsigned long long ignored = std::stoull(line.substr(7), nullptr, 16);
    EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << line;
}

}  // namespace
}  // namespace kolvane
