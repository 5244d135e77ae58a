#include "config/config_routines.h"

QString CNP_Value_Text(std::int32_t tenths)
{
    if (tenths < 100)
        return QString::number(tenths / 10.0, 'f', 1);
    return QString::number(tenths / 10); // the tenths are dropped, not rounded
}
