#pragma once
// Names each row of a parameterised test after its `name` field, so a failing row says which case it is
// and can be run alone with --gtest_filter.
#include <gtest/gtest.h>

#include <string>

struct RowName {
    template <class Row>
    std::string operator()(const testing::TestParamInfo<Row>& row) const {
        return std::string(row.param.name);
    }
};
