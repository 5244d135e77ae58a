#pragma once
// The generator of the generated round trips: controllers' parameters at random bytes or at the ends
// of their forms, from a seed, so that a failure runs again from the seed it prints.
#include "core/counted_arrays.h"
#include "link/config_class.h"
#include "support/firmware_levels.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <random>

namespace round_trip {

// The seed of a run: ORVIX_ROUND_TRIP_SEED when given, else a fixed one.
inline quint32 Base_Seed()
{
    if (const char *text = std::getenv("ORVIX_ROUND_TRIP_SEED"))
        return quint32(std::strtoul(text, nullptr, 0));
    return 0x67A5C3u;
}

class Generator
{
public:
    explicit Generator(quint32 seed) : rng_(seed) {}
    quint32 Next() { return quint32(rng_()); }
    int Below(int n) { return int(Next() % quint32(n)); }
    bool Coin() { return Next() & 1; }
    quint8 Byte() { return quint8(Next()); }
    // A byte at random, or at an end of a byte (sign bits and the neighbours of the ends too).
    quint8 Byte_Or_End()
    {
        static const quint8 ends[] = {0x00, 0x01, 0x7F, 0x80, 0x81, 0xFE, 0xFF};
        return Coin() ? Byte() : ends[Below(int(std::size(ends)))];
    }
    // A word at random, or at an end of a word, of ten and twelve bits, of a signed byte pair.
    quint16 Word_Or_End()
    {
        static const quint16 ends[] = {0x0000, 0xFFFF, 0xFFFE, 0x0001, 0x03FF, 0x0400, 0x0FFF, 0x1000,
                                       0x7FFF, 0x8000, 0x7F00, 0x8080, 0x0505, 0xFF00, 0x00FF};
        return Coin() ? quint16(Next()) : ends[Below(int(std::size(ends)))];
    }
    // A number of lo .. hi: one of the two ends, or one between.
    int In(int lo, int hi)
    {
        switch (Below(4)) {
        case 0: return lo;
        case 1: return hi;
        default: return lo + Below(hi - lo + 1);
        }
    }

private:
    std::mt19937 rng_;
};

inline int Level_Sensor_Types()
{
    int n = 0;
    while (GLS_Type_Name(n) != QLatin1String("Error"))
        ++n;
    return n;
}

// The forms that name an item of a list or a count: the value is one the list or the firmware has
// (the rest of their bytes, and every other parameter, take any bytes).
inline quint16 Parameter_Word(Generator &g, int v, int id)
{
    quint16 w = g.Word_Or_End();
    quint8 hi = quint8(w >> 8), lo = quint8(w & 0xFF);
    switch (id) {
    case 69: lo = quint8(g.In(1, 10)); break;                                      // RPM divider 1:1 .. 1:10
    case 70: {
        hi = quint8(g.In(1, std::max(1, int(Injector_Type_Names.size() - 1))));                    // injector type
        const auto [least, most] = firmware_levels::Cylinders_Of(v);
        lo = quint8(g.In(least, most));                                            // cylinders the level takes
        break;
    }
    case 79: lo = quint8(g.In(1, std::max(1, int(LS_Type_Names.size() - 1)))); break;              // lambda type
    case 83: hi = quint8(g.In(0, std::max(0, Level_Sensor_Types() - 1))); break;                 // level-sensor type
    case 179: hi = quint8((hi & 0x0F) | (g.In(0, 2) << 4)); break;                 // MAP sensor type
    case 180:                                                                      // sensor types, two bits each
        hi = quint8((hi & 0xC0) | g.In(0, 2) | g.In(0, 2) << 2 | g.In(0, 2) << 4);
        break;
    default: break;
    }
    return quint16(hi << 8 | lo);
}

} // namespace round_trip
