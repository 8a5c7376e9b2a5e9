#include "core/site/OrderedParts.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <thread>
#include <vector>

#include "tests/support/StringFile.h"
#include "tests/support/TempFolder.h"

namespace kolvane {
namespace {

using test::StringFile;
using test::TempFolder;

using Placed = std::map<int, std::pair<std::uint64_t, std::uint64_t>>;

// Three areas begun and finished in the order given ("b2" begins area 2, "f2" finishes
// it, "e2" ends it and leaves the copying to a later one, "c2" is area 2 as bytes of
// another file); each writes "<n" at its beginning, "n" when it appends and "n>" at
// its end. `placed`: where each part went.
std::string partsIn(const std::vector<std::string>& steps, Placed* placed = nullptr) {
    TempFolder scratch;
    StringFile file;
    EXPECT_TRUE(file.append("head ").isOk());
    scratch.write("old", "old <2222><3333> old");
    const int old = ::open((scratch / "old").c_str(), O_RDONLY | O_CLOEXEC);
    OrderedParts parts(file, scratch.path(), 0, 5);
    std::map<int, OrderedParts::Part*> begun;
    for (const std::string& step : steps) {
        const int number = step[1] - '0';
        const std::string n(1, step[1]);
        if (step[0] == 'c') {
            parts.beginCopied(number, old, 4 + 6 * static_cast<std::uint64_t>(number - 2), 6);
        } else if (step[0] == 'b') {
            begun[number] = &parts.begin(number, "<" + n, n + ">");
            parts.append(*begun[number], n);
        } else if (step[0] == 'e') {
            parts.append(*begun[number], n);
            parts.end(*begun[number]);
        } else {
            parts.append(*begun[number], n);
            parts.finish(*begun[number]);
        }
    }
    EXPECT_TRUE(parts.close(" end").isOk());
    ::close(old);
    if (placed != nullptr) {
        for (const auto& [number, where] : parts.placed()) {
            (*placed)[number] = {where.offset, where.size};
        }
    }
    return file.text;
}

TEST(OrderedParts, ComeOutInAreaOrderWhateverOrderTheyAreWrittenIn) {
    const std::string inOrder = "head <1111><2222><3333> end";
    EXPECT_EQ(partsIn({"b1", "f1", "b2", "f2", "b3", "f3"}), inOrder);
    EXPECT_EQ(partsIn({"b1", "b2", "b3", "f3", "f2", "f1"}), inOrder);
    EXPECT_EQ(partsIn({"b2", "b1", "f2", "b3", "f1", "f3"}), inOrder);
    EXPECT_EQ(partsIn({"b3", "f3", "b2", "f2", "b1", "f1"}), inOrder);
    // Area 2 begins while 1 is due and stays in its scratch file after 1 ends.
    EXPECT_EQ(partsIn({"b1", "b2", "f1", "b3", "f3", "f2"}), inOrder);
    // Ended parts wait for the next one that copies, or for the close.
    EXPECT_EQ(partsIn({"b1", "b2", "b3", "e1", "e2", "f3"}), inOrder);
    EXPECT_EQ(partsIn({"b1", "b2", "b3", "e2", "e3", "e1"}), inOrder);
}

TEST(OrderedParts, TellWhereEachPartWentWithPartsCopiedFromAnotherFileAmongThem) {
    const std::vector<std::vector<std::string>> orders = {
        {"b1", "f1", "c2", "b3", "f3"},
        {"b3", "f3", "c2", "b1", "f1"},
        {"c2", "c3", "b1", "f1"},
        {"b1", "c3", "c2", "e1"},
    };
    for (const std::vector<std::string>& order : orders) {
        SCOPED_TRACE(order.front() + " " + order[1] + " " + order[2]);
        Placed placed;
        EXPECT_EQ(partsIn(order, &placed), "head <1111><2222><3333> end");
        EXPECT_EQ(placed, (Placed{{1, {5, 6}}, {2, {11, 6}}, {3, {17, 6}}}));
    }
}

// Parts of a few hundred kilobytes each, more than a scratch file's buffer, so that
// those that wait go through their files: with no memory, with memory for a few of
// them (the others spill, some after they have held memory) and for all.
class OrderedPartsOnThreads : public testing::TestWithParam<size_t> {};

TEST_P(OrderedPartsOnThreads, ComeOutInAreaOrder) {
    TempFolder scratch;
    StringFile file;
    OrderedParts parts(file, scratch.path(), GetParam());
    constexpr int Areas = 40;
    constexpr int Appends = 40000;
    std::vector<std::thread> threads;
    for (int number = Areas; number >= 1; --number) {
        threads.emplace_back([&parts, number] {
            const std::string n = std::to_string(number);
            OrderedParts::Part& part = parts.begin(number, "<" + n, ">");
            for (int i = 0; i < Appends; ++i) {
                parts.append(part, n + " ");
            }
            // A block larger than a buffer goes on whole.
            parts.append(part, std::string(100000, static_cast<char>('a' + number % 26)));
            parts.finish(part);
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    ASSERT_TRUE(parts.close("").isOk());
    std::string expected;
    for (int number = 1; number <= Areas; ++number) {
        const std::string n = std::to_string(number);
        expected += "<" + n;
        for (int i = 0; i < Appends; ++i) {
            expected += n + " ";
        }
        expected += std::string(100000, static_cast<char>('a' + number % 26)) + ">";
    }
    EXPECT_EQ(file.text, expected);
}

INSTANTIATE_TEST_SUITE_P(Memory, OrderedPartsOnThreads,
                         testing::Values(0, 1024 * 1024, 64 * 1024 * 1024));

// An area that waits takes over the scratch file of one in the file already, and
// what that one wrote beyond its own bytes stays out; also where memory holds the new
// part, or the first part until it spills.
class OrderedPartsWrittenOver : public testing::TestWithParam<size_t> {};

TEST_P(OrderedPartsWrittenOver, GiveOnlyTheNewBytes) {
    TempFolder scratch;
    StringFile file;
    OrderedParts parts(file, scratch.path(), GetParam());
    const std::string large(300000, 'L');
    const std::string small(100000, 's');
    OrderedParts::Part& one = parts.begin(1, "<1", ">");
    OrderedParts::Part& two = parts.begin(2, "<2", ">");
    parts.append(two, large);
    parts.finish(two);
    parts.finish(one);  // two goes in from its file
    OrderedParts::Part& three = parts.begin(3, "<3", ">");
    OrderedParts::Part& four = parts.begin(4, "<4", ">");
    parts.append(four, small);
    parts.append(four, "tail");
    parts.finish(four);
    parts.finish(three);
    ASSERT_TRUE(parts.close("").isOk());
    EXPECT_EQ(file.text, "<1><2" + large + "><3><4" + small + "tail>");
}

INSTANTIATE_TEST_SUITE_P(Memory, OrderedPartsWrittenOver,
                         testing::Values(0, 128 * 1024, 1024 * 1024));

TEST(MemoryBlocks, HandOutNoMoreThanTheirBytesAndAgainWhatComesBack) {
    MemoryBlocks memory(3 * MemoryBlocks::BlockSize + 100);
    MemoryBlocks::Block one = memory.take();
    MemoryBlocks::Block two = memory.take();
    MemoryBlocks::Block three = memory.take();
    ASSERT_TRUE(one && two && three);
    EXPECT_FALSE(memory.take());
    char* const given = two.get();
    memory.giveBack(std::move(two));
    MemoryBlocks::Block again = memory.take();
    EXPECT_EQ(again.get(), given);
    EXPECT_FALSE(memory.take());
}

TEST(OrderedParts, AnAreaThatNeverFinishesIsAFailure) {
    TempFolder scratch;
    StringFile file;
    OrderedParts parts(file, scratch.path());
    parts.begin(1, "<1", ">");
    parts.finish(parts.begin(2, "<2", ">"));
    EXPECT_FALSE(parts.close("").isOk());
}

}  // namespace
}  // namespace kolvane
