/*
 * Builds a failure from an errno value, keeping the number beside its text, and joins subject and
 * reason into one message.
 */
#include "core/base/Status.h"

#include <cstring>

namespace kolvane {

Status Status::fromErrno(std::string what, int errnoValue) {
    Status status = failure(std::move(what), std::strerror(errnoValue));
    status.errorNumber_ = errnoValue;
    return status;
}

std::string Status::message() const {
    if (!failed_) {
        return {};
    }
    return what_ + ": " + reason_;
}

}  // namespace kolvane
