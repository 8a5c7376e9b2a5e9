/*
 * Turns an environment variable into a run's date, keeping an unset or empty variable apart from
 * one that holds no date.
 */
#include "core/run/RunDate.h"

#include <cstdlib>
#include <string>

namespace kolvane {

Status dateFromEnvironment(std::optional<CalendarDate>& today) {
    const char* value = std::getenv(TodayVariable);
    if (value == nullptr || *value == '\0') {
        today.reset();
        return Status::ok();
    }
    // A bad value leaves `today` empty too, so the Status alone reports it.
    today = readIsoDate(value);
    if (!today) {
        return Status::failure(
            TodayVariable, std::string("\"").append(value).append("\" is not a date YYYY-MM-DD"));
    }
    return Status::ok();
}

}  // namespace kolvane
