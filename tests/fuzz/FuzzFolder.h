// The temporary folder of one fuzzing process, removed at exit. The core reads its
// input from files, so every input is written to a file here first.
#pragma once

#include "tests/support/TempFolder.h"

namespace kolvane::fuzz {

// Created on first use.
const test::TempFolder& fuzzFolder();

}  // namespace kolvane::fuzz
