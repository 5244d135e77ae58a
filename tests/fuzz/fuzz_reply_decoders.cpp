// Reply decoders of the link: every decoder fed an arbitrary reply of arbitrary length in the
// receive buffer, for a firmware version the input chooses. The identification decoder gets a
// buffer of exactly the reply's length (read past its end is an address-sanitizer report).
// Decoders that follow the reply's length (curves, tables, maps, cylinder data, parameter block,
// memory block) must not depend on the bytes after it: each runs twice from the same state with
// different bytes after the reply, and the decoded tables must be equal.
//
// Input: [decoder][version][flags][reply length][live length][reply bytes...]
#include "fuzz_support.h"

#include "link/engine_test_util.h"
#include "support/fake_link_window.h"
#include "support/fake_subsystems.h"
#include "link/calibration_data.h"
#include "link/config_editor_data.h"

#include <cstring>
#include <vector>

namespace {

struct Decoder
{
    const char *name;
    void (*run)();
    bool follows_length;   // reads no byte after the reply (Link_Frames.Link_Rx_Expected)
};

void Run_Ident() {}   // handled apart: it takes its own buffer
void Run_Live() { DATA_Live_Decode(); }
void Run_Timing() { DATA_Timing_Decode(); }
void Run_Curve_5() { Reply_Curve_Decode(5, 2); }

const Decoder Decoder_Table[] = {
    {"Ident_Decode", Run_Ident, false},
    {"DATA_Live_Decode", Run_Live, false},
    {"DATA_Timing_Decode", Run_Timing, false},
    {"Reply_Identify", Reply_Identify, false},
    {"Reply_Car_ID", Reply_Car_ID, false},
    {"Reply_Param_Block", Reply_Param_Block, true},
    {"Reply_Injector_Table", Reply_Injector_Table, true},
    {"Reply_Table_39", Reply_Table_39, true},
    {"Reply_Table_40", Reply_Table_40, true},
    {"Reply_Table_By_Mode", Reply_Table_By_Mode, true},
    {"Reply_Cylinder_Data", Reply_Cylinder_Data, true},
    {"Reply_RPM_Table_Size", Reply_RPM_Table_Size, false},
    {"Reply_RPM_Table_Chunk", Reply_RPM_Table_Chunk, true},
    {"Reply_Password_Owner", Reply_Password_Owner, false},
    {"Reply_Service_Timer", Reply_Service_Timer, false},
    {"Reply_Injector_Table_5", Reply_Injector_Table_5, true},
    {"Reply_Injector_Tables", Reply_Injector_Tables, true},
    {"Reply_ADJ_Sample", Reply_ADJ_Sample, false},
    {"Reply_Memory_Block", Reply_Memory_Block, true},
    {"Reply_OBD_Err_Settings", Reply_OBD_Err_Settings, false},
    {"Reply_OBD_Err_Counter", Reply_OBD_Err_Counter, false},
    {"Reply_Curve_Decode(5)", Run_Curve_5, true},
};
constexpr int Decoder_Count = int(sizeof Decoder_Table / sizeof Decoder_Table[0]);

// Firmware versions of every family and the levels the decoders test (0: not identified).
const int Versions[] = {0,   160, 163, 170, 180, 363, 364, 365, 370, 371, 373, 377, 380, 381, 382, 384, 385,
                        386, 387, 463, 470, 480, 563, 564, 570, 573, 577, 580, 582, 584, 585, 586, 587, 663,
                        670, 677, 680, 685, 687, 863, 870, 877, 880, 887, 909, 999};
constexpr int Version_Count = int(sizeof Versions / sizeof Versions[0]);

// The link, its decoders' tables and the fake subsystems as at start. The engine reset assigns
// fresh records to the link's frames, the decoders' tables, the sequencer, the scripts, the
// configuration transfer, the live values and the fakes (the calibration's state among them).
void Link_Reset()
{
    engine_test::Engine_Reset();
    Link_Timer_CutOff()->stop();
    Controller_Car_ID = 0;
    Program_Dir = fuzz::Env().dir;   // no temperature tables, no password list
}

// What the length-following decoders produce.
QByteArray Tables_Digest()
{
    QByteArray d;
    auto put = [&d](const void *p, size_t n) { d.append(static_cast<const char *>(p), qsizetype(n)); };
    put(Decoders.CLB_Map_Gas, sizeof Decoders.CLB_Map_Gas);
    put(Decoders.CLB_Map_Petrol, sizeof Decoders.CLB_Map_Petrol);
    put(&Decoders.CLB_Map_Cells, sizeof Decoders.CLB_Map_Cells);
    const Calibration_State &c = Calibration_Data;
    put(&c.CLB_Points, sizeof c.CLB_Points);
    put(&c.CLB_Point_Selected, sizeof c.CLB_Point_Selected);
    put(&c.FAC_Curve_Table, sizeof c.FAC_Curve_Table);
    put(&c.Inject_Factors, sizeof c.Inject_Factors);
    d += c.RPM_Table_Packed;
    put(&c.RPM_Table_Offset, sizeof c.RPM_Table_Offset);
    put(&Config_Editor_Data.GPG_PET_RPM_Table, sizeof Config_Editor_Data.GPG_PET_RPM_Table);
    d += Decoders.NUM_Block_Bytes;
    // The configuration as the parameter block would send it.
    quint8 frame[Link_Buffer_Size] = {};
    const int n = Param_Block_Pack(frame, Link_Buffer_Size);
    put(&n, sizeof n);
    put(frame, sizeof frame);
    put(&Controller_Car_ID, sizeof Controller_Car_ID);
    return d;
}

struct Case
{
    int decoder;
    int version;
    unsigned flags;
    int length;
    int live_length;
    QByteArray reply;
};

// Sets the firmware and the state the flags choose, puts the reply (and `fill` after it) in the
// receive buffer and runs the decoder.
void Run(const Case &k, quint8 fill)
{
    Link_Reset();
    if (k.version)
        model_test::Identify_Version(k.version, (k.flags & 1) ? "2014.01.01" : "2020.01.01");
    Config_Object.Inject_Num = 1 + int((k.flags >> 1) & 7);
    Live.Live_Work_Mode = quint8(1 << ((k.flags >> 4) % 3));
    if (k.flags & 0x40)
        ON_CALL(Fake_Link_Window().Frame_Inputs, Service_Block_Available).WillByDefault([] { return true; });
    Settings.Service_Mode = k.flags & 0x80;
    Link_Frames.Memory_Count = quint8(k.length);
    Link_Frames.Live_Length = quint8(k.live_length);
    Param_List_Build();
    Calibration_Data.RPM_Table_Offset = int(k.flags >> 8) - 2;

    std::memset(Link_Frames.Link_Rx_Frame, fill, Link_Buffer_Size);
    std::memcpy(Link_Frames.Link_Rx_Frame, k.reply.constData(),
                size_t(std::min<qsizetype>(k.reply.size(), k.length)));
    Link_Frames.Link_Rx_Expected = quint8(k.length);
    Decoder_Table[k.decoder].run();
    QCoreApplication::sendPostedEvents();
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool once = [] {
        fuzz::Env();
        Fakes_Register();
        return true;
    }();
    (void)once;
    if (size < 5)
        return 0;
    fuzz::Input in{data, size};
    Case k;
    k.decoder = in.byte() % Decoder_Count;
    k.version = Versions[in.byte() % Version_Count];
    k.flags = in.byte();
    k.flags |= unsigned(in.byte() & 0x3F) << 8;
    k.length = in.byte();
    k.live_length = in.byte();
    k.reply = in.rest();
    if (k.reply.size() < k.length)
        k.reply.append(QByteArray(k.length - k.reply.size(), '\0'));

    if (k.decoder == 0) {
        // The identification reply in a buffer of its own length, after the firmware state of a
        // previous identification.
        Link_Reset();
        if (k.version)
            model_test::Identify_Version(k.version);
        std::vector<quint8> buffer(size_t(k.reply.size()));
        if (!buffer.empty())
            std::memcpy(buffer.data(), k.reply.constData(), buffer.size());
        const int length = int(buffer.size());
        const bool ok = Ident_Decode(buffer.empty() ? nullptr : buffer.data(), length);
        if (ok != (length >= Ident_Reply_Min_Length))
            fuzz::Finding("Ident_Decode", "result " + QByteArray::number(ok) + " for a reply of "
                                              + QByteArray::number(length) + " bytes");
        QCoreApplication::sendPostedEvents();
        return 0;
    }

    Run(k, 0x00);
    if (Decoder_Table[k.decoder].follows_length) {
        const QByteArray first = Tables_Digest();
        Run(k, 0xA5);
        const QByteArray second = Tables_Digest();
        if (first != second) {
            int at = 0;
            while (at < first.size() && at < second.size() && first[at] == second[at])
                ++at;
            fuzz::Finding(Decoder_Table[k.decoder].name,
                          "the decoded tables depend on the bytes after the reply (version "
                              + QByteArray::number(k.version) + ", reply length " + QByteArray::number(k.length)
                              + ", digest differs at byte " + QByteArray::number(at) + ")");
        }
    }
    return 0;   // the next run starts with Link_Reset
}
