#include "core/base/Status.h"

#include <cstring>

namespace kolvane {

Status Status::fromErrno(std::string what, int errnoValue) {
    return failure(std::move(what), std::strerror(errnoValue));
}

std::string Status::message() const {
    if (!failed_) {
        return {};
    }
    return what_ + ": " + reason_;
}

}  // namespace kolvane
