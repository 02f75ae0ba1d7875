#pragma once
#include <cstdint>

namespace engine {

// The one global random generator of the game. Deterministic for a given seed on every
// platform (xoshiro128** with an unbiased bounded draw), so tests can replay draws.
class Random {
public:
    static void initState(int seed);
    // A uniform integer in [a, b): a included, b excluded. Gives a when b <= a.
    static int range(int a, int b);
    // A uniform float in [0, 1).
    static float value();

private:
    static uint32_t next();
};

} // namespace engine
