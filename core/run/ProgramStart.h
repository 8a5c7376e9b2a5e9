// Starting another program, such as the web browser, without waiting for it.
#pragma once

#include <string>

#include "core/base/Status.h"

namespace kolvane {

// `program` is looked up on the PATH when it holds no "/"; it gets exactly one
// argument, never split at blanks. Fails when the program cannot be started.
Status startDetached(const std::string& program, const std::string& argument);

}  // namespace kolvane
