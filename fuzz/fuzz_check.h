// The check every fuzz target makes of a rule: a broken rule aborts, so
// libFuzzer keeps the input.
#pragma once

#include <cstdlib>

inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}
