// SPDX-License-Identifier: MIT
// Tables of cases whose rows carry a `behaviour` field name each test after it.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

namespace datacard_test {

struct ByBehaviour {
    template <class Row>
    std::string operator()(const testing::TestParamInfo<Row>& row) const
    {
        return row.param.behaviour;
    }
};

}  // namespace datacard_test

// GoogleTest prints a test's row, in its list of tests and beside a failure,
// with an operator<< that only argument-dependent lookup finds: so it stands in
// the unnamed namespace that every test file's rows are defined in.
namespace {

template <class Row, class = decltype(std::declval<const Row&>().behaviour)>
std::ostream& operator<<(std::ostream& os, const Row& row)
{
    return os << row.behaviour;
}

}  // namespace
