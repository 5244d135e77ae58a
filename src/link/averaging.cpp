/*
 * Smooths the received injection times and works out a calibration correction from petrol and gas
 * times. Each step feeds the received times through one history per cylinder and writes the
 * results to the shown times in Live. The fill level of the same histories decides the full flags,
 * which the step itself leaves alone. The correction is separate arithmetic: label texts become
 * hundredths, two row sums give d, and IRC_Correction_Fits judges d before IRC_Correction_Apply
 * moves the points.
 */
#include "link/averaging.h"

#include "core/number_routines.h"
#include "core/settings.h"
#include "link/config_class.h"
#include "link/live_record.h"
#include "link/calibration_data.h"

#include <algorithm>
#include <cstdlib>

Averaging_State_Class Averaging;

namespace {

constexpr uint8_t Gas_Mode = 4;

int Depth_Of(int depth)
{
    return std::clamp(depth, 1, AVR_History_Size);
}

} // namespace

void Averaging_Reset()
{
    Averaging = Averaging_State_Class{};
}

int32_t AverageInjectionTime(AVR_History_Record &history, int32_t value, int depth)
{
    depth = Depth_Of(depth);
    history.Count = std::clamp(history.Count, 0, AVR_History_Size);
    if (history.Count > depth) {
        // The depth was lowered during a run: the newest samples stay.
        std::move(history.Sample + (history.Count - depth), history.Sample + history.Count, history.Sample);
        history.Count = depth;
    }
    if (history.Count < depth) {
        if (value == 0)
            return 0;
        history.Sample[history.Count++] = value;
        return value;
    }
    // 64 bits, because up to 100 samples of 32 bits could overflow a 32-bit sum.
    int64_t sum = 0;
    for (int k = 0; k < depth; ++k)
        sum += history.Sample[k];
    const int32_t mean = int32_t(sum / depth);
    // The mean is already taken, so the new value counts only from the next call: with depth 3,
    // samples 10, 20, 30 and value 60 give 20 and leave 20, 30, 60.
    std::move(history.Sample + 1, history.Sample + depth, history.Sample);
    history.Sample[depth - 1] = value;
    return mean;
}

int32_t AverageInjectionTime(AVR_History_Record &history, int32_t value)
{
    return AverageInjectionTime(history, value, Settings.AVR_Inject_Max);
}

void DATA_Avg_Clear_Petrol()
{
    for (AVR_History_Record &h : Averaging.Petrol_History)
        h.Clear();
}

void DATA_Avg_Clear_Gas()
{
    for (AVR_History_Record &h : Averaging.Gas_History)
        h.Clear();
}

void DATA_Petrol_Shown_Copy()
{
    std::copy(std::begin(Live.Live_Petrol_Inject), std::end(Live.Live_Petrol_Inject), std::begin(Live.Live_Petrol_Shown));
}

void DATA_Gas_Shown_Copy()
{
    std::copy(std::begin(Live.Live_Gas_Inject), std::end(Live.Live_Gas_Inject), std::begin(Live.Live_Gas_Shown));
}

void DATA_Avg_Histories_Step()
{
    // This must precede the gas averaging below, so that a switched-off cylinder's old samples
    // cannot enter its mean.
    for (int c = 1; c <= 8; ++c)
        if (!Live.Live_Gas_Switch[c])
            Averaging.Gas_History[c].Clear();
    for (int c = 1; c <= 8; ++c)
        Live.Live_Petrol_Shown[c] = AverageInjectionTime(Averaging.Petrol_History[c], Live.Live_Petrol_Inject[c]);
    if (Live.Live_Work_Mode == Gas_Mode) {
        for (int c = 1; c <= 8; ++c)
            Live.Live_Gas_Shown[c] = AverageInjectionTime(Averaging.Gas_History[c], Live.Live_Gas_Inject[c]);
    } else {
        DATA_Gas_Shown_Copy();
        DATA_Avg_Clear_Gas();
    }
}

int AVR_Compare_Cylinders()
{
    return std::clamp(int(Config_Object.Inject_Num), 2, 8);
}

int AVR_Sample_Count(bool gas)
{
    const AVR_History_Record *histories = gas ? Averaging.Gas_History : Averaging.Petrol_History;
    int fewest = AVR_History_Size;
    for (int c = 1; c <= AVR_Compare_Cylinders(); ++c)
        fewest = std::min(fewest, int(histories[c].Count));
    return fewest;
}

bool AVR_Histories_Full(bool gas)
{
    // The depth is limited just as in AverageInjectionTime, so both agree on when a history is
    // full.
    return AVR_Sample_Count(gas) >= Depth_Of(Settings.AVR_Inject_Max);
}

void AVR_Full_Flags_Update(bool gas)
{
    (gas ? Averaging.Gas_Full : Averaging.Petrol_Full) = AVR_Histories_Full(gas);
}

int32_t IRC_Label_Hundredths(const QString &text)
{
    // Decimal digits, not a binary fraction: "1.23" is 123, never 122.
    int error_pos = 0;
    const int32_t value = Text_To_Fixed_Point(text.trimmed(), 2, error_pos);
    return error_pos == 0 ? value : 0;
}

int32_t IRC_Difference(int32_t first_row_sum, int32_t second_row_sum)
{
    if (first_row_sum <= 100 || second_row_sum <= 100)
        return 0;
    return second_row_sum - first_row_sum;
}

bool IRC_Correction_Fits(const CLB_Points_Class &points, int s, int32_t d)
{
    if (s < 1 || s > 8)
        return false;
    const auto &g = points.Gas;
    // Widened before adding, so that a large d cannot wrap round and pass the range test.
    const int64_t before = int64_t(g[size_t(s - 1)]) + d, at = int64_t(g[size_t(s)]) + d;
    // At the ends only one direction can pass: s = 1 needs a positive d, since G[0] + d must
    // exceed G[0], and s = 8 a negative one, since G[8] + d must stay below G[8].
    return std::abs(int64_t(d)) >= 6 && before > g[0] && before < g[8] && at > 0 && at < g[8];
}

bool IRC_Correction_Apply(CLB_Points_Class &points, int s, int32_t d)
{
    if (s < 1 || s > 8)
        return false;
    // Only the index is checked here, not the resulting times; the petrol values stay as they are.
    points.Gas[size_t(s - 1)] += d;
    points.Gas[size_t(s)] += d;
    return true;
}
