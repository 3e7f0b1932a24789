#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tavlo::test {

// A table row's name as gtest accepts it in a test's name (letters, digits and underscores), so
// that a failing row names itself and `--gtest_filter=*/its_name` runs it alone.
inline std::string caseName(const std::string& text) {
    std::string name;
    for (const char c : text) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain) {
            name += c;
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? std::string("row") : name;
}

// A row printed as its name. gtest prints a parameter after the test's name in its list, and
// gtest_discover_tests keeps that in the test's name: printed byte by byte, a row's pointers
// would give it another name at every build. A test file takes it into the namespace of its
// rows (`using tavlo::test::PrintTo;`), where gtest looks for it.
template <typename Row>
requires requires(const Row& row) {
    std::string(row.name);
}
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

// The name generator for INSTANTIATE_TEST_SUITE_P over rows that carry a `name`.
struct RowName {
    template <typename Row>
    std::string operator()(const testing::TestParamInfo<Row>& info) const {
        return caseName(info.param.name);
    }
};

}  // namespace tavlo::test
