// Table-driven tests whose cases carry a `name`: GoogleTest shows that name, not the
// case's bytes, in the test's name and wherever it prints the case.
//   using test::PrintTo;  // in the test file's namespace, where GoogleTest looks for it
//   INSTANTIATE_TEST_SUITE_P(Cases, SomeTest, testing::Values(...), test::CaseName());
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace kolvane::test {

template <typename Case>
concept NamedCase = requires(const Case& c) {
    std::string_view(c.name);
};

template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

struct CaseName {
    template <NamedCase Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.name);
    }
};

}  // namespace kolvane::test
