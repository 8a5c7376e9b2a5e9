// An area's parts of the site's files kept between runs: what is kept comes back as
// it was, and a file that is not complete, of other inputs, or kept on a later day
// than the run's does not fit, so that the area's list is read instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/site/KeptParts.h"
#include "tests/support/TempFolder.h"

namespace kolvane {
namespace {

using namespace std::chrono_literals;
using test::TempFolder;

// Two halves, so that the cases below can change one and leave the other.
const DigestValue Key{1, 2};
// The day the parts are kept on; the candidates' dates lie on either side of it.
const CalendarDate Day{2026y / 12 / 24};

class KeptPartsTest : public testing::Test {
protected:
    std::filesystem::path file() const { return keptPartsFile(app.path(), 3); }

    // The writer takes the parts as they come and commit, last, the area's totals and the key.
    // Calling it again puts a whole new file in place of one a test has spoiled.
    void keep() {
        KeptPartsWriter writer(FileSystem::system(), file(), Day);
        writer.addJson("\n    {\"entry\": 1}");
        // Beyond one block of the file.
        writer.addSearch(std::string(100 * 1024, 's'));
        writer.addCandidate(NewFile{3, 7, "GAME.ZIP", "/f/GAME.ZIP", 1234.0, 2026y / 12 / 30,
                                    "Line one\nLine two"});
        // No size and no description: the absent size must come back as absent, not as zero.
        writer.addCandidate(
            NewFile{3, 8, "NOSIZE.ZIP", "/f/NOSIZE.ZIP", std::nullopt, 2026y / 12 / 20, ""});
        // The totals differ from one another and from zero, so that one lost or read into
        // another's place shows.
        AreaSiteParts area;
        area.listRead = true;
        area.totals.files = 9;
        area.totals.bytes = 1234.5;
        area.totals.sizedFiles = 8;
        area.totals.newest = 2026y / 12 / 30;
        ASSERT_TRUE(writer.commit(area, Key).isOk());
    }

    TempFolder app;
};

TEST_F(KeptPartsTest, WhatIsKeptComesBack) {
    keep();
    ASSERT_TRUE(keptPartsFit(file(), Key, Day));
    std::string json;
    std::string search;
    std::vector<NewFile> candidates;
    // The functions append, since a long text may come in more than one piece.
    const KeptPartsSink sink{[&](std::string_view text) { json += text; },
                             [&](std::string_view text) { search += text; },
                             [&](NewFile&& file) { candidates.push_back(std::move(file)); }};
    AreaSiteParts area;
    area.areaNumber = 3;
    ASSERT_TRUE(readKeptParts(file(), sink, area).isOk());
    EXPECT_EQ(json, "\n    {\"entry\": 1}");
    EXPECT_EQ(search, std::string(100 * 1024, 's'));
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].areaNumber, 3);
    EXPECT_EQ(candidates[0].number, 7);
    EXPECT_EQ(candidates[0].name, "GAME.ZIP");
    EXPECT_EQ(candidates[0].link, "/f/GAME.ZIP");
    EXPECT_EQ(candidates[0].size, 1234.0);
    EXPECT_EQ(candidates[0].date, 2026y / 12 / 30);
    EXPECT_EQ(candidates[0].description, "Line one\nLine two");
    EXPECT_EQ(candidates[1].size, std::nullopt);
    EXPECT_TRUE(area.listRead);
    EXPECT_EQ(area.totals.files, 9);
    EXPECT_EQ(area.totals.bytes, 1234.5);
    EXPECT_EQ(area.totals.sizedFiles, 8);
    EXPECT_EQ(area.totals.newest, 2026y / 12 / 30);
}

// A text no file takes is passed over, not read; what follows it still comes, and a
// file cut inside it still fails.
TEST_F(KeptPartsTest, ATextWithoutItsFunctionIsPassedOver) {
    keep();
    std::string json;
    int candidates = 0;
    KeptPartsSink sink;
    sink.json = [&](std::string_view text) { json += text; };
    sink.candidate = [&](NewFile&&) { ++candidates; };
    AreaSiteParts area;
    ASSERT_TRUE(readKeptParts(file(), sink, area).isOk());
    EXPECT_EQ(json, "\n    {\"entry\": 1}");
    EXPECT_EQ(candidates, 2);
    EXPECT_EQ(area.totals.files, 9);

    // The json is a few bytes and the search text 100 KiB, so a cut at 60 KiB falls inside the
    // search text. Passing over it must notice the missing bytes, which a mere seek beyond the end
    // would not.
    std::filesystem::resize_file(file(), 60 * 1024);
    EXPECT_FALSE(readKeptParts(file(), sink, area).isOk());
}

TEST_F(KeptPartsTest, AFileThatDoesNotFitIsNotTaken) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> spoil;
        DigestValue key;
        CalendarDate today;
        bool fits;
    };
    // Gives a function that takes that many bytes off the file's end, whatever its length.
    const auto cut = [](size_t bytes) {
        return [bytes](const std::filesystem::path& file) {
            std::filesystem::resize_file(file, std::filesystem::file_size(file) - bytes);
        };
    };
    const auto none = [](const std::filesystem::path&) {};
    // Parts kept on 24 December serve a run on the 29th but not one on the 23rd. The key is tried
    // with one half wrong at a time, {1, 3} and {7, 2}, so a comparison of one half alone would
    // fail here. The cut cases keep the right key and day, so the file's end alone makes them not
    // fit.
    const Case cases[] = {
        {"as kept", none, Key, Day, true},
        {"a later day", none, Key, std::chrono::sys_days(Day) + std::chrono::days(5), true},
        {"an earlier day", none, Key, std::chrono::sys_days(Day) - std::chrono::days(1), false},
        {"other inputs", none, DigestValue{1, 3}, Day, false},
        {"other inputs, the key's other half", none, DigestValue{7, 2}, Day, false},
        {"cut short by a byte", cut(1), Key, Day, false},
        {"cut short by its totals", cut(45), Key, Day, false},
        {"missing", [](const std::filesystem::path& file) { std::filesystem::remove(file); }, Key,
         Day, false},
        {"empty", [](const std::filesystem::path& file) { std::filesystem::resize_file(file, 0); },
         Key, Day, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew each round, since the case before may have cut or removed it.
        keep();
        c.spoil(file());
        EXPECT_EQ(keptPartsFit(file(), c.key, c.today), c.fits);
    }
}

TEST(MayBecomeNew, TheDaysOfTheRunAndAfter) {
    const int days = 3;
    // With three days and a run on the 24th, the 21st is the earliest date that still counts; the
    // 20th is four days back. A run on the 23rd would count the 20th too, so parts kept on a later
    // day may lack a file it needs.
    EXPECT_TRUE(mayBecomeNew(2026y / 12 / 21, Day, days));
    EXPECT_FALSE(mayBecomeNew(2026y / 12 / 20, Day, days));
    EXPECT_TRUE(mayBecomeNew(2027y / 1 / 30, Day, days));  // dated after the run
}

}  // namespace
}  // namespace kolvane
