// Writes the entries of one large list as AreaPage::writeAreaEntries does, byte for
// byte, on several threads: one reads the list and settles what the reader carries
// into each chunk of lines, helpers write the chunks into memory, and the calling
// thread hands them to the page in order. A bounded number of chunks is in flight.
#pragma once

#include <cstddef>

#include "core/site/AreaPage.h"
#include "core/text/LineSource.h"
#include "core/writing/PageWriter.h"

namespace kolvane {

// The threads it starts besides the calling one, at least: one reads the list, one
// settles the chunks in order, the others write them.
inline constexpr size_t LeastChunkHelpers = 3;

// Where a chunk ends: after the line that reaches either bound. Small chunks keep the
// memory of a huge list near that of a small one.
struct ChunkShape {
    size_t bytes = 4 * 1024;  // of the list
    size_t lines = 48;
};

// For an area without an entry sink: the sink would hear the entries out of order.
// Starts `helpers` threads, at least LeastChunkHelpers. Rethrows what a thread threw.
int writeEntriesInChunks(AreaPage& reader, LineSource& list, PageWriter& page,
                         const AreaListing& area, size_t helpers, ChunkShape shape = {});

}  // namespace kolvane
