#pragma once
// The names of parameterised cases, one way for every table: a case is
// named by its own name member, or by a name_of overload declared beside
// its type (found through the type), or, a text, by itself.
//
//   INSTANTIATE_TEST_SUITE_P(Boards, FamicomDump, ::testing::ValuesIn(kCartridges), test_cases::ByName());
//
// Each case struct also has a PrintTo of its own, so gtest's messages name
// the case instead of dumping its bytes.

#include <gtest/gtest.h>

#include <string>

namespace test_cases {

inline std::string name_of(const char* text) { return text; }

template <class Case>
auto name_of(const Case& c) -> decltype(std::string(c.name)) {
    return c.name;
}

// The name generator for INSTANTIATE_TEST_SUITE_P.
struct ByName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return name_of(info.param);
    }
};

}  // namespace test_cases
