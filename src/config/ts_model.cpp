/*
 * Plain arithmetic on the values passed in, keeping no state of its own.
 */
#include "config/ts_model.h"

#include "link/config_class.h"

#include <algorithm>

int TS_Hours_From_Mileage(int mileage, int speed, int hours_now)
{
    if (speed <= 0)
        return hours_now;
    return mileage / speed;
}

int TS_Mileage_Of(int speed, int hours)
{
    // Negative inputs count as 0, and the 64-bit product cannot overflow before the cap: 200 at
    // 200 hours is 40000, returned as 32000.
    const qint64 mileage = qint64(std::max(0, speed)) * std::max(0, hours);
    return int(std::min<qint64>(mileage, TS_Mileage_Max));
}

QString TS_Remains_Text(const QString &label, std::int32_t minutes)
{
    return label + u' ' + QString::number(minutes / 60.0, 'f', 2);
}

bool TS_Time_Run_Out(const Config_Class &config)
{
    return config.Service_Time > 0 && config.Service_Time_Cnt == 0;
}
