#include "core/site/ChunkedEntries.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/base/MemoryFile.h"

namespace kolvane {
namespace {

// Enough chunks in flight keep every thread busy and the page's writes large.
constexpr size_t SlotCount = 24;
// A waiting thread is woken for a few chunks, not for every one: a wake-up costs about
// as much as writing a chunk.
constexpr size_t WakeBatch = 2;    // also what a chunk writer takes at once
constexpr size_t AppendBatch = 6;  // chunks written, before the page takes them
constexpr size_t FillBatch = 4;    // free slots, before the list is read on
constexpr size_t WriterBlock = PageWriter::SmallestBlock;

static_assert(AppendBatch <= SlotCount);

// One chunk in flight: its lines, then its part of the page. Where it is on its way
// the counts of the pipeline say; only its writing ends out of order.
struct Slot {
    ListChunk chunk;
    std::string page;
    bool written = false;
};

// Thrown out of the list's reading once another thread has failed.
struct Stopped {};

class ChunkPipeline {
public:
    ChunkPipeline(const AreaListing& area, ChunkShape shape)
        : area_(area), shape_(shape), slots_(SlotCount) {}

    int run(AreaPage& reader, LineSource& list, PageWriter& page, size_t writers);

private:
    void readList(LineSource& list);
    void handOver(size_t index);
    void waitForSlot(size_t index);
    void settleChunks(AreaPage& reader);
    void writeChunks();
    void appendChunks(PageWriter& page);
    // How many chunks from the next one to append are written, at most `most`.
    size_t writtenRun(size_t most);
    bool appendReady();
    // Runs `step`, and stops every thread when it throws.
    template <typename Step>
    void guarded(Step&& step);
    void stop(std::exception_ptr error);
    Slot& slotOf(size_t index) { return slots_[index % slots_.size()]; }

    const AreaListing& area_;
    const ChunkShape shape_;
    std::vector<Slot> slots_;
    std::mutex lock_;
    std::condition_variable slotFree_;  // for the reading thread
    std::condition_variable filled_;    // for the settling thread
    std::condition_variable settled_;   // for the chunk writers
    std::condition_variable written_;   // for the calling thread
    size_t filledCount_ = 0;            // chunks handed over by the reading thread
    size_t settledCount_ = 0;           // of those, settled in order
    size_t takenCount_ = 0;             // of those, taken by a chunk writer
    size_t appendedCount_ = 0;          // of those, appended to the page
    // Who waits, so that nobody is woken for nothing.
    size_t readerWaitsFor_ = 0;  // appendedCount_ + slots that lets the reading go on
    bool settlerWaits_ = false;
    size_t idleWriters_ = 0;
    bool appenderWaits_ = false;
    bool listRead_ = false;
    bool listSettled_ = false;
    bool stopped_ = false;
    std::exception_ptr error_;
    int entryCount_ = 0;
};

template <typename Step>
void ChunkPipeline::guarded(Step&& step) {
    try {
        step();
    } catch (const Stopped&) {
    } catch (...) {
        stop(std::current_exception());
    }
}

void ChunkPipeline::stop(std::exception_ptr error) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (!error_) {
            error_ = std::move(error);
        }
        stopped_ = true;
    }
    slotFree_.notify_all();
    filled_.notify_all();
    settled_.notify_all();
    written_.notify_all();
}

int ChunkPipeline::run(AreaPage& reader, LineSource& list, PageWriter& page, size_t writers) {
    {
        std::vector<std::jthread> threads;
        guarded([&] {
            threads.emplace_back([&] { guarded([&] { readList(list); }); });
            threads.emplace_back([&] { guarded([&] { settleChunks(reader); }); });
            for (size_t i = 0; i < writers; ++i) {
                threads.emplace_back([&] { guarded([&] { writeChunks(); }); });
            }
            appendChunks(page);
        });
    }
    if (error_) {
        std::rethrow_exception(error_);
    }
    return entryCount_;
}

void ChunkPipeline::readList(LineSource& list) {
    std::string line;
    ListChunk* chunk = nullptr;
    size_t index = 0;
    while (list.next(line)) {
        if (chunk != nullptr &&
            (chunk->byteCount() >= shape_.bytes || chunk->lineCount() >= shape_.lines)) {
            chunk->follow(line);
            handOver(index++);
            chunk = nullptr;
        }
        if (chunk == nullptr) {
            waitForSlot(index);
            chunk = &slotOf(index).chunk;
            chunk->clear();
        }
        chunk->add(line);
    }
    if (chunk != nullptr) {
        handOver(index);
    }
    {
        std::lock_guard<std::mutex> hold(lock_);
        listRead_ = true;
    }
    filled_.notify_all();
    written_.notify_all();
}

void ChunkPipeline::handOver(size_t index) {
    bool wake = false;
    {
        std::lock_guard<std::mutex> hold(lock_);
        filledCount_ = index + 1;
        wake = settlerWaits_ && filledCount_ - settledCount_ >= WakeBatch;
    }
    if (wake) {
        filled_.notify_one();
    }
}

void ChunkPipeline::waitForSlot(size_t index) {
    std::unique_lock<std::mutex> hold(lock_);
    if (stopped_) {
        throw Stopped{};
    }
    if (index < appendedCount_ + slots_.size()) {
        return;
    }
    // The chunks handed over must be written before any slot comes free.
    if (settlerWaits_ && settledCount_ < filledCount_) {
        filled_.notify_one();
    }
    readerWaitsFor_ = index + std::min(FillBatch, slots_.size());
    slotFree_.wait(hold,
                   [&] { return stopped_ || readerWaitsFor_ <= appendedCount_ + slots_.size(); });
    readerWaitsFor_ = 0;
    if (stopped_) {
        throw Stopped{};
    }
}

void ChunkPipeline::settleChunks(AreaPage& reader) {
    reader.beginChunks();
    for (size_t index = 0;; ++index) {
        {
            std::unique_lock<std::mutex> hold(lock_);
            if (!stopped_ && index == filledCount_ && !listRead_) {
                // What is settled must be written while this thread waits.
                if (idleWriters_ > 0 && takenCount_ < settledCount_) {
                    settled_.notify_all();
                }
                settlerWaits_ = true;
                filled_.wait(hold, [&] { return stopped_ || index < filledCount_ || listRead_; });
                settlerWaits_ = false;
            }
            if (stopped_) {
                return;
            }
            if (index == filledCount_) {
                listSettled_ = true;
                entryCount_ = reader.entryCount();
                break;
            }
        }
        reader.skimChunk(slotOf(index).chunk, area_);
        bool wake = false;
        {
            std::lock_guard<std::mutex> hold(lock_);
            settledCount_ = index + 1;
            wake = idleWriters_ > 0 && settledCount_ - takenCount_ >= WakeBatch;
        }
        if (wake) {
            settled_.notify_one();
        }
    }
    settled_.notify_all();
    written_.notify_all();
}

void ChunkPipeline::writeChunks() {
    AreaPage reader;
    MemoryFile file;
    PageWriter out(file, WriterBlock);
    for (;;) {
        size_t first = 0;
        size_t count = 0;
        {
            std::unique_lock<std::mutex> hold(lock_);
            ++idleWriters_;
            settled_.wait(hold,
                          [&] { return stopped_ || takenCount_ < settledCount_ || listSettled_; });
            --idleWriters_;
            if (stopped_ || takenCount_ == settledCount_) {
                return;
            }
            first = takenCount_;
            count = std::min(WakeBatch, settledCount_ - takenCount_);
            takenCount_ += count;
        }
        for (size_t i = first; i < first + count; ++i) {
            Slot& slot = slotOf(i);
            file.text.clear();
            reader.writeChunk(slot.chunk, out, area_);
            static_cast<void>(out.flush());  // into memory, which does not fail
            // The slot's old buffer is the next chunk's.
            slot.page.swap(file.text);
            bool wake = false;
            {
                std::lock_guard<std::mutex> hold(lock_);
                slot.written = true;
                wake = appenderWaits_ && appendReady();
            }
            if (wake) {
                written_.notify_one();
            }
        }
    }
}

size_t ChunkPipeline::writtenRun(size_t most) {
    size_t run = 0;
    while (run < most && appendedCount_ + run < settledCount_ &&
           slotOf(appendedCount_ + run).written) {
        ++run;
    }
    return run;
}

bool ChunkPipeline::appendReady() {
    const size_t run = writtenRun(AppendBatch);
    return stopped_ || run == AppendBatch ||
           (listSettled_ && appendedCount_ + run == settledCount_);
}

void ChunkPipeline::appendChunks(PageWriter& page) {
    std::vector<std::string_view> pieces;
    for (;;) {
        size_t first = 0;
        size_t count = 0;
        {
            std::unique_lock<std::mutex> hold(lock_);
            appenderWaits_ = true;
            written_.wait(hold, [&] { return appendReady(); });
            appenderWaits_ = false;
            if (stopped_) {
                return;
            }
            first = appendedCount_;
            // All that is written goes at once.
            count = writtenRun(slots_.size());
        }
        if (count == 0) {
            return;
        }
        pieces.clear();
        for (size_t i = first; i < first + count; ++i) {
            pieces.push_back(slotOf(i).page);
        }
        page.markupPieces(pieces);
        bool wake = false;
        {
            std::lock_guard<std::mutex> hold(lock_);
            for (size_t i = first; i < first + count; ++i) {
                slotOf(i).written = false;
            }
            appendedCount_ += count;
            wake = readerWaitsFor_ != 0 && readerWaitsFor_ <= appendedCount_ + slots_.size();
        }
        if (wake) {
            slotFree_.notify_one();
        }
    }
}

}  // namespace

int writeEntriesInChunks(AreaPage& reader, LineSource& list, PageWriter& page,
                         const AreaListing& area, size_t helpers, ChunkShape shape) {
    ChunkPipeline pipeline(area, shape);
    pipeline.run(reader, list, page, std::max(helpers, LeastChunkHelpers) - 2);
    return reader.writeUnlistedEntries(page, area);
}

}  // namespace kolvane
