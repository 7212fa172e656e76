#pragma once
// The games as the rows of a parameterised test, each row named after its game's scene class, so a
// failing game names itself and can be run alone.
#include <gtest/gtest.h>

#include <string>

#include "app/GameCatalogue.h"

namespace octotap {

inline auto allGames() { return ::testing::Range(1, GameCatalogue::kGameCount + 1); }

struct GameRowName {
    std::string operator()(const ::testing::TestParamInfo<int>& row) const {
        return GameCatalogue::sceneClassName(row.param);
    }
};

/// Names a row that has a `game` field after that game's scene class.
struct RowGameName {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
        return GameCatalogue::sceneClassName(row.param.game);
    }
};

}  // namespace octotap
