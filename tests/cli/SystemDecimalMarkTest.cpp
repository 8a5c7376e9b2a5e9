/*
 * Checks that the decimal mark follows the locale variables of the environment and that asking for
 * it leaves the process's own locale unchanged. Each case sets or removes LC_ALL, LC_NUMERIC and
 * LANG and compares the mark returned. The fixture first saves these variables and LOCPATH, points
 * LOCPATH at the locales compiled for the tests, and puts everything back afterwards, since the
 * environment is shared by the whole process.
 */
#include "core/base/SystemDecimalMark.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <optional>

#include "tests/support/NamedCases.h"
#include "tests/support/TestLocales.h"

namespace kolvane {
namespace {

using test::PrintTo;

struct MarkCase {
    const char* name;
    const char* lcAll;  // nullptr: unset
    const char* lcNumeric;
    const char* lang;
    char32_t mark;
};

class SystemDecimalMark : public testing::TestWithParam<MarkCase> {
protected:
    void SetUp() override {
        // Skipping comes before anything is saved or changed, so TearDown then finds an empty list
        // and touches nothing.
        if (!test::haveUtf8TestLocale("de_DE") || !test::haveUtf8TestLocale("ps_AF")) {
            GTEST_SKIP() << "cannot compile the test locales (localedef and locale sources)";
        }
        for (const char* name : {"LOCPATH", "LC_ALL", "LC_NUMERIC", "LANG"}) {
            const char* value = getenv(name);
            // The value is copied because a later setenv may invalidate what getenv returned;
            // nullopt keeps an unset variable apart from an empty one.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        setenv("LOCPATH", test::testLocaleFolder().c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

    static void set(const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_P(SystemDecimalMark, FollowsTheEnvironment) {
    const MarkCase& c = GetParam();
    set("LC_ALL", c.lcAll);
    set("LC_NUMERIC", c.lcNumeric);
    set("LANG", c.lang);
    // Copied into a string, since a later setlocale call may overwrite the text returned here.
    const std::string before = std::setlocale(LC_ALL, nullptr);

    EXPECT_EQ(static_cast<uint32_t>(systemDecimalMark()), static_cast<uint32_t>(c.mark));
    // The process goes on with the locale it had.
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

// LC_ALL wins over LC_NUMERIC, and LC_NUMERIC over LANG: German numbers with LANG=C give a comma,
// but LC_ALL=C over German numbers gives a point. A locale that is not installed also gives a
// point.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemDecimalMark,
    testing::Values(MarkCase{"NoLocale", nullptr, nullptr, nullptr, U'.'},
                    MarkCase{"C", "C", nullptr, nullptr, U'.'},
                    MarkCase{"AllGerman", "de_DE.UTF-8", nullptr, nullptr, U','},
                    MarkCase{"LangGerman", nullptr, nullptr, "de_DE.UTF-8", U','},
                    MarkCase{"NumericOverLang", nullptr, "de_DE.UTF-8", "C", U','},
                    MarkCase{"AllOverNumeric", "C", "de_DE.UTF-8", nullptr, U'.'},
                    MarkCase{"NotInstalled", "xx_XX.UTF-8", nullptr, nullptr, U'.'},
                    // A mark of two bytes in the locale's character set.
                    MarkCase{"Pashto", "ps_AF.UTF-8", nullptr, nullptr, U'\u066B'},
                    MarkCase{"PashtoNumbersInGermanText", nullptr, "ps_AF.UTF-8", "de_DE.UTF-8",
                             U'\u066B'}),
    test::CaseName());

}  // namespace
}  // namespace kolvane
