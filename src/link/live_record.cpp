/*
 * Holds the shared live-value records and computes the twenty-reply moving means.
 */
#include "link/live_record.h"

#include <algorithm>

Live_Values_Record Live;
Live_Input_Record Live_Input;
Live_Input_Filler Live_Input_Fill = nullptr;

void Avg20_Class::Take(int32_t value)
{
    if (Slot[0] <= 0) {
        std::fill(std::begin(Slot), std::end(Slot), value);
    } else {
        // The shift keeps Slot[0] the oldest value and Slot[19] the newest.
        std::move(std::begin(Slot) + 1, std::end(Slot), std::begin(Slot));
        Slot[19] = value;
    }
    uint32_t sum = 0;
    for (int32_t s : Slot)
        sum += uint32_t(s);
    Mean = int32_t(sum / 20);
}
