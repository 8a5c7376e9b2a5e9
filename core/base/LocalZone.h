// The machine's time zone, read once for the whole run.
#pragma once

namespace kolvane {

// Without TZ the C library reads /etc/localtime again, under a lock every thread
// waits on, for each local time it makes, and reading archives makes one per member.
// Call at start, before any thread: TZ then names that same file, read once.
void keepLocalZone();

}  // namespace kolvane
