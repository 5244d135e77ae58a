/*
 * Works out the axis range a correction curve may carry from the sensor settings, then tests a
 * curve's eight points against that range and the factor limit.
 */
#include "link/fac_curve_rule.h"

#include "link/codec.h"

FAC_Axis_Span FAC_Axis_Span_Of(int c, std::uint8_t types, std::int32_t pressure_1_bar)
{
    FAC_Axis_Span span;
    switch (c) {
    case 1:
    case 4:
        span.Low = 0;
        // Without a positive one-bar reading High stays at INT32_MAX, so only values below 0 fail.
        if (pressure_1_bar > 0)
            span.High = qMax(DATA_MAP_From_Raw(4 * 255, pressure_1_bar), FAC_Pressure_Axis_End(c));
        break;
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

FAC_Point_Fault FAC_Curve_Fault(const FAC_Curve_Record &curve, const FAC_Axis_Span &span)
{
    for (int p = 0; p < 8; ++p) {
        const std::int32_t v = curve.Axis[size_t(p)];
        // Both bounds are inclusive, and a point with both values out of range is reported for its
        // axis.
        if (v < span.Low || v > span.High)
            return {p, true};
        const std::int32_t factor = curve.Correction[size_t(p)];
        if (factor < 0 || factor > FAC_Factor_Max)
            return {p, false};
    }
    return {};
}
