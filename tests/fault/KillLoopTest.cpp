// Processes killed with SIGKILL at random moments while they save the settings files
// or write a site. Afterwards every file is whole: its old or its new content, and a
// page always complete. The loops are bounded in count and in time; the random
// seed is printed so that a failing sequence can be looked at again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>
#include <thread>

#include "core/settings/AreaBase.h"
#include "core/settings/ProgramSettings.h"
#include "core/site/SiteFileNames.h"
#include "tests/fault/FaultBoard.h"
#include "tests/fault/SaveLoopVersions.h"
#include "tests/support/ChildProcess.h"

namespace kolvane::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int MaxKills = 40;
constexpr auto MaxLoopTime = std::chrono::seconds(30);

// What a killed save or run may leave besides the files themselves: its hidden
// temporary files, ".<name>.<pid>.<random>".
bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isTemporaryName(std::string_view name, const std::set<std::string>& targets) {
    if (!name.starts_with('.')) {
        return false;
    }
    const size_t random = name.rfind('.');
    const size_t pid = name.rfind('.', random - 1);
    if (pid == 0 || pid == std::string_view::npos) {
        return false;
    }
    return allDigits(name.substr(random + 1)) &&
           allDigits(name.substr(pid + 1, random - pid - 1)) &&
           targets.count(std::string(name.substr(1, pid - 1))) > 0;
}

unsigned randomSeed() {
    return std::random_device{}();
}

TEST(KilledWhileSaving, SettingsFilesAreAlwaysTheOldOrTheNewVersionWhole) {
    TempFolder folder;
    const std::filesystem::path live = folder / "live";
    const std::filesystem::path reference = folder / "reference";
    std::filesystem::create_directories(live);
    std::filesystem::create_directories(reference);

    std::string settingsBytes[2];
    std::string areaBaseBytes[2];
    for (int version : {1, 0}) {
        ProgramSettings settings = settingsVersion(version);
        ASSERT_TRUE(writeProgramSettings(reference / ProgramSettingsFileName, settings).isOk());
        ASSERT_TRUE(areaBaseVersion(version).save(reference / AreaBaseFileName).isOk());
        settingsBytes[version] = readFile(reference / ProgramSettingsFileName);
        areaBaseBytes[version] = readFile(reference / AreaBaseFileName);
    }
    ASSERT_NE(areaBaseBytes[0], areaBaseBytes[1]);
    std::filesystem::copy(reference / ProgramSettingsFileName, live / ProgramSettingsFileName);
    std::filesystem::copy(reference / AreaBaseFileName, live / AreaBaseFileName);

    const unsigned seed = randomSeed();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 40000);
    const std::set<std::string> targets = {ProgramSettingsFileName, AreaBaseFileName};
    int endedAs[2] = {0, 0};
    int kills = 0;
    const auto start = Clock::now();
    for (; kills < MaxKills && Clock::now() - start < MaxLoopTime; ++kills) {
        ChildProcess saver(KOLVANE_SAVE_LOOP_PROGRAM, {live.string()}, folder / "saver");
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        saver.kill();
        saver.wait();
        ASSERT_TRUE(saver.killedBySignal()) << "the save loop ended by itself: " << saver.err();

        const std::string settings = readFile(live / ProgramSettingsFileName);
        const std::string areaBase = readFile(live / AreaBaseFileName);
        ASSERT_TRUE(settings == settingsBytes[0] || settings == settingsBytes[1])
            << "kill " << kills << ": pcfg.dat is neither version (" << settings.size()
            << " bytes)";
        ASSERT_TRUE(areaBase == areaBaseBytes[0] || areaBase == areaBaseBytes[1])
            << "kill " << kills << ": gacfg.dat is neither version (" << areaBase.size()
            << " bytes)";
        ++endedAs[areaBase == areaBaseBytes[1] ? 1 : 0];
        for (const std::string& name : folderNames(live)) {
            EXPECT_TRUE(targets.count(name) || isTemporaryName(name, targets)) << name;
        }
    }
    const size_t leftovers = folderNames(live).size() - targets.size();
    std::printf(
        "%d kills: gacfg.dat left as version 0 %d times, as version 1 %d times; "
        "%zu temporary files left behind\n",
        kills, endedAs[0], endedAs[1], leftovers);
}

TEST(KilledWhileGenerating, EveryPageIsTheOldOrACompleteNewOne) {
    std::vector<BoardArea> areas;
    for (int k = 1; k <= 12; ++k) {
        areas.push_back({"Area " + std::to_string(k), k % 2 ? "E" : "L", extendedList(1500)});
    }
    FaultBoard board(areas);
    const std::string appFolder = board.appFolder().string();

    // The two complete sites the killed runs write, one in red, one in blue.
    std::map<std::string, std::string> complete[2];
    const char* colors[2] = {"red", "blue"};
    Clock::duration runTime{};
    for (int c = 0; c < 2; ++c) {
        const auto runStart = Clock::now();
        ASSERT_EQ(runToEnd(KOLVANE_GEN_PROGRAM, {"--app-folder", appFolder, "--color", colors[c]},
                           board.folder() / "reference"),
                  0);
        runTime = std::max(runTime, Clock::now() - runStart);
        for (const std::string& name : folderNames(board.site())) {
            complete[c][name] = readFile(board.page(name));
            ASSERT_TRUE(complete[c][name].ends_with("</BODY></HTML>\r\n")) << name;
        }
    }
    ASSERT_EQ(complete[0].size(), 13u);
    std::set<std::string> pages;
    for (const auto& [name, text] : complete[0]) {
        pages.insert(name);
        ASSERT_NE(text, complete[1].at(name)) << name;
    }

    const unsigned seed = randomSeed();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Kill moments spread over the whole of a run, and a little after.
    const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(runTime);
    std::uniform_int_distribution<long long> delayMicroseconds(0, longest.count() * 6 / 5);
    int kills = 0;
    int finished = 0;
    const auto start = Clock::now();
    for (; kills < MaxKills && Clock::now() - start < MaxLoopTime; ++kills) {
        ChildProcess run(KOLVANE_GEN_PROGRAM,
                         {"--app-folder", appFolder, "--color", colors[kills % 2]},
                         board.folder() / "killed");
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        run.kill();
        const int exitCode = run.wait();
        if (!run.killedBySignal()) {
            ++finished;
            EXPECT_EQ(exitCode, 0) << run.err();
        }

        size_t pagesThere = 0;
        for (const std::string& name : folderNames(board.site())) {
            pagesThere += pages.count(name);
            if (!pages.count(name)) {
                EXPECT_TRUE(isTemporaryName(name, pages)) << "kill " << kills << ": " << name;
                continue;
            }
            const std::string page = readFile(board.page(name));
            ASSERT_TRUE(page == complete[0][name] || page == complete[1][name])
                << "kill " << kills << ": " << name << " is neither complete page (" << page.size()
                << " bytes)";
        }
        ASSERT_EQ(pagesThere, pages.size()) << "kill " << kills << ": a page went missing";
    }
    std::printf("%d kills, %d runs finished first; %zu temporary files left behind\n", kills,
                finished, folderNames(board.site()).size() - pages.size());

    // A run to its end clears away what the killed ones left.
    ASSERT_EQ(runToEnd(KOLVANE_GEN_PROGRAM, {"--app-folder", appFolder}, board.folder() / "after"),
              0);
    const std::vector<std::string> after = folderNames(board.site());
    EXPECT_EQ(std::set<std::string>(after.begin(), after.end()), pages);
}

// kolvane-gen with `args` in a mount namespace of its own whose /proc is hidden, as in
// a chroot or a container without it: there every file is written under a temporary
// name. The program's own process, so that a kill ends the run.
std::vector<std::string> withoutProc(const std::vector<std::string>& args) {
    std::vector<std::string> line = {"--mount", "sh", "-c",
                                     "mount -t tmpfs none /proc && exec \"$0\" \"$@\"",
                                     KOLVANE_GEN_PROGRAM};
    line.insert(line.end(), args.begin(), args.end());
    return line;
}

constexpr const char* Unshare = "/usr/bin/unshare";

// Runs killed without /proc leave files.json and the search index under temporary
// names (they are open for the whole of a run), and pages, the index page and the
// new files' page and feed; the next run removes all of them.
TEST(KilledWhileGeneratingWithoutProc, TheNextRunRemovesWhatTheyLeftOfEveryFileOfTheSite) {
    std::vector<BoardArea> areas;
    for (int k = 1; k <= 12; ++k) {
        areas.push_back({"Area " + std::to_string(k), "E", extendedList(1500)});
    }
    FaultBoard board(areas);
    // A sanitizer build's own checks read /proc, and cannot run without it.
    if (runToEnd(Unshare, withoutProc({"--version"}), board.folder() / "probe") != 0) {
        GTEST_SKIP() << "kolvane-gen cannot run with /proc hidden here: "
                     << readFile(board.folder() / "probe.err");
    }
    const std::vector<std::string> run =
        withoutProc({"--app-folder", board.appFolder().string(), "--totals", "--new-files", "30",
                     "--feed", "--search"});
    const ChildOptions today{{"KOLVANE_TODAY=1999-12-31"}, {}, {}, {}};
    const auto runStart = Clock::now();
    ASSERT_EQ(runToEnd(Unshare, run, board.folder() / "reference", today), 0);
    const auto runTime =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - runStart);
    const std::vector<std::string> site = folderNames(board.site());
    const std::set<std::string> files(site.begin(), site.end());
    for (const char* name : SiteFileNames) {
        ASSERT_TRUE(files.count(name)) << name;
    }

    const unsigned seed = randomSeed();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long long> delayMicroseconds(0, runTime.count());
    // Each run removes what the ones before it left, so the files are counted as the
    // kills leave them.
    std::set<std::string> left;
    int kills = 0;
    const auto start = Clock::now();
    for (; kills < MaxKills / 2 && Clock::now() - start < MaxLoopTime; ++kills) {
        ChildProcess killed(Unshare, run, board.folder() / "killed", today);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        killed.kill();
        killed.wait();
        for (const std::string& name : folderNames(board.site())) {
            if (!files.count(name)) {
                EXPECT_TRUE(isTemporaryName(name, files)) << name;
                left.insert(name);
            }
        }
    }
    std::printf("%d kills without /proc: %zu temporary files left behind on the way\n", kills,
                left.size());
    ASSERT_GT(left.size(), 0u) << "no killed run left a temporary file: nothing was tried";

    ASSERT_EQ(runToEnd(Unshare, run, board.folder() / "after", today), 0);
    const std::vector<std::string> after = folderNames(board.site());
    EXPECT_EQ(std::set<std::string>(after.begin(), after.end()), files);
}

}  // namespace
}  // namespace kolvane::test
