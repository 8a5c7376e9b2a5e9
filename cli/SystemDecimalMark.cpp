#include "cli/SystemDecimalMark.h"

#include <clocale>
#include <cwchar>
#include <string>

namespace kolvane {

namespace {

// Sets one locale category for the lifetime of the object.
class LocaleCategory {
public:
    LocaleCategory(int category, const char* name) : category_(category) {
        const char* old = std::setlocale(category, nullptr);
        old_ = old ? old : "C";
        const char* chosen = std::setlocale(category, name);
        ok_ = chosen != nullptr;
        if (ok_) {
            name_ = chosen;
        }
    }
    ~LocaleCategory() { std::setlocale(category_, old_.c_str()); }
    LocaleCategory(const LocaleCategory&) = delete;
    LocaleCategory& operator=(const LocaleCategory&) = delete;

    bool ok() const { return ok_; }
    const std::string& name() const { return name_; }

private:
    int category_;
    std::string old_;
    std::string name_;
    bool ok_ = false;
};

}  // namespace

char32_t systemDecimalMark() {
    LocaleCategory numeric(LC_NUMERIC, "");
    if (!numeric.ok()) {
        return U'.';
    }
    const std::string point = std::localeconv()->decimal_point;
    if (point.size() == 1 && static_cast<unsigned char>(point[0]) < 0x80) {
        return static_cast<unsigned char>(point[0]);
    }
    // The mark is text in the character set of the numeric locale: decode it there.
    LocaleCategory characters(LC_CTYPE, numeric.name().c_str());
    if (!characters.ok() || point.empty()) {
        return U'.';
    }
    std::mbstate_t state{};
    wchar_t wide = 0;
    size_t length = std::mbrtowc(&wide, point.data(), point.size(), &state);
    // wchar_t holds UCS-4 with the GNU C library.
    if (length != point.size()) {
        return U'.';
    }
    return static_cast<char32_t>(wide);
}

}  // namespace kolvane
