// Benchmark of kolvane-gen: the time of a run on a large board, with 1, 2, 4 and all
// threads, against `cp -r` of the site it wrote, and its peak memory for the board and
// for a small and a huge area. Reports figures only; the targets are for the reader
// to judge.
//
//   kolvane_bench [WORK_FOLDER]   (default: a new folder under the system's temp folder)
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/TestArchive.h"

namespace fs = std::filesystem;

namespace {

constexpr int AreaCount = 100;
constexpr int EntriesPerArea = 2000;
constexpr int SmallArea = 2000;
constexpr int HugeArea = 200000;
constexpr int Repeats = 5;

struct ChildRun {
    double seconds = 0;
    long maxRssKiB = 0;
    int exitCode = -1;
};

// Runs `args` with its output sent to /dev/null; measures wall time and the child's
// peak resident memory.
ChildRun runChild(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::vector<std::string> words = args;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    std::cout.flush();
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = ::fork();
    if (child == 0) {
        if (!std::freopen("/dev/null", "w", stdout) || !std::freopen("/dev/null", "w", stderr)) {
            ::_exit(127);
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    ChildRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.maxRssKiB = usage.ru_maxrss;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void writeCrlf(std::ofstream& out, const std::string& line) {
    out << line << "\r\n";
}

std::string padRight(std::string text, size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

std::string padLeft(const std::string& text, size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// An Extended list: name, size, date, description; every other entry carries a
// continuation line.
void writeExtendedList(const fs::path& file, int entries, int seed) {
    std::ofstream out(file, std::ios::binary);
    static const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    unsigned state = static_cast<unsigned>(seed) * 2654435761u + 1;
    for (int i = 0; i < entries; ++i) {
        state = state * 1103515245u + 12345u;
        const std::string name = "F" + std::to_string(seed % 1000) + "_" + std::to_string(i);
        const std::string size = std::to_string(1000 + state % 5000000);
        char date[16];
        std::snprintf(date, sizeof date, "%02u-%s-%02u", 1 + state % 28, Months[state % 12],
                      90 + state % 10);
        writeCrlf(out, padRight(name + ".ZIP", 13) + " " + padLeft(size, 7) + " " + date +
                           "  Program number " + std::to_string(i) +
                           " of the area, a useful utility for DOS & Windows");
        if (i % 2 == 0) {
            writeCrlf(out, std::string(31, ' ') + "| Second line: needs 4 MB <RAM>, 386 or better");
        }
    }
}

void writeSettings(const fs::path& appFolder) {
    std::ofstream out(appFolder / "pcfg.dat", std::ios::binary);
    for (const char* line :
         {"Bench Board", "bbs.example.org", "sysop@example.org", "site\\", "/bin/true"}) {
        writeCrlf(out, line);
    }
    fs::create_directories(appFolder / "site");
}

void writeAreaBase(const fs::path& appFolder, int areas) {
    std::ofstream out(appFolder / "gacfg.dat", std::ios::binary);
    for (int a = 1; a <= areas; ++a) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", a);
        writeCrlf(out, std::string("Area ") + number);
        writeCrlf(out, std::string("lists\\area") + number + ".bbs");
        writeCrlf(out, "E");
        writeCrlf(out, std::string("/files/area") + number + "/");
        writeCrlf(out, std::string(number) + ".html");
    }
}

fs::path makeBoard(const fs::path& appFolder, int areas, int entriesPerArea) {
    fs::create_directories(appFolder / "lists");
    writeSettings(appFolder);
    writeAreaBase(appFolder, areas);
    for (int a = 1; a <= areas; ++a) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", a);
        writeExtendedList(appFolder / "lists" / (std::string("area") + number + ".bbs"),
                          entriesPerArea, a);
    }
    return appFolder;
}

// Without lists.ini the lists are read by their columns; with it, leniently.
void setReading(const fs::path& appFolder, bool lenient) {
    const fs::path readings = appFolder / "lists.ini";
    fs::remove(readings);
    if (lenient) {
        std::ofstream out(readings, std::ios::binary);
        writeCrlf(out, "[*]");
        writeCrlf(out, "read = lenient");
    }
}

uintmax_t folderBytes(const fs::path& folder) {
    uintmax_t total = 0;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        if (item.is_regular_file()) {
            total += item.file_size();
        }
    }
    return total;
}

// Every file of `folder` gone, the folder left.
void emptyFolder(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        fs::remove(entry.path());
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Every extra of the site, on a run date that makes about one entry in a hundred new.
const std::vector<std::string> AllExtras = {"--totals", "--new-files", "30", "--feed", "--search"};
constexpr const char* RunDate = "1999-12-31";

ChildRun generate(const fs::path& program, const fs::path& appFolder,
                  const std::vector<std::string>& extras = {}) {
    std::vector<std::string> args = {program.string(), "--app-folder", appFolder.string()};
    args.insert(args.end(), extras.begin(), extras.end());
    ChildRun run = runChild(args);
    if (run.exitCode != 0) {
        std::cerr << "kolvane_bench: kolvane-gen failed on " << appFolder.string() << " (exit "
                  << run.exitCode << ")\n";
        std::exit(1);
    }
    return run;
}

// descriptions = archive on one area of 2,000 entries that give no description, each
// file a ZIP with a FILE_ID.DIZ of five lines beside 32 KiB of stored data: the cost of
// reading the archives against a full run of a 2,000-entry area as the lists describe it;
// then with the descriptions the record kept, over unchanged archives and with a few new
// uploads, against the same run that reads no archive.
void timeArchiveDescriptions(const fs::path& program, const fs::path& work) {
    const fs::path described = makeBoard(work / "archives-listed", 1, EntriesPerArea);
    const fs::path board = makeBoard(work / "archives", 1, 0);
    const fs::path files = board / "files";
    const fs::path list = board / "lists" / "area001.bbs";
    constexpr int NewUploads = 20;
    fs::create_directories(files);
    std::string data(32 * 1024, '\0');
    unsigned state = 7;
    for (char& c : data) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    // The list's line of archive `i`, made in the files folder.
    const auto upload = [&](int i) {
        const std::string name = "F1_" + std::to_string(i) + ".ZIP";
        kolvane::test::TestArchive archive(files / name, kolvane::test::ArchiveKind::StoredZip);
        archive.add("PROGRAM.EXE", data);
        archive.add("FILE_ID.DIZ", "Program " + std::to_string(i) +
                                       " of the area\r\n\xC9\xCD\xCD\xCD\xBB\r\n"
                                       "\xBA DOS \xBA\r\n\xC8\xCD\xCD\xCD\xBC\r\n"
                                       "Needs 4 MB\r\n");
        return padRight(name, 13) + " " + padLeft("33000", 7) + " 01-Jan-99";
    };
    {
        std::ofstream out(list, std::ios::binary);
        for (int i = 0; i < EntriesPerArea; ++i) {
            writeCrlf(out, upload(i));
        }
    }
    const auto setDescriptions = [&](const char* value) {
        std::ofstream out(board / "lists.ini", std::ios::binary);
        writeCrlf(out, "[*]");
        writeCrlf(out, "files = files");
        writeCrlf(out, std::string("descriptions = ") + value);
    };
    const auto emptySite = [&] { emptyFolder(board / "site"); };
    // The median of runs with `args`, each after `before`; the first run warms the cache.
    const auto timed = [&](
                           const fs::path& appFolder, const std::vector<std::string>& args,
                           const std::function<void()>& before = [] {}) {
        before();
        generate(program, appFolder, args);
        std::vector<double> runs;
        for (int i = 0; i < Repeats; ++i) {
            before();
            runs.push_back(generate(program, appFolder, args).seconds);
        }
        return median(runs);
    };
    const std::vector<std::string> full = {"--full"};
    const double listed = timed(described, full);
    setDescriptions("list");
    const double bare = timed(board, full);
    const double bareEmpty = timed(board, {}, emptySite);
    setDescriptions("archive");
    const double archives = timed(board, full);
    // The record keeps a description only of a file settled before it was read.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    generate(program, board);
    const double kept = timed(board, {}, emptySite);
    // Each run has uploads the record has not seen: the ones before are taken away, and
    // a run forgets them, before new ones come.
    const std::uintmax_t listedBytes = fs::file_size(list);
    const auto addUploads = [&] {
        std::ofstream out(list, std::ios::binary | std::ios::app);
        for (int i = EntriesPerArea; i < EntriesPerArea + NewUploads; ++i) {
            writeCrlf(out, upload(i));
        }
    };
    const auto newUploads = [&] {
        for (int i = EntriesPerArea; i < EntriesPerArea + NewUploads; ++i) {
            fs::remove(files / ("F1_" + std::to_string(i) + ".ZIP"));
        }
        fs::resize_file(list, listedBytes);
        generate(program, board);
        addUploads();
    };
    addUploads();
    const double fresh = timed(board, {}, newUploads);
    std::printf(
        "one area of %d entries: as its list describes them %.3f s; %d ZIPs without "
        "descriptions %.3f s, with descriptions = archive %.3f s: the archives cost %.3f s, "
        "%.2f of the full run (target <= 1)\n"
        "into an empty web root, with the record: descriptions = list %.3f s; kept "
        "descriptions %.3f s (%.3f s more); %d new uploads %.3f s (%.3f s more)\n",
        EntriesPerArea, listed, EntriesPerArea, bare, archives, archives - bare,
        (archives - bare) / listed, bareEmpty, kept, kept - bareEmpty, NewUploads, fresh,
        fresh - bareEmpty);
}

struct Timed {
    double seconds = 0;
    long maxRssKiB = 0;
};

// The median time of `runs`, and the highest peak memory among them.
Timed medianOf(const std::vector<ChildRun>& runs) {
    std::vector<double> seconds;
    Timed timed;
    for (const ChildRun& run : runs) {
        seconds.push_back(run.seconds);
        timed.maxRssKiB = std::max(timed.maxRssKiB, run.maxRssKiB);
    }
    timed.seconds = median(seconds);
    return timed;
}

// The runs of a night: nothing changed, one list of the hundred changed by an entry
// added at its end, and a full run into an empty web root, on one thread and on all.
// With `extras`, every run is a night later than the one before, as a nightly run's
// date moves on, so that the new files and the feed change with it.
void timeIncremental(const fs::path& program, const fs::path& board, double copyTime,
                     unsigned cores, const std::function<void()>& emptySite,
                     const std::vector<std::string>& extras = {}) {
    const fs::path changed = board / "lists" / "area050.bbs";
    int night = 0;
    const auto nextNight = [&] {
        if (extras.empty()) {
            return;
        }
        const std::chrono::year_month_day day{
            std::chrono::sys_days(std::chrono::year(2000) / std::chrono::January / 1) +
            std::chrono::days(night++)};
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                      static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
        ::setenv("KOLVANE_TODAY", text, 1);
    };
    if (!extras.empty()) {
        std::printf("with every extra, each run a night after the one before:");
        for (const std::string& arg : extras) {
            std::printf(" %s", arg.c_str());
        }
        std::printf("\n");
    }
    std::printf(
        "threads   nothing changed            one list changed           --full, empty web "
        "root       empty web root (of the copy; goals 0.03, 0.05, 1.0)\n");
    std::vector<unsigned> threadCounts = {1};
    if (cores > 1) {
        threadCounts.push_back(cores);
    }
    for (const unsigned threads : threadCounts) {
        std::vector<std::string> jobs = {"--jobs", std::to_string(threads)};
        jobs.insert(jobs.end(), extras.begin(), extras.end());
        std::vector<std::string> full = jobs;
        full.push_back("--full");
        // A night's lists are older than the last run's reading of them, which then
        // keeps their digests (a list read within seconds of its change is read again).
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        nextNight();
        generate(program, board, jobs);
        std::vector<ChildRun> nothing, one, fresh, empty;
        for (int i = 0; i < Repeats; ++i) {
            ::sync();
            nextNight();
            nothing.push_back(generate(program, board, jobs));
            {
                std::ofstream out(changed, std::ios::binary | std::ios::app);
                writeCrlf(out, padRight("ADDED" + std::to_string(i) + ".ZIP", 13) +
                                   "    1234 01-Jan-99  An entry added");
            }
            ::sync();
            nextNight();
            one.push_back(generate(program, board, jobs));
            emptySite();
            ::sync();
            nextNight();
            fresh.push_back(generate(program, board, full));
            emptySite();
            ::sync();
            nextNight();
            empty.push_back(generate(program, board, jobs));
        }
        const Timed t[4] = {medianOf(nothing), medianOf(one), medianOf(fresh), medianOf(empty)};
        std::printf("%7u", threads);
        for (const Timed& timed : t) {
            std::printf("   %6.3f s %5.3f %6ld KiB", timed.seconds, timed.seconds / copyTime,
                        timed.maxRssKiB);
        }
        std::printf("\n");
    }
    writeExtendedList(changed, EntriesPerArea, 50);
    ::setenv("KOLVANE_TODAY", RunDate, 1);
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "kolvane-gen";
    // --archives: only the timing of descriptions = archive.
    const bool archivesOnly = argc > 1 && std::string_view(argv[argc - 1]) == "--archives";
    // --incremental: only the runs of a night against the copy.
    const bool incrementalOnly = argc > 1 && std::string_view(argv[argc - 1]) == "--incremental";
    if (archivesOnly || incrementalOnly) {
        --argc;
    }
    fs::path work;
    if (argc > 1) {
        work = argv[1];
        fs::create_directories(work);
    } else {
        std::string pattern = (fs::temp_directory_path() / "kolvane-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("kolvane_bench: mkdtemp");
            return 1;
        }
        work = pattern;
    }
    std::cout << "work folder " << work.string() << "\n";
    ::setenv("KOLVANE_TODAY", RunDate, 1);
    if (archivesOnly) {
        timeArchiveDescriptions(program, work);
        if (argc <= 1) {
            fs::remove_all(work);
        }
        return 0;
    }

    // Speed: the whole board against `cp -r` of the site it wrote into an empty folder.
    // Each timing starts with the dirty pages of the one before written out. A run is
    // timed into an empty web root, over the pages of a run with another colour (every
    // page changes) and over its own pages (nothing changes), with 1, 2, 4 and all
    // threads.
    const fs::path board = makeBoard(work / "board", AreaCount, EntriesPerArea);
    const fs::path site = board / "site";
    const fs::path copy = work / "site-copy";
    const auto emptySite = [&] { emptyFolder(site); };
    const auto timedCopy = [&](const fs::path& from) {
        fs::remove_all(copy);
        ::sync();
        return runChild({"cp", "-rT", from.string(), copy.string()}).seconds;
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::printf("board: %d areas x %d Extended entries, lists %.1f MB; %u cores\n", AreaCount,
                EntriesPerArea, folderBytes(board / "lists") / 1e6, cores);
    generate(program, board);  // warms the page cache
    std::vector<double> copies;
    for (int i = 0; i < Repeats; ++i) {
        copies.push_back(timedCopy(site));
    }
    const double copyTime = median(copies);
    std::printf("cp -r of the site (%.1f MB) into an empty folder: %.3f s, median of %d\n",
                folderBytes(site) / 1e6, copyTime, Repeats);
    timeIncremental(program, board, copyTime, cores, emptySite);
    timeIncremental(program, board, copyTime, cores, emptySite, AllExtras);
    if (incrementalOnly) {
        if (argc <= 1) {
            fs::remove_all(work);
        }
        return 0;
    }
    // Every page built and compared with the one in place (--full), as before a run
    // could leave pages alone.
    std::printf(
        "--full:\n"
        "threads   empty web root      other options       own pages   (targets 0.7, "
        "0.5, 0.25 of the copy)\n");
    std::vector<unsigned> threadCounts = {1, 2, 4};
    if (cores > 4) {
        threadCounts.push_back(cores);
    }
    for (const unsigned threads : threadCounts) {
        const std::vector<std::string> jobs = {"--jobs", std::to_string(threads), "--full"};
        std::vector<std::string> otherColor = jobs;
        otherColor.insert(otherColor.end(), {"--color", "blue"});
        std::vector<double> empty, other, own;
        for (int i = 0; i < Repeats; ++i) {
            emptySite();
            ::sync();
            empty.push_back(generate(program, board, jobs).seconds);
            generate(program, board, otherColor);
            ::sync();
            other.push_back(generate(program, board, jobs).seconds);
            ::sync();
            own.push_back(generate(program, board, jobs).seconds);
        }
        const double t[3] = {median(empty), median(other), median(own)};
        std::printf("%7u   %6.3f s %5.2f      %6.3f s %5.2f      %6.3f s %5.2f\n", threads, t[0],
                    t[0] / copyTime, t[1], t[1] / copyTime, t[2], t[2] / copyTime);
    }

    // The other readings, with all threads.
    struct Mode {
        const char* name;
        bool lenient;
        std::vector<std::string> extras;
    };
    const Mode modes[] = {
        {"exact  ", false, {}}, {"lenient", true, {}}, {"extras ", false, AllExtras}};
    std::printf("with every extra: %s %s %s %s %s, KOLVANE_TODAY=%s\n", AllExtras[0].c_str(),
                AllExtras[1].c_str(), AllExtras[2].c_str(), AllExtras[3].c_str(),
                AllExtras[4].c_str(), RunDate);
    double plain[2] = {};
    for (const Mode& mode : modes) {
        setReading(board, mode.lenient);
        std::vector<std::string> args = mode.extras;
        args.push_back("--full");
        generate(program, board, args);
        std::vector<double> freshRuns, ownRuns;
        for (int i = 0; i < Repeats; ++i) {
            emptySite();
            ::sync();
            freshRuns.push_back(generate(program, board, args).seconds);
            ::sync();
            ownRuns.push_back(generate(program, board, args).seconds);
        }
        const double fresh = median(freshRuns);
        const double own = median(ownRuns);
        std::printf("%s all threads: empty web root %.3f s %.2f, own pages %.3f s %.2f\n",
                    mode.name, fresh, fresh / copyTime, own, own / copyTime);
        if (mode.extras.empty() && !mode.lenient) {
            plain[0] = fresh;
            plain[1] = own;
        } else if (!mode.extras.empty()) {
            std::printf(
                "extras against exact: %.2f into an empty web root, %.2f over its own "
                "pages (target <= 1.2)\n",
                fresh / plain[0], own / plain[1]);
        }
    }
    setReading(board, false);

    // Memory: the whole board, and one area of a few entries against one of very many,
    // in both readings and with every extra, which keeps the new files (about one
    // entry in a hundred).
    emptySite();
    std::printf("peak memory of the whole board's run, all threads: %ld KiB (target < 16384)\n",
                generate(program, board).maxRssKiB);
    for (const Mode& mode : modes) {
        long rss[2] = {};
        const int sizes[2] = {SmallArea, HugeArea};
        for (int i = 0; i < 2; ++i) {
            const fs::path folder =
                makeBoard(work / ("area-" + std::to_string(sizes[i])), 1, sizes[i]);
            setReading(folder, mode.lenient);
            rss[i] = generate(program, folder, mode.extras).maxRssKiB;
            std::printf("%s peak memory, one area of %6d entries: %ld KiB (page %.1f MB)\n",
                        mode.name, sizes[i], rss[i], folderBytes(folder / "site") / 1e6);
        }
        std::printf("%s difference: %ld KiB (target <= 1024)\n", mode.name, rss[1] - rss[0]);
    }

    // One huge area against the copy of its page alone.
    {
        const fs::path huge = work / ("area-" + std::to_string(HugeArea));
        setReading(huge, false);
        std::vector<double> runs, pageCopies;
        const fs::path pageFolder = work / "huge-page";
        fs::create_directories(pageFolder);
        generate(program, huge);
        fs::copy_file(huge / "site" / "001.html", pageFolder / "001.html",
                      fs::copy_options::overwrite_existing);
        for (int i = 0; i < Repeats; ++i) {
            for (const auto& page : fs::directory_iterator(huge / "site")) {
                fs::remove(page.path());
            }
            ::sync();
            runs.push_back(generate(program, huge).seconds);
            pageCopies.push_back(timedCopy(pageFolder));
        }
        const double run = median(runs);
        const double pageCopy = median(pageCopies);
        std::printf(
            "one area of %d entries: %.3f s, cp -r of its page %.3f s, %.2f (target <= "
            "1.5)\n",
            HugeArea, run, pageCopy, run / pageCopy);
    }

    timeArchiveDescriptions(program, work);

    if (argc <= 1) {
        fs::remove_all(work);
    }
    return 0;
}
