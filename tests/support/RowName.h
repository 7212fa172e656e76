#pragma once
// Names each row of a parameterised test after its `name` field, so a failing row says which case it is
// and can be run alone with --gtest_filter. A name written as words ("a before b", "sound on, English")
// becomes one identifier in camel case ("ABeforeB", "SoundOnEnglish"); a name that already is one stays.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

inline std::string rowTestName(std::string_view text) {
    std::string out;
    bool wordStart = true;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '_') {
            wordStart = true;
            continue;
        }
        out += wordStart ? static_cast<char>(std::toupper(u)) : c;
        wordStart = false;
    }
    return out;
}

struct RowName {
    template <class Row>
    std::string operator()(const testing::TestParamInfo<Row>& row) const {
        return rowTestName(row.param.name);
    }
};
