#pragma once
// The sound switch on and off as the two rows of a parameterised test, named SoundOn and SoundOff.
#include <gtest/gtest.h>

#include "support/RowName.h"

struct SoundSetting {
    const char* name;
    bool on;
};

inline auto bothSoundSettings() {
    return ::testing::Values(SoundSetting{"SoundOn", true}, SoundSetting{"SoundOff", false});
}
