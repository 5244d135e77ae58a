#include "config/config_routines.h"

QString CNP_Value_Text(std::int32_t tenths)
{
    if (tenths < 100)
        return QString::number(tenths / 10.0, 'f', 1);
    return QString::number(tenths / 10.0, 'f', 0);
}

bool Injector_Type_RPM_Range(int type, std::int32_t &lo, std::int32_t &hi)
{
    auto set = [&](std::int32_t l, std::int32_t h) {
        lo = l;
        hi = h;
        return true;
    };
    switch (type) {
    case 1: case 8: case 15: case 17: case 29: case 30: case 31: return set(4500, 5500);
    case 2: case 7: return set(3500, 5000);
    case 3: case 4: case 5: case 11: case 12: case 13: case 14: case 16: case 20: case 23: case 24: case 25:
    case 28: return set(4000, 5500);
    case 6: case 10: return set(4000, 5000);
    case 9: return set(3000, 4500);
    case 18: case 19: return set(3500, 4500);
    case 21: return set(5000, 6000);
    case 22: return set(4000, 6000);
    case 26: return set(4500, 6500);
    case 27: return set(3500, 6000);
    default: return false;
    }
}
