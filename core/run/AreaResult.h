// What writing one area's page gave. The run's workers make these in any order; the
// run takes them in area order, which is where everything shown of an area and
// everything summed over the areas comes from.
#pragma once

#include <exception>
#include <optional>
#include <string>

#include "core/base/Digest.h"
#include "core/base/Status.h"
#include "core/run/RunRecord.h"

namespace kolvane {

struct AreaResult {
    std::optional<Status> failure;  // the page could not be written
    // The failure was a full disk, which pages written at the same time may have
    // caused: the page is tried again alone.
    bool outOfRoom = false;
    int entryCount = 0;
    // The name of the entry shown last after this area; none when the page
    // could not even be created, so that the area carries the one before it.
    std::optional<std::u32string> nameAfter;
    bool unchanged = false;    // the page was left as it was on disk
    bool partsKept = false;    // its parts of the site's files copied, its list not read
    std::exception_ptr error;  // what the worker threw instead of finishing
    // Of a page that completed its inputs (AreaWork::inputsButList) from the bytes it
    // read of its list: they, and what the next run may keep of the list; none where
    // the list was not read to its end.
    std::optional<DigestValue> inputs;
    std::optional<FileRecord> listRead;
};

}  // namespace kolvane
