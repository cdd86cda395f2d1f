// SPDX-License-Identifier: MIT
// Tables of cases whose rows carry a `behaviour` field name each test after it.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace datacard_test {

struct ByBehaviour {
    template <class Row>
    std::string operator()(const testing::TestParamInfo<Row>& row) const
    {
        return row.param.behaviour;
    }
};

}  // namespace datacard_test
