#pragma once
// The link buffers and registers that every request builder, the receive handler and the reply
// decoders share. A frame, both directions: byte 0 the address, byte 1 the command, data from
// byte 2, and last the 8-bit sum of every byte before it (the builders: link/frames.h).

#include <QtGlobal>

#include <cstddef>
#include <span>

// ---- Addresses and sizes --------------------------------------------------------------------
constexpr quint8 Link_Address_App = 0x1A;
constexpr quint8 Link_Address_Wake = 0x17;
constexpr quint8 Link_Address_Loader = 0xF1;
constexpr int Link_Buffer_Size = 256; // a frame is at most 255 bytes (the lengths are one byte)

// ---- Link buffers and registers ---------------------------------------------------------------
// The frames, their lengths, the reply lengths of the identified controller and the values that
// wait to be sent. A fresh record is the state at start-up.
// The packed RPM table's RPM_Table_Total and RPM_Table_Offset live in the calibration's state, as do
// CLB_Points, FAC_Curve_Table and Inject_Factors; GPG_PET_RPM_Table lives in the editor's state. The
// frame builders read them through the subsystems' interfaces.
struct Link_Frames_Class
{
    quint8 Link_Tx_Frame[Link_Buffer_Size] = {};   // the frame being built
    quint8 Link_Sent_Frame[Link_Buffer_Size] = {}; // copy of the last frame written to the port
    quint8 Link_Rx_Frame[Link_Buffer_Size] = {};   // the reply being tested and decoded
    quint8 Link_Tx_Length = 0;     // length of the frame in Link_Tx_Frame, sum byte included
    quint8 Link_Next_Length = 0;   // total length of the next block write (set by a length word)
    quint8 Link_Rx_Expected = 0;   // reply bytes the receive handler reads
    // The reply just received: the first Link_Rx_Expected bytes of Link_Rx_Frame.
    std::span<const quint8> Rx_Reply() const { return {Link_Rx_Frame, std::size_t(Link_Rx_Expected)}; }
    bool Link_Frame_Ready = false; // a finished frame waits for the transmit timer
    bool Script_Stop_Flag = false; // set when a frame is finished: ends the sequencer's pass
    qint32 Link_Control_Word = 0;  // sent by command 53
    quint16 Memory_Address = 0;    // controller memory address of command 196
    quint8 Memory_Count = 0;       // byte count of a controller memory read (command 197)
    // Data lengths of the reply blocks, set from the identification reply.
    quint8 Live_Length = 36;       // command 35 (starts at 36)
    quint8 Reply_Length_36 = 0;
    quint8 Reply_Length_37 = 0;
    quint8 Reply_Length_43 = 0;
    quint8 Reply_Length_39 = 0;    // commands 39 to 42
    quint8 Reply_Length_62 = 0;
    quint8 Reply_Length_64 = 0;
    double CLB_Point_Slopes[9] = {}; // slopes of the calibration curve, recomputed for every command 51
    // Software level sensor (command 195): the mode byte and the 32-bit current value a car file
    // supplied, and whether they wait to be sent (cleared by the builder).
    quint8 Soft_Level_Mode = 0;
    quint32 Soft_Level_Value = 0;
    bool Soft_Level_Pending = false;
};
extern Link_Frames_Class Link_Frames;
