/*
 * Turns one seed into a repeatable stream of draws. The four state words are shared by all
 * callers, so each draw shifts what later ones get. Without a seed, the stream starts from the
 * fixed words below.
 */
#include "Random.h"

namespace engine {
namespace {
uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};

uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint32_t splitmix(uint64_t& x)
{
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 16);
}
} // namespace

void Random::initState(int seed)
{
    uint64_t x = uint64_t(uint32_t(seed));
    for (auto& word : s) word = splitmix(x);
    // All zeros would stay zero for good, since next() only shifts, rotates and xors the state.
    if (!(s[0] | s[1] | s[2] | s[3])) s[0] = 1;
}

uint32_t Random::next()
{
    const uint32_t result = rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
}

int Random::range(int a, int b)
{
    if (b <= a) return a;
    const uint32_t span = uint32_t(int64_t(b) - int64_t(a));
    // Lemire's multiply-and-reject: unbiased for every span.
    uint64_t m = uint64_t(next()) * span;
    uint32_t low = uint32_t(m);
    if (low < span) {
        // This is 2^32 mod span: for span 6 it is 4, so low values 0 to 3 are redrawn.
        const uint32_t threshold = uint32_t(-span) % span;
        while (low < threshold) {
            m = uint64_t(next()) * span;
            low = uint32_t(m);
        }
    }
    return int(int64_t(a) + int64_t(m >> 32));
}

// 24 bits fit a float exactly, so the largest result, 16777215/16777216, stays below 1.
float Random::value() { return (next() >> 8) * (1.0f / 16777216.0f); }

} // namespace engine
