// The outcome of an operation that touches the system: success, or what failed
// (usually a path) and the system's reason for it.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace kolvane {

class [[nodiscard]] Status {
public:
    static Status ok() { return Status(); }
    static Status failure(std::string what, std::string reason) {
        return Status(std::move(what), std::move(reason));
    }
    // Takes the reason from an errno value.
    static Status fromErrno(std::string what, int errnoValue);

    bool isOk() const { return !failed_; }
    const std::string& what() const { return what_; }
    const std::string& reason() const { return reason_; }
    // The errno value of a failure made by fromErrno(), else 0.
    int errorNumber() const { return errorNumber_; }
    // The same failure, told of `what`.
    Status about(std::string what) const {
        Status status = *this;
        status.what_ = std::move(what);
        return status;
    }
    // The same failure, with `note` after its reason.
    Status noted(std::string_view note) const {
        Status status = *this;
        status.reason_ += note;
        return status;
    }
    // "what: reason"; empty when ok.
    std::string message() const;

private:
    Status() = default;
    Status(std::string what, std::string reason)
        : failed_(true), what_(std::move(what)), reason_(std::move(reason)) {}

    bool failed_ = false;
    int errorNumber_ = 0;
    std::string what_;
    std::string reason_;
};

}  // namespace kolvane
