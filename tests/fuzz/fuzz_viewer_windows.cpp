// A peer's data file of the remote view: any bytes as the INI text. The frames read from it are
// well formed for their code, the window steps stay within the pages there are, the gas buttons
// within the cylinders there can be, and the gauges within their ranges.
#include "fuzz_support.h"

#include "service/viewer_windows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Env();
    const Ini_File ini = Ini_File::Parse(QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    const Viewer_Data_Content content = Viewer_Data_Read(ini);
    for (const Viewer_Data_Frame &f : content.Frames) {
        const int limit = f.Code == 0x37 ? Viewer_RPM_Frame_Max : 255;
        if (f.Frame.size() < 3 || f.Frame.size() > limit || quint8(f.Frame[1]) != f.Code)
            fuzz::Finding("Viewer_Data_Read", "frame " + fuzz::Hex(f.Frame));
    }
    if (content.Ids_24.size() > 255)
        fuzz::Finding("Viewer_Data_Read", "ID list of " + QByteArray::number(content.Ids_24.size()));
    Viewer_Windows_State local;
    for (const bool on : {false, true}) {
        local.INT = on;
        for (const Viewer_Window_Step &step : Viewer_Windows_Plan(ini, local, 1)) {
            const bool page = step.Op == Viewer_Window_Op::Select_Page || step.Op == Viewer_Window_Op::Show_GEN;
            if ((page && (step.Value < 0 || step.Value >= Viewer_Main_Pages)) ||
                (step.Op == Viewer_Window_Op::CFG_Page && (step.Value < 0 || step.Value > Viewer_CFG_Pages)))
                fuzz::Finding("Viewer_Windows_Plan", "step out of range " + QByteArray::number(step.Value));
        }
    }
    if (const auto gas = Viewer_GAS_Get(ini); gas && gas->Down.size() > Viewer_Cylinders_Max)
        fuzz::Finding("Viewer_GAS_Get", "cylinders " + QByteArray::number(gas->Down.size()));
    for (const char *section : {"ACB", "ADJ"})
        if (const auto g = Viewer_Gauge_Get(ini, section); g && (g->Progress < -1 || g->Progress_Max < 0))
            fuzz::Finding("Viewer_Gauge_Get", "gauge out of range");
    (void)Viewer_Client_Caption(ini);
    return 0;
}
