/*
 * Holds the arithmetic and the word lists of the injector adjustment, with no state of its own.
 * Measured sums become percents, percents become stored factors on a scale where 128 is 1.00, and
 * the factors go to and from the held parameter file. The group functions walk a text such as
 * "1+2+3", one cylinder at a time, with the position kept by the caller. The script builders join
 * a shared head, one cylinder block and a closing part into the programs that adj_run.cpp loads.
 */
#include "calibration/adj_logic.h"

#include "core/prm_file.h"
#include "link/frame_fields.h"
#include "link/wire_check.h"

#include <algorithm>
#include <cmath>
#include <numeric>

std::int32_t ADJ_Factor_From_Ratio(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d)
{
    // The zero counts must be caught before the integer divisions below. A non-zero sum smaller
    // than its count still gives mean 0, so the means are tested again.
    if (b == 0 || d == 0 || c == 0)
        return 100;
    const std::int64_t gas_mean = a / b, petrol_mean = c / d;
    if (gas_mean == 0 || petrol_mean == 0)
        return 100;
    const double r = double(gas_mean) / double(petrol_mean);
    // The deviation from 1 counts four times, so 5 % either way reaches a limit. Gas mean 520
    // against petrol mean 500 gives r = 1.04, then 1.165 x 100, cut to 116.
    const double percent = std::trunc(((1.0 - (1.0 - r) * 4.0) + 0.005) * 100.0);
    return std::int32_t(std::clamp(percent, 80.0, 120.0));
}

std::int32_t ADJ_Factor_From_Percent(std::int32_t percent)
{
    // The 0.5 turns the cut into rounding: 80 gives 102, 100 gives 128 and 120 gives 154.
    // ADJ_Percent_From_Factor turns these back into 80, 100 and 120.
    return std::int32_t(std::trunc(std::clamp(percent, 80, 120) * 1.28 + 0.5));
}

std::int32_t ADJ_Percent_From_Factor(std::int32_t factor)
{
    return std::int32_t(std::trunc((factor / 128.0 + 0.005) * 100.0));
}

std::vector<std::int32_t> ADJ_Factors_From_Measurements(const std::vector<std::int64_t> &values)
{
    std::vector<std::int32_t> out(values.size(), 100);
    if (values.empty())
        return out;
    // Integer mean: 900, 1000 and 1100 give 1000, hence 90, 100 and 110 percent. The wide limit
    // below only keeps the conversion to 32 bits defined.
    const std::int64_t mean = std::accumulate(values.begin(), values.end(), std::int64_t(0)) / std::int64_t(values.size());
    if (mean == 0)
        return out;
    for (std::size_t i = 0; i < values.size(); ++i)
        out[i] = std::int32_t(std::clamp<double>(std::trunc(double(values[i]) / double(mean) * 100.0), -1e9, 1e9));
    return out;
}

QString ADJ_Group_Text(int cylinders)
{
    if (cylinders < 2 || cylinders > 8)
        return {};
    QString text = QStringLiteral("1");
    for (int c = 2; c <= cylinders; ++c)
        text += QLatin1Char('+') + QString::number(c);
    return text;
}

bool ADJ_Group_Take(const QString &text, int &position, QString &digits)
{
    if (position < 0 || position >= text.size())
        return false;
    // For "1+2" the first call gives "1" and position 2, the second "2" and position 3, the third
    // false with digits left as they were. An empty group counts as taken.
    const int plus = text.indexOf(QLatin1Char('+'), position);
    const int end = plus < 0 ? int(text.size()) : plus;
    digits = text.mid(position, end - position);
    position = plus < 0 ? int(text.size()) : plus + 1;
    return true;
}

int ADJ_Group_Cylinder(const QString &digits)
{
    if (digits.isEmpty() || !digits[0].isDigit())
        return 0;
    // Just the first character decides: "12" is cylinder 1, while "0" and "9" give 0.
    const int c = digits[0].digitValue();
    return c >= 1 && c <= 8 ? c : 0;
}

ADJ_Stand_Sample ADJ_Stand_Sample_Decode(const std::array<std::uint8_t, 10> &b, bool byte_order_family)
{
    ADJ_Stand_Sample s;
    s.Measuring = (b[0] & 0x80) != 0;
    // The value 300 arrives in bytes 6..9 as 0, 0, 1, 44, or as 0, 0, 44, 1 in the byte-order
    // family.
    const std::array<int, 4> order = byte_order_family ? std::array<int, 4>{7, 6, 9, 8} : std::array<int, 4>{6, 7, 8, 9};
    for (int i : order)
        s.Value = (s.Value << 8) | b[std::size_t(i)];
    return s;
}

std::int32_t ADJ_Gauge_Max_Script(std::int32_t pause_ms, std::int32_t stabil_ms, int cylinders, int interval_ms)
{
    // With 3000 ms each for pause and stabilisation, 4 cylinders and 100 ms ticks: (24000 + 7000)
    // / 100 = 310.
    return std::int32_t((std::int64_t(pause_ms + stabil_ms) * cylinders + 7000) / std::max(1, interval_ms));
}

std::int32_t ADJ_Progress_Of(int k, std::int32_t pause_ms, std::int32_t stabil_ms, int interval_ms)
{
    return std::int32_t((std::int64_t(k - 1) * (pause_ms + stabil_ms) + 5000) / std::max(1, interval_ms));
}

std::int32_t ADJ_Gauge_Max_Lambda(std::int32_t pause_ticks, std::int32_t stabil_ticks, const QString &group_text,
                                  std::int32_t wait_ticks)
{
    // One "+" fewer than groups, so the factor is two phases per group: "1+2+3+4" gives 2 x 3 + 2
    // = 8.
    return (pause_ticks + stabil_ticks) * (2 * std::int32_t(group_text.count(QLatin1Char('+'))) + 2) + 3 * wait_ticks;
}

std::vector<std::int32_t> ADJ_Lambda_Words()
{
    return {100, 9, 60, 205, 11, 104, 24, 27, 102, 28, 31, 103, 101, 1, -10, 20, 105, 106, 199, 198};
}

std::vector<std::int32_t> ADJ_Lambda_Stop_Words() { return {42, 199, 198}; }

namespace {

using Words = std::vector<std::int32_t>;

void add(Words &w, std::initializer_list<std::int32_t> more) { w.insert(w.end(), more); }

// Shared head: car identifier, factors and marks cleared, the cylinder data sent; with level 70
// OBD held and parameter 174 sent.
Words head(bool level_70)
{
    Words w{31, 23, 32, 143, 156, 43, 23, 44, 20};
    if (level_70)
        add(w, {92, 4, 174, 23, 36});
    add(w, {20, 28});
    return w;
}

// One cylinder: petrol mark, this cylinder on gas, the pause, the petrol-phase sample, the gas
// mark, the stand measurement until its flag clears, the gas mark off.
void cylinder(Words &w, std::int32_t pause_ms, std::int32_t stabil_ms)
{
    add(w, {154, 137, 25, 139, 141, 142, 7, pause_ms, 29, 30, 200, 203, -4, 7, stabil_ms, 142, 138, 29, 30, 200, 203,
            -4, 152, 139, 140, 148, 101, 23, 102, 20, 28, 29, 30, 103, 104, 200, 223, -6, 153});
}

// Closing part after the factors: petrol mode, level-70 restore, direct control cleared.
void tail(Words &w, bool level_70, bool completion)
{
    if (level_70)
        add(w, {93, 4, 174, 23, 36});
    add(w, {20, 28, 146, 101, 23, 102, 20, 28, 7, 2000, 29, 30, 203, -3});
    if (completion)
        w.push_back(150);
    add(w, {151, 8, 4});
}

} // namespace

std::vector<std::int32_t> ADJ_Consumption_Words(bool level_70, std::int32_t pause_ms, std::int32_t stabil_ms)
{
    Words w = head(level_70);
    // The list carries a single cylinder block whatever the number of cylinders, so its length
    // does not depend on the engine.
    add(w, {146, 101, 23, 102, 20, 28, 9, 60, 26, 7, 5000, 29, 30, 200, 203, -4, 145, 222, 42});
    cylinder(w, pause_ms, stabil_ms);
    add(w, {1, -41, 156, 149, 43, 23, 44, 20, 28, 26});
    tail(w, level_70, true);
    return w;
}

std::vector<std::int32_t> ADJ_Stand_Words(bool level_70, std::int32_t pause_ms, std::int32_t stabil_ms, bool loop,
                                          std::int32_t loop_gauge)
{
    Words w = head(level_70);
    add(w, {9, 60, 147, 101, 23, 102, 20, 28, 26, 7, 5000, 29, 30, 200, 203, -4, 145, 144, 222, 45, 157});
    cylinder(w, pause_ms, stabil_ms);
    add(w, {224, -41, 1, -44, 156, 149, 43, 23, 44, 20, 28, 26});
    if (loop)
        add(w, {11, loop_gauge, 29, 30, 1, -60});
    tail(w, level_70, true);
    return w;
}

std::vector<std::int32_t> ADJ_End_Words(bool level_70)
{
    // Word 150, which tail() adds for a completed run, is not in this list.
    Words w{118, 156, 146, 101, 23, 102, 20, 28, 26, 29, 30};
    if (level_70)
        add(w, {93, 4, 174, 23, 36, 20, 28});
    add(w, {7, 2000, 29, 30, 203, -3, 151, 8, 4});
    return w;
}

void ADJ_Factors_Save(const std::array<std::int32_t, 9> &factors, int cylinders)
{
    for (int k = 1; k <= std::min(cylinders, 8); ++k)
        PRM_Set_Text(QStringLiteral("ACB_Inject_Factor") + QString::number(k), QString::number(factors[std::size_t(k)]));
}

void ADJ_Factors_Load(std::array<std::int32_t, 9> &factors, int cylinders)
{
    for (int k = 1; k <= std::min(cylinders, 8); ++k)
        if (const std::optional<qint32> v = PRM_Get_Integer(QStringLiteral("ACB_Inject_Factor") + QString::number(k)))
            factors[std::size_t(k)] = ADJ_Factor_Of_File(*v);
}

std::int32_t ADJ_Factor_Of_File(std::int32_t number)
{
    // The limit is that of one byte on the 128 scale, not the 80..120 percent of a computed
    // factor.
    return std::clamp<qint32>(number, 0, 255);
}

QString ADJ_Factors_Key_Not_Carried(int cylinders)
{
    // The factor as the load keeps it, in the byte of the frame that sends it, taken back as the
    // controller's reply gives it.
    const Wire_Codec codec{[](double v) { return QByteArray(1, char(ADJ_Factor_Byte(ADJ_Factor_Of_File(std::int32_t(v))))); },
                           [](const QByteArray &b) { return double(ADJ_Factor_From_Byte(quint8(b[0]))); }};
    for (int k = 1; k <= std::min(cylinders, 8); ++k) {
        const QString key = QStringLiteral("ACB_Inject_Factor") + QString::number(k);
        // A value held that is no number would leave the factor held before to go out in its place.
        const std::optional<qint32> v = PRM_Get_Integer(key);
        // A file number of 300 is held as 255 and so cannot come back as 300: its key is returned.
        if ((!v && PRM_Get_Text(key)) || (v && !Wire_Value_Carried(*v, codec)))
            return key;
    }
    return {};
}
