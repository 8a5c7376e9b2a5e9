// Runs that leave unchanged pages alone: whatever changed between two runs, the site
// after a run over the last one's pages is the site of a full run into an empty web
// root, byte for byte; and a record that cannot be trusted gives a full run.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/run/BoardCheck.h"
#include "core/run/DescriptionsFile.h"
#include "core/run/GenerationRun.h"
#include "core/run/PageKeys.h"
#include "core/run/RunRecord.h"
#include "core/site/KeptParts.h"
#include "core/site/SiteFileNames.h"
#include "tests/support/FileText.h"
#include "tests/support/ScriptedOperator.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestArchive.h"

namespace kolvane {
namespace {

using namespace std::chrono_literals;
using test::crlfLines;
using test::TempFolder;

using Site = std::map<std::string, std::string>;

// A file system that stops creating files after the first `creates`: the pages of a
// run killed half-way, with the record of the run before still in place.
class StoppingFileSystem final : public FileSystem {
public:
    explicit StoppingFileSystem(int creates) : creates_(creates) {}

    Status createReplacing(const std::filesystem::path& target, Durability durability,
                           std::unique_ptr<WritableFile>& file) override {
        if (creates_-- <= 0) {
            return Status::fromErrno(target.string(), EIO);
        }
        return FileSystem::system().createReplacing(target, durability, file);
    }

private:
    int creates_;
};

// Rewrites a list once, when the page named `pageName` is created (before the page
// reads its list) or when it goes in place (after the page read it).
class ListRewritingFileSystem final : public FileSystem {
public:
    enum class When { PageCreated, PageInPlace };

    ListRewritingFileSystem(std::string pageName, When when, std::function<void()> rewrite)
        : pageName_(std::move(pageName)), when_(when), rewrite_(std::move(rewrite)) {}

    Status createReplacing(const std::filesystem::path& target, Durability durability,
                           std::unique_ptr<WritableFile>& file) override {
        Status created = FileSystem::system().createReplacing(target, durability, file);
        if (!created.isOk() || target.filename() != pageName_ || !rewrite_) {
            return created;
        }
        if (when_ == When::PageCreated) {
            std::exchange(rewrite_, {})();
        } else {
            file = std::make_unique<RewriteOnCommit>(std::move(file), std::exchange(rewrite_, {}));
        }
        return created;
    }
    void finish() override { FileSystem::system().finish(); }
    void closeLater(int fd) override { FileSystem::system().closeLater(fd); }

private:
    class RewriteOnCommit final : public WritableFile {
    public:
        RewriteOnCommit(std::unique_ptr<WritableFile> file, std::function<void()> rewrite)
            : file_(std::move(file)), rewrite_(std::move(rewrite)) {}
        Status append(std::string_view bytes) override { return file_->append(bytes); }
        Status appendPieces(std::span<const std::string_view> pieces) override {
            return file_->appendPieces(pieces);
        }
        Status commit() override {
            rewrite_();
            return file_->commit();
        }

    private:
        std::unique_ptr<WritableFile> file_;
        std::function<void()> rewrite_;
    };

    std::string pageName_;
    When when_;
    std::function<void()> rewrite_;
};

// Runs `edit` once, when the run clears the leftovers of `folder`: with the site's
// extras, after the run has looked at the pages and before it records them.
class EditingFileSystem final : public FileSystem {
public:
    EditingFileSystem(std::filesystem::path folder, std::function<void()> edit)
        : folder_(std::move(folder)), edit_(std::move(edit)) {}

    Status createReplacing(const std::filesystem::path& target, Durability durability,
                           std::unique_ptr<WritableFile>& file) override {
        return FileSystem::system().createReplacing(target, durability, file);
    }
    void removeLeftovers(const std::filesystem::path& folder,
                         const std::set<std::string>& names) override {
        FileSystem::system().removeLeftovers(folder, names);
        if (folder == folder_ && edit_) {
            std::exchange(edit_, {})();
        }
    }
    void finish() override { FileSystem::system().finish(); }
    void closeLater(int fd) override { FileSystem::system().closeLater(fd); }
    bool edited() const { return !edit_; }

private:
    std::filesystem::path folder_;
    std::function<void()> edit_;
};

// Rewrites one list whenever a page reads it once more (for its entries, after its
// totals), up to `times` times.
class RewriteBetweenReadings final : public FileSystem {
public:
    RewriteBetweenReadings(std::filesystem::path list, int times, std::function<void()> rewrite)
        : list_(std::move(list)), times_(times), rewrite_(std::move(rewrite)) {}

    Status createReplacing(const std::filesystem::path& target, Durability durability,
                           std::unique_ptr<WritableFile>& file) override {
        return FileSystem::system().createReplacing(target, durability, file);
    }
    void finish() override { FileSystem::system().finish(); }
    void closeLater(int fd) override { FileSystem::system().closeLater(fd); }
    void readingAgain(const std::filesystem::path& file) override {
        if (file == list_ && times_ > 0) {
            --times_;
            rewrite_();
        }
    }
    int left() const { return times_; }

private:
    std::filesystem::path list_;
    int times_;
    std::function<void()> rewrite_;
};

// Counts the times each file is opened (inotify), whoever opens it.
class OpenCount {
public:
    explicit OpenCount(const std::vector<std::filesystem::path>& files)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        for (const std::filesystem::path& file : files) {
            watches_[::inotify_add_watch(fd_, file.c_str(), IN_OPEN)] = file.string();
        }
    }
    ~OpenCount() { ::close(fd_); }
    bool watching() const { return fd_ >= 0 && !watches_.contains(-1); }

    std::map<std::string, int> counts() const {
        std::map<std::string, int> counts;
        for (const auto& [watch, file] : watches_) {
            counts[file] = 0;
        }
        alignas(inotify_event) char events[64 * 1024];
        for (ssize_t got; (got = ::read(fd_, events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                ++counts[watches_.at(event->wd)];
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return counts;
    }

private:
    int fd_;
    std::map<int, std::string> watches_;
};

struct Area {
    std::string list;  // the list's stem: lists/STEM.bbs, files/STEM/
    std::string format;
    std::string page;
};

// Entry names alike in their first five letters across areas, so that separators
// depend on the areas before.
const char* const Prefixes[] = {"PROJX", "PROJY", "TOOLS", "GAMEA"};

const char* const Readings[] = {"links = disk",   "details = disk",         "missing = hide",
                                "missing = mark", "unlisted = show",        "case = keep",
                                "read = lenient", "descriptions = archive", "colours = show"};
constexpr int ReadingCount = static_cast<int>(std::size(Readings));

class IncrementalRun : public testing::Test {
protected:
    void SetUp() override {
        writeSettings();
        for (int i = 0; i < 5; ++i) {
            addArea(areas.size());
        }
        writeBoard();
    }

    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

    std::string newName() {
        return std::string(Prefixes[pick(4)]) + std::to_string(pick(900) + 1) + ".ZIP";
    }

    const std::string& anyOf(const std::vector<std::string>& names) {
        return names[static_cast<size_t>(pick(static_cast<int>(names.size())))];
    }

    void writeSettings() {
        app.write("pcfg.dat", crlfLines({siteName, "http://board.example", "sysop@board.example",
                                         "www", "true"}));
    }

    void addArea(size_t at) {
        const std::string stem = "l" + std::to_string(nextList++);
        static const char* const Formats[] = {"N", "E", "N"};
        areas.insert(areas.begin() + static_cast<long>(at),
                     Area{stem, Formats[pick(3)], stem + ".html"});
        std::vector<std::string>& names = entries[stem];
        const int count = 1 + pick(6);
        for (int i = 0; i < count; ++i) {
            names.push_back(newName());
        }
        std::filesystem::create_directories(app / "files" / stem);
        for (int reading = pick(3); reading > 0; --reading) {
            toggleReading(chosenReadings[stem], Readings[pick(ReadingCount)]);
        }
    }

    std::string listText(const Area& area) const {
        std::string text;
        int n = 0;
        for (const std::string& name : entries.at(area.list)) {
            std::string line = name;
            line.resize(13, ' ');
            if (area.format == "E") {
                line +=
                    "  " + std::to_string(1000 + 37 * n) + " 12-2" + std::to_string(n % 10) + "-26";
            }
            // Every third entry has no description of its own: an archive may give one;
            // another third is in colours.
            if (n % 3 == 2) {
                line += "  File \x1b[1;33mnumber\x1b[0m " + std::to_string(n);
            } else if (n % 3 == 0) {
                line += "  File number " + std::to_string(n);
            }
            text += line + "\r\n";
            if (n % 4 == 3) {
                text += std::string(31, ' ') + "| a second line\r\n";
            }
            ++n;
        }
        return text;
    }

    void writeList(const Area& area) { app.write("lists/" + area.list + ".bbs", listText(area)); }

    void writeBoard() {
        std::string base;
        for (size_t i = 0; i < areas.size(); ++i) {
            Area& area = areas[i];
            // As the area commands number them: a page name moves with its area.
            if (numberedPages) {
                char name[32];
                std::snprintf(name, sizeof name, "%03zu.html", i + 1);
                area.page = name;
            }
            base += crlfLines({"Area " + area.list, "lists\\" + area.list + ".bbs", area.format,
                               "/files/" + area.list + "/", area.page});
            writeList(area);
        }
        app.write("gacfg.dat", base);
        writeReadings();
    }

    // A key of lists.ini takes one value: another value of it goes.
    static void toggleReading(std::set<std::string>& chosen, const std::string& reading) {
        if (chosen.erase(reading)) {
            return;
        }
        const std::string key = reading.substr(0, reading.find(' '));
        std::erase_if(chosen, [&key](const std::string& other) {
            return other.substr(0, other.find(' ')) == key;
        });
        chosen.insert(reading);
    }

    void writeReadings() {
        std::string ini;
        for (const auto& [stem, chosen] : chosenReadings) {
            if (chosen.empty()) {
                continue;
            }
            ini += "[lists\\" + stem + ".bbs]\r\nfiles = files\\" + stem + "\r\n";
            for (const std::string& reading : chosen) {
                ini += reading + "\r\n";
            }
        }
        app.write("lists.ini", ini);
    }

    // A file of the area's files folder: an archive with a description, or a plain one.
    void addFile(const std::string& stem, const std::string& name) {
        const std::filesystem::path file = app / "files" / stem / name;
        if (chosenReadings[stem].contains("descriptions = archive") || pick(2) == 0) {
            test::TestArchive archive(file, test::ArchiveKind::Zip);
            archive.add("FILE_ID.DIZ", "From the archive " + std::to_string(pick(1000)) + "\r\n");
        } else {
            app.write("files/" + stem + "/" + name,
                      std::string(static_cast<size_t>(pick(5000)), 'x'));
        }
    }

    RunOutcome run(bool full, FileSystem& fileSystem = FileSystem::system()) {
        test::ScriptedOperator recorder(test::questionScript({MessageAnswer::No}));
        RunSetup setup;
        setup.appFolder = app.path();
        setup.fileSystem = &fileSystem;
        setup.extras = extras;
        setup.today = today;
        setup.full = full;
        setup.jobs = jobs.value_or(1 + 3 * pick(2));
        const RunOutcome outcome =
            GenerationRun(recorder, setup).run(options, readProgramSettings(app / "pcfg.dat"));
        EXPECT_EQ(recorder.record.unscripted, std::vector<std::string>{}) << "unscripted questions";
        return outcome;
    }

    Site siteIn(const std::filesystem::path& folder) const {
        Site site;
        for (const auto& item : std::filesystem::directory_iterator(folder)) {
            site[item.path().filename().string()] = test::readFile(item.path());
        }
        return site;
    }

    // What a full run of the same inputs writes into an empty web root. The web root,
    // the record and the kept parts of the run over the old pages are put back as they
    // were, so that the next run takes what that run left.
    Site fullRunSite() {
        const std::filesystem::path www = app / "www";
        const std::filesystem::path parts = app / KeptPartsFolderName;
        const std::string record = app.read(RunRecordFileName);
        std::filesystem::rename(www, app / "www-kept");
        std::filesystem::create_directory(www);
        if (std::filesystem::exists(parts)) {
            std::filesystem::rename(parts, app / "parts-kept");
        }
        const RunOutcome outcome = run(true);
        EXPECT_EQ(outcome.end, RunOutcome::End::Finished);
        EXPECT_TRUE(outcome.allWritten());
        Site site = siteIn(www);
        std::filesystem::remove_all(www);
        std::filesystem::rename(app / "www-kept", www);
        std::filesystem::remove_all(parts);
        if (std::filesystem::exists(app / "parts-kept")) {
            std::filesystem::rename(app / "parts-kept", parts);
        }
        app.write(RunRecordFileName, record);
        return site;
    }

    // The file of the descriptions kept for the files folder `folder` of the app folder.
    std::filesystem::path descriptionsFile(const std::string& folder = "files") const {
        return descriptionsFileOf(app / KeptPartsFolderName, canonicalKey(app / folder));
    }

    FolderDescriptions keptDescriptions(const std::string& folder = "files") const {
        return readDescriptionsFile(descriptionsFile(folder), app.path(),
                                    canonicalKey(app / folder))
            .value_or(FolderDescriptions{});
    }

    // As if the last run had read each archive long after it changed.
    void keepDescriptions(FolderDescriptions descriptions, const std::string& folder = "files") {
        for (auto& [name, description] : descriptions) {
            description.readNs = description.onDisk.changedNs + 10 * FileSettleNs;
        }
        ASSERT_TRUE(writeDescriptionsFile(FileSystem::system(), descriptionsFile(folder),
                                          app.path(), canonicalKey(app / folder), descriptions)
                        .isOk());
        FileSystem::system().finish();  // the file it replaced gone
    }

    std::vector<std::filesystem::path> descriptionsFiles() const {
        std::vector<std::filesystem::path> files;
        std::error_code error;
        for (std::filesystem::directory_iterator item(app / KeptPartsFolderName, error), end;
             !error && item != end; item.increment(error)) {
            if (isDescriptionsFileName(item->path().filename().native())) {
                files.push_back(item->path());
            }
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    // A files folder's descriptions file deleted, cut, damaged or taken from another
    // folder; where there is none yet, `area` takes its descriptions from the archives.
    std::string changeDescriptionsFile(const Area& area) {
        const std::vector<std::filesystem::path> files = descriptionsFiles();
        if (files.empty()) {
            toggleReading(chosenReadings[area.list], "descriptions = archive");
            writeReadings();
            return "no descriptions file: descriptions = archive toggled for " + area.list;
        }
        const int count = static_cast<int>(files.size());
        const int at = pick(count);
        const std::filesystem::path& file = files[static_cast<size_t>(at)];
        // Another folder's, where there is one.
        const std::filesystem::path& other =
            files[static_cast<size_t>((at + 1 + pick(std::max(1, count - 1))) % count)];
        std::string text = test::readFile(file);
        const std::string name = file.filename().string();
        switch (pick(4)) {
            case 0:
                std::filesystem::remove(file);
                return "descriptions file " + name + " deleted";
            case 1:
                text.resize(text.size() / 2);
                app.write(std::filesystem::relative(file, app.path()).string(), text);
                return "descriptions file " + name + " cut short";
            case 2:
                text[text.size() / 2] = text[text.size() / 2] == '#' ? '%' : '#';
                app.write(std::filesystem::relative(file, app.path()).string(), text);
                return "descriptions file " + name + " damaged";
            default:
                if (other == file) {
                    return "descriptions file " + name + " left as it is: the only one";
                }
                std::filesystem::copy_file(other, file,
                                           std::filesystem::copy_options::overwrite_existing);
                return "descriptions file " + name + " taken from " + other.filename().string();
        }
    }

    // The files of site extras no longer chosen stay, as they always did; every page
    // the full run writes is there with the same bytes, and no other page.
    void expectSiteOfFullRun() {
        const Site site = siteIn(app / "www");
        const Site full = fullRunSite();
        for (const auto& [name, bytes] : full) {
            const auto found = site.find(name);
            ASSERT_NE(found, site.end()) << name << " is missing";
            EXPECT_TRUE(found->second == bytes) << name << " differs from a full run's";
        }
        for (const auto& [name, bytes] : site) {
            if (!full.contains(name)) {
                EXPECT_NE(std::find(std::begin(SiteFileNames), std::end(SiteFileNames), name),
                          std::end(SiteFileNames))
                    << name << " written by no full run";
            }
        }
    }

    // One random change of the inputs, the web root or the run; says what it was.
    std::string change() {
        Area& area = areas[static_cast<size_t>(pick(static_cast<int>(areas.size())))];
        std::vector<std::string>& names = entries[area.list];
        switch (pick(19)) {
            case 0:
                names.push_back(newName());
                writeList(area);
                return "an entry added to " + area.list;
            case 1:
                if (!names.empty()) {
                    names.back() = newName();
                }
                writeList(area);
                return "the last entry of " + area.list + " renamed";
            case 2:
                if (!names.empty()) {
                    names.erase(names.begin());
                }
                writeList(area);
                return "the first entry of " + area.list + " removed";
            case 3: {
                const std::string reading = Readings[pick(ReadingCount)];
                toggleReading(chosenReadings[area.list], reading);
                writeReadings();
                return "lists.ini: " + reading + " toggled for " + area.list;
            }
            case 4:
                siteName = "Board " + std::to_string(pick(100));
                writeSettings();
                return "pcfg.dat: the site name";
            case 5:
                switch (pick(3)) {
                    case 0:
                        options.separateArchives = !options.separateArchives;
                        return "page options: separators";
                    case 1:
                        options.backgroundColor = options.backgroundColor == PageColor::Gray
                                                      ? PageColor::Blue
                                                      : PageColor::Gray;
                        return "page options: colour";
                    default:
                        options.emailLink = !options.emailLink;
                        return "page options: mail link";
                }
            case 6:
                addArea(static_cast<size_t>(pick(static_cast<int>(areas.size()) + 1)));
                writeBoard();
                return "an area added";
            case 7:
                if (areas.size() > 1) {
                    areas.erase(areas.begin() + pick(static_cast<int>(areas.size())));
                    writeBoard();
                }
                return "an area removed";
            case 8: {
                const size_t one = static_cast<size_t>(pick(static_cast<int>(areas.size())));
                const size_t other = static_cast<size_t>(pick(static_cast<int>(areas.size())));
                std::swap(areas[one], areas[other]);
                writeBoard();
                return "two areas renumbered";
            }
            case 9: {
                // Mostly a file an entry names, else one no entry names.
                const std::string name = !names.empty() && pick(3) != 0 ? anyOf(names) : newName();
                if (std::filesystem::remove(app / "files" / area.list / name)) {
                    return "a file removed from the files folder of " + area.list;
                }
                addFile(area.list, name);
                return "a file added to the files folder of " + area.list;
            }
            case 10:
                if (pick(2) == 0) {
                    extras.newFilesDays =
                        extras.newFilesDays ? std::nullopt : std::optional<int>(3);
                    extras.totals = pick(2) == 0;
                    extras.feed = pick(2) == 0;
                    extras.search = pick(2) == 0;
                    return "site extras";
                }
                today = std::chrono::sys_days(today) + std::chrono::days(1);
                return "the date crosses into a new day";
            case 11:
                std::filesystem::remove(app / "www" / area.page);
                return "page " + area.page + " deleted";
            case 12: {
                const std::filesystem::path page = app / "www" / area.page;
                if (std::filesystem::exists(page)) {
                    std::string text = app.read("www/" + area.page);
                    char& byte = text[text.size() / 2];
                    byte = byte == '#' ? '%' : '#';
                    app.write("www/" + area.page, text);
                }
                return "page " + area.page + " edited by hand";
            }
            case 13: {
                const int creates = pick(static_cast<int>(areas.size()) + 2);
                StoppingFileSystem stopping(creates);
                run(false, stopping);
                return "a run killed after " + std::to_string(creates) + " files";
            }
            case 14:
                return "nothing";
            case 15:
                return changeSiteFileByHand();
            case 16:
                numberedPages = !numberedPages;
                if (!numberedPages) {
                    for (Area& each : areas) {
                        each.page = each.list + ".html";
                    }
                }
                writeBoard();
                return numberedPages ? "pages named by area numbers" : "pages named by lists";
            case 17:
                return changeDescriptionsFile(area);
            default: {
                // Of an entry the list names, most often one whose description its
                // archive may give.
                std::string name = names.empty() ? newName() : anyOf(names);
                if (names.size() > 1 && pick(3) != 0) {
                    name = names[1];
                }
                addFile(area.list, name);
                return "the file " + name + " written to the files folder of " + area.list;
            }
        }
    }

    // files.json or the search index, where a run wrote them, cut, edited or deleted.
    std::string changeSiteFileByHand() {
        const char* name = pick(2) == 0 ? FilesJsonFileName : SearchIndexFileName;
        const std::filesystem::path file = app / "www" / name;
        if (!std::filesystem::exists(file)) {
            return std::string(name) + " not there to change";
        }
        std::string text = test::readFile(file);
        switch (pick(3)) {
            case 0:
                std::filesystem::remove(file);
                return std::string(name) + " deleted";
            case 1:
                text.resize(text.size() / 2);
                app.write(std::string("www/") + name, text);
                return std::string(name) + " cut short";
            default:
                text[text.size() / 2] = text[text.size() / 2] == '#' ? '%' : '#';
                app.write(std::string("www/") + name, text);
                return std::string(name) + " edited by hand";
        }
    }

    // Areas of names alone whose descriptions come from the archives in their folders.
    struct ArchiveArea {
        std::string stem;
        std::string folder;  // as lists.ini names it
        std::vector<std::string> lines;
    };
    void writeArchiveBoard(const std::vector<ArchiveArea>& board) {
        std::string base;
        std::string ini;
        for (const ArchiveArea& area : board) {
            base += crlfLines({"Area " + area.stem, "lists\\" + area.stem + ".bbs", "N",
                               "/files/" + area.stem + "/", area.stem + ".html"});
            app.write("lists/" + area.stem + ".bbs", crlfLines(area.lines));
            ini += crlfLines({"[lists\\" + area.stem + ".bbs]", "files = " + area.folder,
                              "descriptions = archive"});
        }
        app.write("gacfg.dat", base);
        app.write("lists.ini", ini);
    }

    void writeArchive(const std::string& folder, const std::string& name, std::string_view text) {
        std::filesystem::create_directories(app / folder);
        test::TestArchive archive(app / folder / name, test::ArchiveKind::Zip);
        archive.add("FILE_ID.DIZ", text);
    }

    TempFolder app;
    std::mt19937 random{20261226};
    std::vector<Area> areas;
    std::map<std::string, std::vector<std::string>> entries;
    std::map<std::string, std::set<std::string>> chosenReadings;
    int nextList = 1;
    bool numberedPages = false;
    std::string siteName = "Board";
    PageOptions options;
    SiteExtras extras;
    CalendarDate today{2026y / 12 / 24};
    std::optional<int> jobs;  // none: one or four, by chance

    void expectEveryChangeGivesTheSiteOfAFullRun(int steps);
};

TEST_F(IncrementalRun, EveryChangeGivesTheSiteOfAFullRun) {
    expectEveryChangeGivesTheSiteOfAFullRun(300);
}

// With every extra from the start: the areas' kept parts through changes of every
// kind, the date moving days on among them.
TEST_F(IncrementalRun, EveryChangeWithTheSiteExtrasGivesTheSiteOfAFullRun) {
    extras = SiteExtras{true, 3, true, true};
    random.seed(20261227);
    expectEveryChangeGivesTheSiteOfAFullRun(300);
}

// The colours key alone changes what a lenient reading writes of the same list.
TEST_F(IncrementalRun, TheColoursKeyRebuildsThePage) {
    const Area& area = areas.front();
    while (entries[area.list].size() < 3) {
        entries[area.list].push_back(newName());
    }
    writeList(area);
    chosenReadings[area.list] = {"read = lenient"};
    writeReadings();
    ASSERT_TRUE(run(false).allWritten());
    const std::string dropped = app.read("www/" + area.page);
    toggleReading(chosenReadings[area.list], "colours = show");
    writeReadings();
    ASSERT_TRUE(run(false).allWritten());
    EXPECT_TRUE(app.read("www/" + area.page) != dropped) << "the page of colours dropped";
    expectSiteOfFullRun();
}

void IncrementalRun::expectEveryChangeGivesTheSiteOfAFullRun(int steps) {
    ASSERT_TRUE(run(false).allWritten());
    int unchangedPages = 0;
    for (int step = 0; step < steps; ++step) {
        const std::string what = change();
        SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
        const RunOutcome outcome = run(false);
        ASSERT_EQ(outcome.end, RunOutcome::End::Finished);
        ASSERT_TRUE(outcome.allWritten()) << outcome.failures.front().message();
        unchangedPages += outcome.pagesUnchanged;
        expectSiteOfFullRun();
        if (HasFailure()) {
            return;
        }
        // Each area page told once, written or left; the index page among those left
        // only without site extras.
        const int told = outcome.pagesWritten + outcome.pagesUnchanged;
        EXPECT_TRUE(told == static_cast<int>(areas.size()) ||
                    told == static_cast<int>(areas.size()) + 1)
            << told;
        // Once a run has written everything, the next one has no area page to write,
        // and with site extras no list to read: every area's parts are kept. So it is
        // on the next day, as the site's files then differ.
        if (extras.any() && pick(2) == 0) {
            today = std::chrono::sys_days(today) + std::chrono::days(1);
        }
        const RunOutcome again = run(false);
        EXPECT_EQ(again.pagesWritten, 0);
        EXPECT_EQ(again.pagesUnchanged, static_cast<int>(areas.size()) + (extras.any() ? 0 : 1));
        EXPECT_EQ(again.areasFromKeptParts, extras.any() ? static_cast<int>(areas.size()) : 0);
        if (extras.any()) {
            expectSiteOfFullRun();
        }
    }
    EXPECT_GT(unchangedPages, 0);
}

// files.json and the search index take the part of an unchanged area from the bytes
// the last run left in them, never from the area's kept parts (here altered where a
// run that reads them would show it), unless the file is no longer as that run left
// it. Whatever the path, the site is a full run's.
TEST_F(IncrementalRun, SiteFilesCopyTheUnchangedAreasFromTheLastRunsFiles) {
    extras = SiteExtras{true, std::nullopt, true, true};
    chosenReadings.clear();
    writeBoard();
    const std::filesystem::path www = app / "www";
    const auto writeBoardWith = [this](auto&& edit) {
        edit();
        writeBoard();
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        bool jsonFromKept;    // files.json takes the area's part from its kept parts
        bool searchFromKept;  // and the search index
    };
    const Case cases[] = {
        {"nothing changed", [] {}, false, false},
        {"a day later", [this] { today = std::chrono::sys_days(today) + std::chrono::days(1); },
         false, false},
        {"another area's list changed",
         [this] {
             entries[areas[0].list].push_back(newName());
             writeList(areas[0]);
         },
         false, false},
        {"an area added after it", [&] { writeBoardWith([this] { addArea(areas.size()); }); },
         false, false},
        {"the last area removed", [&] { writeBoardWith([this] { areas.pop_back(); }); }, false,
         false},
        {"files.json edited by hand",
         [&] {
             std::string text = test::readFile(www / FilesJsonFileName);
             text.insert(text.size() / 3, " ");
             app.write(std::string("www/") + FilesJsonFileName, text);
         },
         true, false},
        {"the search index deleted", [&] { std::filesystem::remove(www / SearchIndexFileName); },
         false, true},
        {"files.json replaced by a copy of itself",
         [&] {
             const std::string text = test::readFile(www / FilesJsonFileName);
             std::filesystem::remove(www / FilesJsonFileName);
             app.write(std::string("www/") + FilesJsonFileName, text);
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(run(false).allWritten());
        // The second area's kept parts, the same length, with a mark in their text.
        const std::string kept = "runparts/area2.parts";
        std::string text = app.read(kept);
        for (const std::string_view word : {"File number", "file number"}) {
            for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) {
                text[at + word.size() - 1] = 'R';
            }
        }
        ASSERT_NE(text, app.read(kept));
        app.write(kept, text);
        c.change();
        const RunOutcome outcome = run(false);
        ASSERT_TRUE(outcome.allWritten());
        EXPECT_EQ(test::readFile(www / FilesJsonFileName).find("numbeR") != std::string::npos,
                  c.jsonFromKept);
        EXPECT_EQ(test::readFile(www / SearchIndexFileName).find("numbeR") != std::string::npos,
                  c.searchFromKept);
        if (!c.jsonFromKept && !c.searchFromKept) {
            expectSiteOfFullRun();
        }
        // Parts as a full run keeps them, for the next case.
        ASSERT_TRUE(run(true).allWritten());
    }
}

// The page of an area since removed goes where the last run's record names it and it
// is as that run left it, in the web root; else it stays, and one changed by hand is
// named.
TEST_F(IncrementalRun, APageOfARemovedAreaGoesOnlyWhenAsTheLastRunLeftIt) {
    const std::filesystem::path outside = app / "outside.html";
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path& page)> spoil;
        bool full;
        bool removed;
        bool named;
    };
    const auto addToRecord = [this](const std::filesystem::path& page) {
        RunRecord record = readRunRecord(app / RunRecordFileName, app.path());
        record.pages[page.string()] = PageRecord{DigestValue{}, *fileOnDisk(page), {}};
        ASSERT_TRUE(
            writeRunRecord(FileSystem::system(), app / RunRecordFileName, app.path(), record)
                .isOk());
    };
    const Case cases[] = {
        {"as the last run left it", [](const std::filesystem::path&) {}, false, true, false},
        {"with --full", [](const std::filesystem::path&) {}, true, true, false},
        {"edited by hand",
         [this](const std::filesystem::path& page) {
             app.write("www/" + page.filename().string(), "mine\r\n");
         },
         false, false, true},
        {"without a record",
         [this](const std::filesystem::path&) { std::filesystem::remove(app / RunRecordFileName); },
         false, false, false},
        {"a file outside the web root that the record names",
         [&](const std::filesystem::path&) {
             app.write("outside.html", "not in the web root\r\n");
             addToRecord(outside);
         },
         false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addArea(areas.size());
        writeBoard();
        ASSERT_TRUE(run(false).allWritten());
        const std::filesystem::path page = app / "www" / areas.back().page;
        areas.pop_back();
        writeBoard();
        c.spoil(page);
        const RunOutcome outcome = run(c.full);
        EXPECT_TRUE(outcome.allWritten());
        EXPECT_EQ(std::filesystem::exists(page), !c.removed);
        EXPECT_EQ(outcome.pagesRemoved, c.removed ? 1 : 0);
        EXPECT_EQ(outcome.pagesLeft, c.named ? std::vector<std::filesystem::path>{page}
                                             : std::vector<std::filesystem::path>{});
        std::filesystem::remove(page);
        if (std::filesystem::exists(outside)) {
            EXPECT_EQ(app.read("outside.html"), "not in the web root\r\n");
            std::filesystem::remove(outside);
        }
    }
}

// A record that cannot be trusted leaves nothing unchanged, and the site is right.
TEST_F(IncrementalRun, ARecordThatCannotBeTrustedGivesAFullRun) {
    struct Case {
        const char* name;
        std::function<void(const TempFolder& app)> spoil;
    };
    const auto editRecord = [](const TempFolder& app, auto&& edit) {
        std::string text = app.read(RunRecordFileName);
        edit(text);
        app.write(RunRecordFileName, text);
    };
    const Case cases[] = {
        {"missing",
         [](const TempFolder& app) { std::filesystem::remove(app / RunRecordFileName); }},
        {"empty", [](const TempFolder& app) { app.write(RunRecordFileName, ""); }},
        {"cut short",
         [&](const TempFolder& app) {
             editRecord(app, [](std::string& text) { text.resize(text.size() / 2); });
         }},
        {"a digit changed",
         [&](const TempFolder& app) {
             editRecord(app, [](std::string& text) {
                 const size_t digest = text.find("page ") + 5;
                 text[digest] = text[digest] == '0' ? '1' : '0';
             });
         }},
        {"a folder",
         [](const TempFolder& app) {
             std::filesystem::remove(app / RunRecordFileName);
             std::filesystem::create_directory(app / RunRecordFileName);
         }},
        {"not a record", [](const TempFolder& app) { app.write(RunRecordFileName, "Board\r\n"); }},
    };
    for (const Case& spoilt : cases) {
        SCOPED_TRACE(spoilt.name);
        std::filesystem::remove_all(app / RunRecordFileName);
        ASSERT_TRUE(run(false).allWritten());
        ASSERT_EQ(run(false).pagesUnchanged, static_cast<int>(areas.size()) + 1);
        spoilt.spoil(app);
        const RunOutcome outcome = run(false);
        EXPECT_EQ(outcome.pagesUnchanged, 0);
        if (std::filesystem::is_directory(app / RunRecordFileName)) {
            // It cannot be replaced: the run says so, and the pages are still right.
            ASSERT_EQ(outcome.failures.size(), 1u);
            EXPECT_EQ(outcome.failures[0].what(), (app / RunRecordFileName).string());
            std::filesystem::remove_all(app / RunRecordFileName);
        } else {
            EXPECT_TRUE(outcome.allWritten());
        }
        expectSiteOfFullRun();
    }
}

// The record is not synced: after a power cut the one of the run before may be found
// in its place, its lists settled. What that run left stays; what changed since is
// built again.
TEST_F(IncrementalRun, TheRecordOfTheRunBeforeTheLastBuildsWhatChangedSince) {
    ASSERT_TRUE(run(false).allWritten());
    const std::filesystem::path file = app / RunRecordFileName;
    RunRecord before = readRunRecord(file, app.path());
    for (auto& [path, kept] : before.files) {
        kept.readNs = kept.onDisk.changedNs + 10 * FileSettleNs;
    }
    const Area& changed = areas.front();
    entries[changed.list].push_back(newName());
    writeList(changed);
    ASSERT_TRUE(run(false).allWritten());
    ASSERT_TRUE(writeRunRecord(FileSystem::system(), file, app.path(), before).isOk());
    const RunOutcome outcome = run(false);
    EXPECT_TRUE(outcome.allWritten());
    EXPECT_GE(outcome.pagesWritten, 1);
    expectSiteOfFullRun();
}

// A record that another app folder's run left, even one whose pages are these, is
// not this board's.
TEST_F(IncrementalRun, ARecordOfAnotherAppFolderGivesAFullRun) {
    ASSERT_TRUE(run(false).allWritten());
    const std::filesystem::path file = app / RunRecordFileName;
    const RunRecord record = readRunRecord(file, app.path());
    ASSERT_EQ(record.pages.size(), areas.size() + 1);
    TempFolder other;
    ASSERT_TRUE(writeRunRecord(FileSystem::system(), file, other.path(), record).isOk());
    const RunOutcome outcome = run(false);
    EXPECT_TRUE(outcome.allWritten());
    EXPECT_EQ(outcome.pagesUnchanged, 0);
    EXPECT_EQ(outcome.pagesWritten, static_cast<int>(areas.size()));
    expectSiteOfFullRun();
}

// A description comes from the archive's bytes: an archive written anew under its
// old name, size and date still gives the page its new description.
TEST_F(IncrementalRun, AnArchiveWrittenAnewGivesItsNewDescription) {
    areas = {Area{"game", "N", "game.html"}};
    app.write("gacfg.dat", crlfLines({"Games", "lists\\game.bbs", "N", "/files/", "game.html"}));
    app.write("lists/game.bbs", crlfLines({"GAME.ZIP"}));
    app.write("lists.ini",
              crlfLines({"[lists\\game.bbs]", "files = files", "descriptions = archive"}));
    const auto writeArchive = [&](std::string_view text) {
        test::TestArchive archive(app / "files" / "GAME.ZIP", test::ArchiveKind::StoredZip);
        archive.add("FILE_ID.DIZ", text);
    };
    writeArchive("Version one\r\n");
    ASSERT_TRUE(run(false).allWritten());
    const auto before = std::filesystem::last_write_time(app / "files" / "GAME.ZIP");
    const auto size = std::filesystem::file_size(app / "files" / "GAME.ZIP");
    writeArchive("Version two\r\n");
    std::filesystem::last_write_time(app / "files" / "GAME.ZIP", before);
    ASSERT_EQ(std::filesystem::file_size(app / "files" / "GAME.ZIP"), size);

    const RunOutcome outcome = run(false);
    EXPECT_EQ(outcome.pagesWritten, 1);
    // Lower-cased, as case = lower reads it.
    EXPECT_NE(app.read("www/game.html").find("version two"), std::string::npos);
    expectSiteOfFullRun();
}

// An archive's description is kept in its folder's file with the file as the system
// shows it: a run after the list changed does not open an archive as the last run read it
// (the record's text shows, here one the test put there), but opens one written anew.
TEST_F(IncrementalRun, OnlyANewOrChangedArchiveIsOpened) {
    areas = {Area{"game", "N", "game.html"}};
    app.write("gacfg.dat", crlfLines({"Games", "lists\\game.bbs", "N", "/files/", "game.html"}));
    app.write("lists/game.bbs", crlfLines({"GAME.ZIP"}));
    app.write("lists.ini",
              crlfLines({"[lists\\game.bbs]", "files = files", "descriptions = archive"}));
    const std::filesystem::path game = app / "files" / "GAME.ZIP";
    const auto writeArchive = [&](std::string_view text) {
        test::TestArchive archive(game, test::ArchiveKind::Zip);
        archive.add("FILE_ID.DIZ", text);
    };
    writeArchive("Version one\r\n");
    ASSERT_TRUE(run(false).allWritten());
    EXPECT_NE(app.read("www/game.html").find("version one"), std::string::npos);

    FolderDescriptions kept = keptDescriptions();
    ASSERT_TRUE(kept.contains("GAME.ZIP"));
    kept["GAME.ZIP"].text = "As kept\r\n";
    keepDescriptions(kept);
    app.write("lists/game.bbs", crlfLines({"GAME.ZIP", "NEW.ZIP  Added"}));
    ASSERT_EQ(run(false).pagesWritten, 1);
    EXPECT_NE(app.read("www/game.html").find("as kept"), std::string::npos);

    writeArchive("Version two\r\n");
    ASSERT_EQ(run(false).pagesWritten, 1);
    EXPECT_NE(app.read("www/game.html").find("version two"), std::string::npos);
    expectSiteOfFullRun();
}

// The check takes what the last run read of an archive where it still holds, a trouble
// too, so that its findings are the ones the archives give; it leaves the kept files alone.
TEST_F(IncrementalRun, TheCheckTakesTheDescriptionsTheRunKept) {
    app.write("gacfg.dat", crlfLines({"Games", "lists\\game.bbs", "N", "/files/", "game.html"}));
    app.write("lists/game.bbs", crlfLines({"GAME.ZIP", "OLD.ARJ", "NEW.ZIP"}));
    app.write("lists.ini",
              crlfLines({"[lists\\game.bbs]", "files = files", "descriptions = archive"}));
    const std::filesystem::path game = app / "files" / "GAME.ZIP";
    {
        test::TestArchive archive(game, test::ArchiveKind::Zip);
        archive.add("FILE_ID.DIZ", "A game\r\n");
    }
    app.write("files/OLD.ARJ", std::string("\x60\xEA", 2) + "arj");
    ASSERT_TRUE(run(false).allWritten());
    const std::filesystem::path file = descriptionsFile();
    FolderDescriptions kept = keptDescriptions();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept.at("OLD.ARJ").trouble, ArchiveTrouble::Unsupported);
    keepDescriptions(kept);
    // An upload after the run is opened.
    {
        test::TestArchive archive(app / "files" / "NEW.ZIP", test::ArchiveKind::Zip);
        archive.add("FILE_ID.DIZ", "New\r\n");
    }
    struct Checked {
        std::vector<std::string> findings;
        int described = 0;
        bool operator==(const Checked&) const = default;
    };
    const auto check = [&] {
        Checked checked;
        const BoardCheckOutcome outcome =
            checkLists(app.path(), [&](const std::filesystem::path&, const ListFinding& finding) {
                if (finding.kind == FindingKind::Archive) {
                    checked.findings.push_back(finding.text);
                }
            });
        EXPECT_EQ(outcome.areas.size(), 1u);
        checked.described = outcome.areas.empty() ? -1 : outcome.areas[0].fromArchives;
        return checked;
    };
    const std::string keptBytes = test::readFile(file);
    const std::string parts = app.listing(KeptPartsFolderName);
    const auto keptOnDisk = fileOnDisk(file);
    const Checked withKept = check();
    EXPECT_EQ(test::readFile(file), keptBytes);
    EXPECT_EQ(fileOnDisk(file), keptOnDisk);
    EXPECT_EQ(app.listing(KeptPartsFolderName), parts);
    EXPECT_EQ(withKept.described, 2);
    EXPECT_EQ(withKept.findings,
              std::vector<std::string>{"OLD.ARJ gives no description from the archive: a kind "
                                       "of archive that cannot be read"});
    std::filesystem::remove(file);
    EXPECT_EQ(check(), withKept);
    EXPECT_FALSE(std::filesystem::exists(file)) << "the check wrote what it read";

    // What the file says is what the check tells, without opening the archive.
    kept.at("GAME.ZIP").text.clear();
    kept.at("GAME.ZIP").trouble = ArchiveTrouble::Damaged;
    keepDescriptions(kept);
    const Checked asKept = check();
    EXPECT_EQ(asKept.described, 1);
    EXPECT_NE(std::find(asKept.findings.begin(), asKept.findings.end(),
                        "GAME.ZIP gives no description from the archive: damaged or truncated"),
              asKept.findings.end());
}

// A folder's descriptions file that cannot be trusted is read as none: the archives
// are opened again, and the page is a full run's. One that can is taken, here with a
// text the test put there.
TEST_F(IncrementalRun, ASpoiltDescriptionsFileGivesTheArchivesOwnDescriptions) {
    writeArchiveBoard({{"game", "files", {"GAME.ZIP"}}});
    writeArchive("files", "GAME.ZIP", "Version one\r\n");
    ASSERT_TRUE(run(false).allWritten());
    FolderDescriptions kept = keptDescriptions();
    ASSERT_TRUE(kept.contains("GAME.ZIP"));
    kept["GAME.ZIP"].text = "As kept\r\n";
    keepDescriptions(kept);
    const std::string sealed = test::readFile(descriptionsFile());
    const auto rewrite = [this](const std::string& text) {
        app.write(std::filesystem::relative(descriptionsFile(), app.path()).string(), text);
    };
    TempFolder otherApp;
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* shown;
    };
    const Case cases[] = {
        {"as written", [] {}, "as kept"},
        {"deleted", [this] { std::filesystem::remove(descriptionsFile()); }, "version one"},
        {"cut short", [&] { rewrite(sealed.substr(0, sealed.size() - 8)); }, "version one"},
        {"a byte changed",
         [&] {
             std::string text = sealed;
             text[text.find("As kept")] = 'I';
             rewrite(text);
         },
         "version one"},
        {"of another folder",
         [&] {
             ASSERT_TRUE(writeDescriptionsFile(FileSystem::system(), descriptionsFile(), app.path(),
                                               canonicalKey(app / "www"), kept)
                             .isOk());
         },
         "version one"},
        {"of another app folder",
         [&] {
             ASSERT_TRUE(writeDescriptionsFile(FileSystem::system(), descriptionsFile(),
                                               otherApp.path(), canonicalKey(app / "files"), kept)
                             .isOk());
         },
         "version one"},
    };
    int version = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rewrite(sealed);
        c.spoil();
        // A list changed, so that the page is written and its archives looked up.
        app.write("lists/game.bbs",
                  crlfLines({"GAME.ZIP", "NEW" + std::to_string(version++) + ".ZIP"}));
        ASSERT_TRUE(run(false).allWritten());
        EXPECT_NE(app.read("www/game.html").find(c.shown), std::string::npos);
        if (std::string_view(c.shown) != "as kept") {
            EXPECT_EQ(keptDescriptions().at("GAME.ZIP").text, "Version one\r\n");
            expectSiteOfFullRun();
        }
    }
}

// Two areas whose lists name files of one folder share its file, loaded once: what
// the one area's run keeps of the other's archives stays while that one is not read.
TEST_F(IncrementalRun, TwoAreasSharingAFolderShareItsDescriptionsFile) {
    writeArchive("files", "GAME.ZIP", "A game\r\n");
    writeArchive("files", "TOOL.ZIP", "A tool\r\n");
    const auto board = [this](std::vector<std::string> games, std::vector<std::string> tools) {
        writeArchiveBoard(
            {{"games", "files", std::move(games)}, {"tools", ".\\files", std::move(tools)}});
    };
    board({"GAME.ZIP"}, {"TOOL.ZIP"});
    ASSERT_TRUE(run(false).allWritten());
    ASSERT_EQ(descriptionsFiles(), std::vector<std::filesystem::path>{descriptionsFile()});
    FolderDescriptions kept = keptDescriptions();
    ASSERT_EQ(kept.size(), 2u);
    kept.at("TOOL.ZIP").text = "Tool as kept\r\n";
    keepDescriptions(kept);
    const FolderDescriptions settled = keptDescriptions();
    const auto asKept = fileOnDisk(descriptionsFile());

    // Its last entry as before, so that the separator the next area begins with stays.
    board({"GONE.ZIP", "GAME.ZIP"}, {"TOOL.ZIP"});
    RunOutcome outcome = run(false);
    EXPECT_TRUE(outcome.allWritten());
    EXPECT_EQ(outcome.pagesWritten, 1);
    EXPECT_EQ(fileOnDisk(descriptionsFile()), asKept);
    EXPECT_EQ(keptDescriptions(), settled);

    board({"GONE.ZIP", "GAME.ZIP"}, {"TOOL.ZIP", "GONE.ZIP"});
    outcome = run(false);
    EXPECT_TRUE(outcome.allWritten());
    EXPECT_EQ(outcome.pagesWritten, 1);
    EXPECT_NE(app.read("www/tools.html").find("tool as kept"), std::string::npos);

    // An upload changes the folder of both.
    writeArchive("files", "NEW.ZIP", "A new game\r\n");
    board({"GAME.ZIP", "NEW.ZIP"}, {"TOOL.ZIP"});
    outcome = run(false);
    EXPECT_TRUE(outcome.allWritten());
    EXPECT_EQ(outcome.pagesWritten, 2);
    EXPECT_NE(app.read("www/games.html").find("a new game"), std::string::npos);
    kept = keptDescriptions();
    EXPECT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept.at("NEW.ZIP").text, "A new game\r\n");
}

// The file of a folder that no area of the run takes descriptions from any more goes;
// nothing else in the kept parts' folder does.
TEST_F(IncrementalRun, AFoldersDescriptionsFileGoesWithItsLastArea) {
    writeArchive("files/a", "A.ZIP", "In a\r\n");
    writeArchive("files/b", "B.ZIP", "In b\r\n");
    const ArchiveArea a{"a", "files\\a", {"A.ZIP"}};
    const ArchiveArea b{"b", "files\\b", {"B.ZIP"}};
    writeArchiveBoard({a, b});
    ASSERT_TRUE(run(false).allWritten());
    const std::vector<std::filesystem::path> both = descriptionsFiles();
    ASSERT_EQ(both.size(), 2u);
    app.write(std::string(KeptPartsFolderName) + "/notes.txt", "mine\n");

    writeArchiveBoard({a});
    ASSERT_TRUE(run(false).allWritten());
    EXPECT_EQ(descriptionsFiles(), std::vector<std::filesystem::path>{descriptionsFile("files/a")});
    // An area that no longer takes them from the archives names its folder no more.
    writeArchiveBoard({a});
    app.write("lists.ini", crlfLines({"[lists\\a.bbs]", "files = files\\a"}));
    ASSERT_TRUE(run(false).allWritten());
    EXPECT_EQ(descriptionsFiles(), std::vector<std::filesystem::path>{});
    EXPECT_EQ(app.read(std::string(KeptPartsFolderName) + "/notes.txt"), "mine\n");
}

// A folder's file is written when what it holds changes, and only then: an upload
// written anew rewrites its folder's file, and another folder's stays as it was.
TEST_F(IncrementalRun, AChangedUploadRewritesOnlyItsFoldersDescriptionsFile) {
    writeArchive("files/a", "A.ZIP", "In a\r\n");
    writeArchive("files/b", "B.ZIP", "In b\r\n");
    writeArchiveBoard({{"a", "files\\a", {"A.ZIP"}}, {"b", "files\\b", {"B.ZIP"}}});
    ASSERT_TRUE(run(false).allWritten());
    keepDescriptions(keptDescriptions("files/a"), "files/a");
    keepDescriptions(keptDescriptions("files/b"), "files/b");
    const auto a = fileOnDisk(descriptionsFile("files/a"));
    const auto b = fileOnDisk(descriptionsFile("files/b"));
    ASSERT_TRUE(a && b);
    // Written once more, so that the inputs of both pages change.
    app.write("pcfg.dat", crlfLines({"Other board", "http://board.example", "sysop@board.example",
                                     "www", "true"}));
    RunOutcome outcome = run(false);
    EXPECT_EQ(outcome.pagesWritten, 2);
    EXPECT_EQ(fileOnDisk(descriptionsFile("files/a")), a);
    EXPECT_EQ(fileOnDisk(descriptionsFile("files/b")), b);

    writeArchive("files/a", "A.ZIP", "Changed\r\n");
    outcome = run(false);
    EXPECT_EQ(outcome.pagesWritten, 1);
    EXPECT_NE(fileOnDisk(descriptionsFile("files/a")), a);
    EXPECT_EQ(keptDescriptions("files/a").at("A.ZIP").text, "Changed\r\n");
    EXPECT_EQ(fileOnDisk(descriptionsFile("files/b")), b);
    EXPECT_NE(app.read("www/a.html").find("changed"), std::string::npos);
    expectSiteOfFullRun();
}

// A list's digest is kept with its file's times: a list changed since is read again,
// and so is one the last run read in the instant it changed, whose times a change in
// that same instant would not have moved.
TEST_F(IncrementalRun, AListIsReadAgainUnlessItIsAsTheLastRunReadItLongAfterItChanged) {
    const std::filesystem::path file = app / RunRecordFileName;
    const std::filesystem::path list = app / "lists" / (areas[0].list + ".bbs");
    enum class Kept { AsBefore, AsNow };
    struct Case {
        const char* name;
        Kept onDisk;
        std::uint64_t readAfterChange;
    };
    const Case cases[] = {
        {"changed since it was read", Kept::AsBefore, 10 * FileSettleNs},
        {"read as it changed", Kept::AsNow, FileSettleNs / 2},
    };
    int version = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(run(false).allWritten());
        RunRecord record = readRunRecord(file, app.path());
        ASSERT_TRUE(record.files.contains(list.string()));
        entries[areas[0].list].front() = "PROJX99" + std::to_string(version++) + ".ZIP";
        writeList(areas[0]);
        FileRecord& kept = record.files[list.string()];
        const FileOnDisk now = *fileOnDisk(list);
        if (c.onDisk == Kept::AsNow) {
            kept.onDisk = now;
        }
        kept.readNs = now.changedNs + c.readAfterChange;
        ASSERT_TRUE(writeRunRecord(FileSystem::system(), file, app.path(), record).isOk());
        EXPECT_GE(run(false).pagesWritten, 1);
        expectSiteOfFullRun();
    }
    // As the last run read it long after it changed, the list is not read: the digest
    // kept for it is taken, here one of other bytes.
    EXPECT_EQ(run(false).pagesWritten, 0);
    RunRecord record = readRunRecord(file, app.path());
    FileRecord& kept = record.files.at(list.string());
    kept.readNs = kept.onDisk.changedNs + 10 * FileSettleNs;
    kept.bytes.low ^= 1;
    ASSERT_TRUE(writeRunRecord(FileSystem::system(), file, app.path(), record).isOk());
    EXPECT_EQ(run(false).pagesWritten, 1);
}

// The page after an area begins with a separator that looks at the start of the area's
// last name alone: an entry added at the list's end rebuilds that page only where the
// start changed.
TEST_F(IncrementalRun, ThePageAfterIsRebuiltOnlyWhereTheLastNamesStartChanged) {
    chosenReadings.clear();
    writeReadings();
    struct Case {
        const char* name;
        bool sameStart;
        int written;
    };
    const Case cases[] = {{"same start", true, 1}, {"another start", false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(run(false).allWritten());
        std::vector<std::string>& names = entries[areas[0].list];
        const std::string start = names.back().substr(0, 5);
        const std::string other = start == "TOOLS" ? "GAMEA" : "TOOLS";
        names.push_back((c.sameStart ? start : other) + "999.ZIP");
        writeList(areas[0]);
        EXPECT_EQ(run(false).pagesWritten, c.written);
        expectSiteOfFullRun();
    }
}

// A page the run leaves alone is recorded as the run looked at it: one edited by hand
// while the run goes on is written again by the next, whether this run writes its
// record anew (another list changed) or leaves it.
TEST_F(IncrementalRun, APageEditedDuringTheRunIsWrittenAgainByTheNext) {
    extras = SiteExtras{false, std::nullopt, false, true};
    const Area& edited = areas[1];
    const Area& changed = areas[3];
    for (const bool otherChanged : {false, true}) {
        SCOPED_TRACE(otherChanged ? "another list changed" : "nothing else changed");
        ASSERT_TRUE(run(false).allWritten());
        if (otherChanged) {
            entries[changed.list].push_back(newName());
            writeList(changed);
        }
        EditingFileSystem editing(app / KeptPartsFolderName,
                                  [&] { app.write("www/" + edited.page, "edited by hand"); });
        ASSERT_TRUE(run(false, editing).allWritten());
        ASSERT_TRUE(editing.edited());
        ASSERT_EQ(app.read("www/" + edited.page), "edited by hand");
        EXPECT_GE(run(false).pagesWritten, 1);
        expectSiteOfFullRun();
    }
}

// Another build of the program under the same version number may write other bytes.
TEST_F(IncrementalRun, AnotherBuildOfTheProgramWritesEveryPage) {
    ASSERT_TRUE(run(false).allWritten());
    const std::filesystem::path file = app / RunRecordFileName;
    RunRecord record = readRunRecord(file, app.path());
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    ASSERT_TRUE(record.files.contains(program));
    // As if the last run's program had other bytes, read long after it was built.
    FileRecord& kept = record.files[program];
    kept.readNs = kept.onDisk.changedNs + 10 * FileSettleNs;
    kept.bytes.high ^= 1;
    ASSERT_TRUE(writeRunRecord(FileSystem::system(), file, app.path(), record).isOk());
    EXPECT_EQ(run(false).pagesUnchanged, 0);
}

TEST_F(IncrementalRun, FullBuildsEveryPageAndTheRecordStaysOutOfTheWebRoot) {
    ASSERT_TRUE(run(false).allWritten());
    const RunOutcome full = run(true);
    EXPECT_EQ(full.pagesUnchanged, 0);
    EXPECT_EQ(full.pagesWritten, static_cast<int>(areas.size()));
    EXPECT_TRUE(app.exists(RunRecordFileName));
    EXPECT_FALSE(app.exists(std::string("www/") + RunRecordFileName));
    EXPECT_EQ(run(false).pagesWritten, 0);
}

// A page built whatever its inputs takes its list's digest from the bytes it reads,
// and the record holds that digest, as the key of its kept parts does: a list
// rewritten before its page reads it is recorded as the page read it, and one
// rewritten after is read again next time.
TEST_F(IncrementalRun, TheRecordHoldsTheDigestOfTheBytesThePageWasBuiltFrom) {
    using When = ListRewritingFileSystem::When;
    struct Case {
        const char* name;
        When when;
        bool withExtras;
        bool pageShowsTheRewrite;
    };
    const Case cases[] = {
        {"rewritten as its page is created", When::PageCreated, false, true},
        {"rewritten as its page goes in place", When::PageInPlace, false, false},
        {"with the site's extras, rewritten as its page is created", When::PageCreated, true, true},
        {"with the site's extras, rewritten as it goes in place", When::PageInPlace, true, false},
    };
    Area& area = areas[0];
    const std::filesystem::path list = app / "lists" / (area.list + ".bbs");
    int version = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        extras = c.withExtras ? SiteExtras{true, 3, true, true} : SiteExtras{};
        const std::string rewritten = "REWRIT" + std::to_string(version++) + ".ZIP";
        const std::string bytesBefore = listText(area);
        ListRewritingFileSystem rewriting(area.page, c.when, [&] {
            entries[area.list].front() = rewritten;
            writeList(area);
        });
        ASSERT_TRUE(run(true, rewriting).allWritten());
        std::string page = app.read("www/" + area.page);
        std::transform(page.begin(), page.end(), page.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        EXPECT_EQ(page.find(rewritten) != std::string::npos, c.pageShowsTheRewrite);
        app.write("expected.bbs", c.pageShowsTheRewrite ? listText(area) : bytesBefore);
        DigestValue pageRead;
        ASSERT_TRUE(digestOfFile(app / "expected.bbs", pageRead));
        const RunRecord record = readRunRecord(app / RunRecordFileName, app.path());
        ASSERT_TRUE(record.files.contains(list.string()));
        EXPECT_EQ(record.files.at(list.string()).bytes, pageRead);
        // Rebuilt, or left as it is; the page after it may take another separator.
        const RunOutcome next = run(false);
        if (c.pageShowsTheRewrite) {
            EXPECT_EQ(next.pagesWritten, 0);
            EXPECT_EQ(next.areasFromKeptParts, c.withExtras ? static_cast<int>(areas.size()) : 0);
        } else {
            EXPECT_GE(next.pagesWritten, 1);
        }
        expectSiteOfFullRun();
    }
}

// With the totals, a list is read for them and then for the page's entries. A list
// rewritten in between gives a page whose totals and entries come from the same bytes,
// the record's digest theirs, and the site's extras hear those bytes as well: a rewrite
// in place is read again, a rewrite by rename not at all (the page's descriptor still
// reads the old file). A list that keeps changing leaves its page as it was after a few
// tries (with the extras, after a second rewrite), with nothing kept of it, so that
// the next run builds it.
TEST_F(IncrementalRun, ThePageOfAListRewrittenBetweenItsReadingsIsOfOneReading) {
    enum class How { InPlace, ByRename };
    struct Case {
        const char* name;
        How how;
        bool everyExtra;  // else the totals alone
        bool full;        // else the area's list changed since the last run
        int rewrites;
        bool pageShowsTheRewrite;
        bool pageFails;
    };
    const Case cases[] = {
        {"in place, totals", How::InPlace, false, true, 1, true, false},
        {"in place, every extra", How::InPlace, true, true, 1, true, false},
        {"in place, a changed list", How::InPlace, true, false, 1, true, false},
        {"by rename, totals", How::ByRename, false, true, 1, false, false},
        {"by rename, every extra", How::ByRename, true, true, 1, false, false},
        {"by rename, a changed list", How::ByRename, false, false, 1, false, false},
        {"in place, twice, totals", How::InPlace, false, true, 2, true, false},
        // The extras heard the entries of the second bytes, which the list no longer holds.
        {"in place, twice, every extra", How::InPlace, true, true, 2, false, true},
        {"in place, every time, totals", How::InPlace, false, true, 100, false, true},
        {"in place, every time, every extra", How::InPlace, true, false, 100, false, true},
    };
    Area& area = areas[0];
    const std::filesystem::path list = app / "lists" / (area.list + ".bbs");
    int version = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        extras =
            c.everyExtra ? SiteExtras{true, 3, true, true} : SiteExtras{true, {}, false, false};
        ASSERT_TRUE(run(false).allWritten());
        const std::string pageBefore = app.read("www/" + area.page);
        if (!c.full) {
            entries[area.list].push_back(newName());
            writeList(area);
        }
        const std::string bytesBefore = listText(area);
        // An entry more: the totals change with the bytes.
        RewriteBetweenReadings rewriting(list, c.rewrites, [&] {
            entries[area.list].push_back("REWRIT" + std::to_string(version++) + ".ZIP");
            if (c.how == How::InPlace) {
                writeList(area);
            } else {
                app.write("lists/new.bbs", listText(area));
                std::filesystem::rename(app / "lists" / "new.bbs", list);
            }
        });
        const RunOutcome outcome = run(c.full, rewriting);
        ASSERT_EQ(outcome.failures.size(), c.pageFails ? 1u : 0u);
        if (c.pageFails) {
            EXPECT_NE(outcome.failures[0].message().find("changed while the page was made"),
                      std::string::npos)
                << outcome.failures[0].message();
            EXPECT_EQ(app.read("www/" + area.page), pageBefore);
            EXPECT_FALSE(readRunRecord(app / RunRecordFileName, app.path())
                             .pages.contains((app / "www" / area.page).string()));
        } else {
            EXPECT_EQ(rewriting.left(), 0);
            // The site is a full run's of the bytes the page shows.
            const std::string bytesNow = listText(area);
            app.write("lists/" + area.list + ".bbs",
                      c.pageShowsTheRewrite ? bytesNow : bytesBefore);
            expectSiteOfFullRun();
            app.write("lists/" + area.list + ".bbs", bytesNow);
        }
        // The run after builds what needs it and leaves a correct site.
        run(false);
        expectSiteOfFullRun();
        EXPECT_EQ(run(false).pagesWritten, 0);
    }
}

// A list large enough to be read in chunks, its lines written by helper threads, is
// digested as its one reader reads it.
TEST_F(IncrementalRun, AListReadInChunksIsRecordedAsRead) {
    chosenReadings.clear();
    writeReadings();
    std::vector<std::string>& names = entries[areas[0].list];
    while (names.size() < 40000) {
        names.push_back(newName());
    }
    writeList(areas[0]);
    const std::filesystem::path list = app / "lists" / (areas[0].list + ".bbs");
    ASSERT_GT(std::filesystem::file_size(list), 1024u * 1024u);
    jobs = 16;
    ASSERT_TRUE(run(true).allWritten());
    DigestValue bytes;
    ASSERT_TRUE(digestOfFile(list, bytes));
    const RunRecord record = readRunRecord(app / RunRecordFileName, app.path());
    ASSERT_TRUE(record.files.contains(list.string()));
    EXPECT_EQ(record.files.at(list.string()).bytes, bytes);
    EXPECT_EQ(run(false).pagesWritten, 0);
}

// A run that builds every page reads each list once, for its page and its digest alike.
TEST_F(IncrementalRun, AFullRunReadsEachListOnce) {
    chosenReadings.clear();
    writeReadings();
    jobs = 1;
    std::vector<std::filesystem::path> lists;
    for (const Area& area : areas) {
        lists.push_back(app / "lists" / (area.list + ".bbs"));
    }
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "--full" : "no record");
        if (!full) {
            std::filesystem::remove(app / RunRecordFileName);
        }
        const OpenCount opens(lists);
        ASSERT_TRUE(opens.watching());
        ASSERT_TRUE(run(full).allWritten());
        for (const auto& [list, count] : opens.counts()) {
            EXPECT_EQ(count, 1) << list;
        }
    }
}

}  // namespace
}  // namespace kolvane
