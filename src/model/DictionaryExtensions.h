#pragma once
// Random pick from an ordered map, through the game's one random generator.
#include <iterator>
#include <span>

#include "engine/Random.h"

class DictionaryExtensions {
public:
    // Draws a position in [0, size) and returns the value at that position in the map's
    // order; an empty map gives a default value.
    template <class Map>
    static typename Map::mapped_type ElementAtRandom(const Map& map)
    {
        const int i = engine::Random::range(0, int(map.size()));
        if (map.empty()) return typename Map::mapped_type{};
        return std::next(map.begin(), i)->second;
    }

    // The same draw over a sequence already in the map's order: no copy of the entries is
    // made, so a draw among hundreds of candidates stays cheap.
    template <class T>
    static T ElementAtRandom(std::span<const T> ordered)
    {
        const int i = engine::Random::range(0, int(ordered.size()));
        if (ordered.empty()) return T{};
        return ordered[size_t(i)];
    }
};
