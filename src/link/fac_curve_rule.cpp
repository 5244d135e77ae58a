#include "link/fac_curve_rule.h"

#include "link/codec.h"

FAC_Axis_Span FAC_Axis_Span_Of(int c, std::uint8_t types)
{
    FAC_Axis_Span span;
    switch (c) {
    case 1:
    case 4: span.Low = 0; break;
    case 3:
        span.Low = 0;
        span.High = 1020 * 2;   // the byte's reading (four times it, ten bits) times 2
        break;
    case 2:
    case 5: {
        qint32 coldest = 0, hottest = 0;
        if (DATA_Temp_Type_Span(TMP_Sensor_Type_Of(types, c == 2 ? 1 : 2), coldest, hottest)) {
            span.Low = coldest;
            span.High = hottest;
        }
        break;
    }
    default: break;
    }
    return span;
}

FAC_Point_Fault FAC_Curve_Fault(int c, const FAC_Curve_Record &curve, const FAC_Axis_Span &span)
{
    const bool fixed_ends = c >= 1 && c <= 4;
    const int first = fixed_ends ? 1 : 0, last = fixed_ends ? 6 : 7;
    for (int p = 0; p < 8; ++p) {
        if (p >= first && p <= last) {
            const std::int32_t v = curve.Axis[size_t(p)];
            if (v < span.Low || v > span.High)
                return {p, true};
            if (p > first) {
                const std::int32_t before = curve.Axis[size_t(p - 1)];
                if (v < before || (v == before && v != span.Low && v != span.High))
                    return {p, true};
            }
        }
        const std::int32_t factor = curve.Correction[size_t(p)];
        if (factor < 0 || factor > FAC_Factor_Max)
            return {p, false};
    }
    return {};
}
