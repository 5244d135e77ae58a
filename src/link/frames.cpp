/*
 * Builds the outgoing frames in the shared buffer Link_Frames.Link_Tx_Frame and starts the
 * transmit timer for them; writing to the port happens elsewhere. Short frames are five bytes and
 * need no preparation. A block write takes two steps: a length function stores Link_Next_Length,
 * then the send function takes that length in Link_Block_Begin, fills the data from byte 2 and
 * ends in Link_Frame_Finish. The next builder overwrites the buffer, so one finished frame can
 * wait at a time. Each builder also sets how many reply bytes the receive handler is to read.
 */
#include "link/frames.h"
#include "link/password.h"

#include "core/general.h"
#include "core/prm_file.h"
#include "core/lng.h"
#include "link/calibration_link_interface.h"
#include "link/config_hooks_interface.h"
#include "link/gas_button_column_interface.h"
#include "link/viewer_capture_interface.h"
#include "core/settings.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/link_window_interface.h"
#include "link/live_record.h"
#include "link/param_lists.h"
#include "link/unfilled_bytes.h"
#include "link/wire_format.h"
#include "link/calibration_data.h"
#include "link/config_editor_data.h"
#include "link/decoders_state.h"
#include "link/diagnostics_data.h"
#include "link/frame_fields.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

// Null until a timer is assigned; Link_Frame_Finish and Link_Transmit_Stop test for that.
QTimer *Timer_Transmit = nullptr;

namespace {

constexpr quint8 Cmd_Identify = 33;

void put_word(int pos, qint32 value)
{
    Int_To_Hi_Lo(value, Link_Frames.Link_Tx_Frame[pos], Link_Frames.Link_Tx_Frame[pos + 1]);
}

// Moves pos on to the next free byte, so calls can follow one another without the caller counting.
void put_triple(int &pos, quint8 id, qint32 value)
{
    Link_Frames.Link_Tx_Frame[pos] = id;
    put_word(pos + 1, value);
    pos += 3;
}

// A 16-bit value of a correction curve: low byte first for the byte-order family.
void put_curve_word(int pos, qint32 value)
{
    quint8 hi, lo;
    Int_To_Hi_Lo(value, hi, lo);
    if (FW_Ident.FW_Byte_Order_Flag) {
        Link_Frames.Link_Tx_Frame[pos] = lo;
        Link_Frames.Link_Tx_Frame[pos + 1] = hi;
    } else {
        Link_Frames.Link_Tx_Frame[pos] = hi;
        Link_Frames.Link_Tx_Frame[pos + 1] = lo;
    }
}

// A value carried in 16 bits, held inside them (a larger one would wrap around on the wire).
qint32 clamp16(double value)
{
    // Written as a negated test so that NaN, for which every comparison is false, also ends up as
    // 0.
    if (!(value >= 0))
        return 0;
    if (value >= 65535.0)
        return 65535;
    return qint32(value);
}

// `expected` is the whole reply: the data plus address, command and sum, hence the + 3 in the
// callers. The bound matters because the register is one byte: 253 + 3 would otherwise wrap to 0.
void read_expecting(quint8 command, int expected)
{
    Link_Frames.Link_Rx_Expected = quint8(qBound(0, expected, 255));
    Link_Read_Request(command);
}

// A read whose bytes 2 and 3 are not the command itself.
void read_with(quint8 command, quint8 b2, quint8 b3, int expected)
{
    Link_Frames.Link_Tx_Length = 5;
    // The address is taken from the last frame written to the port, so the request goes to
    // whichever controller was addressed last.
    Link_Frames.Link_Tx_Frame[0] = Link_Frames.Link_Sent_Frame[0];
    Link_Frames.Link_Tx_Frame[1] = command;
    Link_Frames.Link_Tx_Frame[2] = b2;
    Link_Frames.Link_Tx_Frame[3] = b3;
    Link_Frames.Link_Rx_Expected = quint8(qBound(0, expected, 255));
    Link_Frame_Finish();
}

// Call it after the frame is finished, so that the saved copy includes the sum byte. QByteArray
// makes its own copy, which later builders cannot change.
void viewer_save()
{
    Viewer_Capture().Viewer_Frame_Save(QByteArray(reinterpret_cast<const char *>(Link_Frames.Link_Tx_Frame), Link_Frames.Link_Tx_Length));
}

void car_id_triple(int &pos)
{
    // The hook runs before Car_ID is read, so an identifier it stores goes out in this same frame.
    Config_Hooks().CFG_Car_ID_New();
    put_triple(pos, 95, Config_Object.Car_ID);
}

// One correction curve (32 bytes from pos): its points 0..7, each [slope 16-bit][raw correction][axis].
void put_curve(int curve, int pos)
{
    FAC_Curve_Record &c = Calibration_Data.FAC_Curve_Table[curve];
    int raw_prev = 0, axis_prev = 0;
    for (int i = 0; i < 8; ++i) {
        const int raw = DATA_Factor_To_Raw(c.Correction[size_t(i)]);
        c.Correction[size_t(i)] = DATA_Factor_From_Raw(raw); // the curve holds what the controller holds
        const int axis = Calibration_Frame_Inputs().FAC_Axis_Quantise(curve, i);
        // 128 stands for a slope of 1.0. Point 0 has no point before it and keeps this value, as
        // does a point whose axis equals that of the previous one.
        qint32 slope = 128;
        if (i > 0) {
            // Curves 2 and 5 are taken as having a falling axis, so the difference is turned round
            // to come out positive. A step against the expected direction gives a negative slope,
            // which clamp16 sends as 0.
            const int d = (curve == 2 || curve == 5) ? axis_prev - axis : axis - axis_prev;
            // A raw change of 10 over an axis step of 20 gives 10 / 20 * 128 = 64. The absolute
            // value drops the direction of the correction.
            if (d != 0)
                slope = clamp16(std::trunc(double(std::abs(raw - raw_prev)) / d * 128.0));
        }
        put_curve_word(pos, slope);
        Link_Frames.Link_Tx_Frame[pos + 2] = quint8(raw);
        Link_Frames.Link_Tx_Frame[pos + 3] = quint8(axis);
        pos += 4;
        raw_prev = raw;
        axis_prev = axis;
    }
}

void command34(quint8 b3)
{
    Link_Write5(34, 0, b3);
}

} // namespace

// ---- Finishing -------------------------------------------------------------------------------------

quint8 Link_Sum(const quint8 *bytes, int length)
{
    // The sum byte itself must not be counted. The identify frame 1A 21 21 21 adds up to 125, so
    // its sum byte is 0x7D.
    quint32 sum = 0;
    for (int i = 0; i < length; ++i)
        sum += bytes[i];
    return quint8(sum & 0xFF);
}

// Last step of every builder. Link_Tx_Length must already be final, because the sum goes into the
// last byte and replaces whatever was put there. The timer is stopped first and then started
// afresh, so the full Delay_Answer runs from this moment, and the ready flag is raised once the
// frame is complete.
void Link_Frame_Finish()
{
    Link_Frames.Script_Stop_Flag = true;
    if (Timer_Transmit)
        Timer_Transmit->stop();
    // A length of 0 would put the sum at index -1.
    if (Link_Frames.Link_Tx_Length > 0)
        Link_Frames.Link_Tx_Frame[Link_Frames.Link_Tx_Length - 1] = Link_Sum(Link_Frames.Link_Tx_Frame, Link_Frames.Link_Tx_Length - 1);
    if (Timer_Transmit) {
        Timer_Transmit->setInterval(Settings.Delay_Answer);
        Timer_Transmit->start();
    }
    Link_Frames.Link_Frame_Ready = true;
}

// Leaves Link_Rx_Expected as it is, so a direct caller must set it; read_expecting does both.
void Link_Read_Request(quint8 command)
{
    // Every read request is five bytes long; a block write left before it never widens it.
    Link_Frames.Link_Tx_Length = 5;
    Link_Frames.Link_Tx_Frame[0] = Link_Frames.Link_Sent_Frame[0];
    Link_Frames.Link_Tx_Frame[1] = command;
    Link_Frames.Link_Tx_Frame[2] = command;
    Link_Frames.Link_Tx_Frame[3] = command;
    Link_Frame_Finish();
}

// The matching length function must have run before this, since the length is taken from
// Link_Next_Length and a leftover one would put the sum in the wrong place. Clearing the buffer
// makes every byte the builder does not fill go out as 0. The reply expected is a bare
// acknowledgement: address, command and sum.
void Link_Block_Begin(quint8 command)
{
    std::memset(Link_Frames.Link_Tx_Frame, 0, sizeof Link_Frames.Link_Tx_Frame);
    Link_Frames.Link_Tx_Length = Link_Frames.Link_Next_Length;
    Link_Frames.Link_Tx_Frame[0] = Link_Frames.Link_Sent_Frame[0];
    Link_Frames.Link_Tx_Frame[1] = command;
    Link_Frames.Link_Rx_Expected = 3;
}

// A five-byte write has the same shape as a read with two free bytes; the 3 is the length of its
// acknowledgement.
void Link_Write5(quint8 command, quint8 b2, quint8 b3)
{
    read_with(command, b2, b3, 3);
}

// Shown and removed through the same text key: Param_Length_Announce puts the message up and
// Service_Timer_Send takes it down.
void Transmission_Message_Show()
{
    Link_Status_Line().IND_Add_Message(LNG_Text(QStringLiteral("Error_Transmission")), Color_MSG_Transmit_BG);
}

void Transmission_Message_Remove()
{
    Link_Status_Line().IND_Remove_Message(LNG_Text(QStringLiteral("Error_Transmission")));
}

// ---- Connect ---------------------------------------------------------------------------------------

// The two frames that name their address themselves.
static void identify_to(quint8 address, quint8 expected)
{
    Link_Frames.Link_Tx_Length = 5;
    // The other builders copy their address from Link_Sent_Frame, so once this frame has been
    // written they go on to the address given here.
    Link_Frames.Link_Tx_Frame[0] = address;
    Link_Frames.Link_Tx_Frame[1] = Link_Frames.Link_Tx_Frame[2] = Link_Frames.Link_Tx_Frame[3] = Cmd_Identify;
    Link_Frames.Link_Rx_Expected = expected;
    Link_Frame_Finish();
}

void Hello_Send() { identify_to(Link_Address_Wake, 4); }
void Identify_Send() { identify_to(Link_Address_App, 5); }

void Ident_Block_Read()
{
    // The identify reply still sits in the receive buffer: its byte 2 is the block's data length.
    read_expecting(48, Link_Frames.Link_Rx_Frame[2] + 3);
}

// ---- Reads -----------------------------------------------------------------------------------------

void Status_Read_Request() { read_expecting(35, Link_Frames.Live_Length + 3); }
// The length is 0 until the identification reply has set it; a read made earlier would expect 3
// bytes. The same holds for the table reads below.
void Param_Block_Read() { read_expecting(36, Link_Frames.Reply_Length_36 + 3); }
void Injector_Table_Read() { read_expecting(37, Link_Frames.Reply_Length_37 + 3); }
void Error_Memory_Clear_Read() { read_expecting(38, 3); }
void Table_39_Read() { read_expecting(39, Link_Frames.Reply_Length_39 + 3); }
void Table_40_Read() { read_expecting(40, Link_Frames.Reply_Length_39 + 3); }
void Table_41_Read() { read_expecting(41, Link_Frames.Reply_Length_39 + 3); }
void Table_42_Read() { read_expecting(42, Link_Frames.Reply_Length_39 + 3); }

void Table_Work_Mode_Read()
{
    const int mode = int(Live.Live_Work_Mode);
    // Work mode 4 reads the table of command 39, every other mode that of command 40; both use the
    // one length register.
    read_expecting(mode == 4 ? 39 : 40, Link_Frames.Reply_Length_39 + 3);
}

void Cylinder_Data_Read() { read_expecting(43, Link_Frames.Reply_Length_43 + 3); }

// Bytes 2 and 3 both give the data length: 8 characters, the number Car_ID_Send writes, and 3
// frame bytes make 11.
void Car_ID_Read() { read_with(44, 8, 8, 11); }

void RPM_Table_Size_Read() { read_expecting(47, 5); }

void RPM_Table_Chunk_Read()
{
    // With a total of 150 and an offset of 128, 22 bytes are asked for and 25 expected. The offset
    // is not moved here; it has to advance before the next chunk is requested.
    const int n = qBound(0, Calibration_Data.RPM_Table_Total - Calibration_Data.RPM_Table_Offset, 64);
    read_with(55, quint8(n), quint8(n), n + 3);
}

void Password_Owner_Read() { read_with(57, 64, 64, 67); }

void Service_Timer_Read() { read_expecting(59, Service_Timer_Length()); }

void Injector_Table_5_Read()
{
    // 27 is eight points of three bytes plus the 3 frame bytes; 59 adds a 32-byte correction
    // curve.
    read_expecting(193, FW_Level_87() ? 67 : (FW_Level_86() ? 59 : 27));
}

void ADJ_Sample_Read() { read_expecting(194, 13); }

// Carries the count but no address: Memory_Address_Send sends that in a frame of its own, which
// has to go first.
void Memory_Block_Read()
{
    read_with(197, 0, Link_Frames.Memory_Count, Link_Frames.Memory_Count + 3);
}

// Four curves of 32 bytes plus the 3 frame bytes.
void Injector_Tables_Read() { read_expecting(199, 131); }
void OBD_Err_Settings_Read() { read_expecting(202, 67); }
void OBD_Err_Counter_Read() { read_expecting(203, 7); }
void MAP_Temper_Read_204() { read_expecting(204, 67); }
void MAP_Temper_Read_205() { read_expecting(205, 67); }

// ---- Length words ------------------------------------------------------------------------------------

void Write_Len_Car_ID()
{
    // The number is brought up to date from the configuration's file name here, so this has to run
    // before Car_ID_Send puts it into the frame.
    if (Config_Hooks().CFG_Number_Changed()) {
        Config_Object.Car_Number = File_Base_Name(Settings.CFG_File_Name);
        Config_Transfer_Window().Car_File_Status_Show();
    }
    Link_Frames.Link_Next_Length = 11;
}

// The list is rebuilt first because its count gives the length. 84 entries make exactly 255 bytes;
// a longer list is held there, the most a one-byte length can say.
void Write_Len_Param_Block()
{
    Param_List_Build();
    Link_Frames.Link_Next_Length = quint8(qMin(3 * Param_ID_List.Count + 3, 255));
}

// Nine points of three triples and the car identifier's triple make 84 bytes, 87 with the frame
// bytes; the higher level adds one triple.
void Write_Len_Injector_Table() { Link_Frames.Link_Next_Length = FW_Level_80() ? 90 : 87; }

// Cylinders go in pairs: 6 injectors give 1 + 1 + 1 = 3 groups. The result stays within 1 to 4,
// which Cylinder_Data_Send relies on for its four identifiers.
int Cylinder_Group_Count()
{
    const int n = Config_Object.Inject_Num;
    return 1 + (n > 2) + (n > 4) + (n > 6);
}

// One triple for each group, one for the car identifier and 3 frame bytes: 4 injectors give 3 * 2
// + 6 = 12.
void Write_Len_Cylinder_Data() { Link_Frames.Link_Next_Length = quint8(3 * Cylinder_Group_Count() + 6); }
void Write_Len_Password_Owner() { Link_Frames.Link_Next_Length = 67; }

void Write_Len_RPM_Table_Chunk()
{
    const int rest = qMax(0, Calibration_Data.RPM_Table_Total - Calibration_Data.RPM_Table_Offset);
    Link_Frames.Link_Next_Length = quint8(rest >= 64 ? 67 : rest + 3);
}

void Write_Len_Injector_Table_5() { Link_Frames.Link_Next_Length = FW_Level_86() ? 59 : 27; }
void Write_Len_Injector_Tables() { Link_Frames.Link_Next_Length = 131; }

// Used for both the read and the write, and must match the layout in Service_Timer_Send: a time
// word, four more bytes and 3 frame bytes make 9; the speed byte makes 10 and the empty byte 11.
int Service_Timer_Length()
{
    if (!Frame_Inputs().Service_Block_Available())
        return 9;
    return FW_Ident.FW_Byte_Order_Flag ? 11 : 10;
}

void Write_Len_Service_Timer() { Link_Frames.Link_Next_Length = quint8(Service_Timer_Length()); }
void Write_Len_OBD_Err_Settings() { Link_Frames.Link_Next_Length = 67; }
void Write_Len_Direct_Control() { Link_Frames.Link_Next_Length = 11; }
void Write_Len_Memory_Block() { Link_Frames.Link_Next_Length = quint8(qMin(Link_Frames.Memory_Count + 3, 255)); }

// Replaces the parameter list with the single entry 95, so the next Param_Block_Send sends that
// alone. The list counts from 1, and Write_Len_Param_Block rebuilds it in full.
void Write_Len_Car_ID_Param()
{
    Link_Frames.Link_Next_Length = 6;
    Param_ID_List.Ids[1] = 95;
    Param_ID_List.Count = 1;
}

void Write_Len_Soft_Level() { Link_Frames.Link_Next_Length = 8; }

// Sets the registers without sending anything; Memory_Address_Send and Memory_Block_Read then use
// them.
void Serial_Block_Address()
{
    Link_Frames.Memory_Address = FW_Ident.FW_Byte_Order_Flag ? 64608 : 64;
    Link_Frames.Memory_Count = 16;
}

// ---- Writes ------------------------------------------------------------------------------------------

void Work_Mode_Next_Send()
{
    const int mode = int(Live.Live_Work_Mode);
    quint8 b3 = 0; // an unknown work mode asks for nothing
    // Mode 1 sends the byte of Auto_Mode_Send, mode 2 the base byte of Cylinder_Switch_Send, and
    // mode 4 the plain byte of Petrol_Mode_Send.
    if (mode == 1)
        b3 = 2;
    else if (mode == 2)
        b3 = Calibration_Data.IC_Forced_Gas ? 12 : 4;
    else if (mode == 4)
        b3 = 1;
    command34(b3);
}

// The upper four bits of b3 stand for cylinders 1 to 4 and those of b2 for 5 to 8. With 6
// injectors, cylinders 2 and 6 marked and no forced gas, both bytes come out as 0x24. Marks of
// cylinders beyond the injector count are left out.
void Cylinder_Switch_Send()
{
    const int n = Config_Object.Inject_Num;
    // The marks the gas buttons left at their commit: the buttons themselves follow the
    // controller's switch states after every reply, which may have come in between.
    auto req = [](int cylinder) { return Gas_Button_Column().Gas_Buttons_State_Get(cylinder); };
    quint8 b2 = 0;
    if (n > 4) {
        b2 = 4;
        if (req(5))
            b2 |= 0x10;
        if (n > 5 && req(6))
            b2 |= 0x20;
        if (n > 7 && req(7))
            b2 |= 0x40;
        if (n > 7 && req(8))
            b2 |= 0x80;
    }
    quint8 b3 = Calibration_Data.IC_Forced_Gas ? 12 : 4;
    if (req(1))
        b3 |= 0x10;
    if (req(2))
        b3 |= 0x20;
    if (n > 2 && req(3))
        b3 |= 0x40;
    if (n > 3 && req(4))
        b3 |= 0x80;
    Link_Write5(34, b2, b3);
    // Cleared after the frame is built, because req reads the marks; otherwise they would count
    // again at the next switch.
    Gas_Button_Column().Gas_Buttons_State_Clear();
}

void Petrol_Mode_Send()
{
    quint8 b3 = Live.Stroke_Flag ? 0x81 : 0x01;
    if (Calibration_Run_State().ACB_Begin_Down())
        b3 |= 0x40;
    command34(b3);
}

void Auto_Mode_Send() { command34(2); }

void Car_ID_Send()
{
    Link_Block_Begin(45);
    const QByteArray number = Config_Object.Car_Number.toLatin1();
    // A shorter number is filled up with 0xFF and a longer one is cut: "AB12" goes as its four
    // characters and four 0xFF bytes.
    for (int i = 0; i < 8; ++i)
        Link_Frames.Link_Tx_Frame[2 + i] = i < number.size() ? quint8(number[i]) : 0xFF;
    Link_Frame_Finish();
    viewer_save();
}

void RPM_Table_Size_Send()
{
    quint8 columns = 0, rows = 0;
    Frame_Inputs().RPM_Table_Size(columns, rows);
    // Announcing the size starts the table over, so the first chunk after it comes from its
    // beginning.
    Calibration_Data.RPM_Table_Offset = 0;
    Link_Write5(46, columns, rows);
    viewer_save();
}

// Sends the length of the block that is to follow, so the length function must run before it and
// must not be followed by another one until the block is sent.
void Param_Length_Announce()
{
    Transmission_Message_Show();
    quint8 hi, lo;
    Int_To_Hi_Lo(Link_Frames.Link_Next_Length, hi, lo);
    Link_Write5(49, hi, lo);
}

// Both the list and the length must come from the same call, either Write_Len_Param_Block or
// Write_Len_Car_ID_Param.
void Param_Block_Send()
{
    Link_Block_Begin(50);
    // The packer writes the triples from byte 2; a list that would not fit goes out empty.
    Param_Block_Pack(Link_Frames.Link_Tx_Frame, Link_Frames.Link_Tx_Length);
    Link_Frame_Finish();
    viewer_save();
}

void Injector_Table_Send()
{
    const auto &petrol = Calibration_Data.CLB_Points.Petrol;
    const auto &gas = Calibration_Data.CLB_Points.Gas;
    Link_Frames.CLB_Point_Slopes[0] = 1.0;
    for (int i = 1; i < 9; ++i) {
        // Petrol going from 100 to 150 while gas goes from 200 to 280 gives 80 / 50 = 1.6, sent
        // below as 204. Equal petrol values would divide by zero and count as slope 1.0.
        const double dp = double(petrol[i]) - petrol[i - 1];
        Link_Frames.CLB_Point_Slopes[i] = dp == 0 ? 1.0 : std::abs(double(gas[i]) - gas[i - 1]) / dp;
    }
    Link_Block_Begin(51);
    int pos = 2;
    if (FW_Level_80()) {
        // The inverse of the slope between points 1 and 6, in single precision.
        const float dp = float(petrol[6] - petrol[1]);
        const float slope = dp == 0.0f ? 1.0f : float(std::abs(gas[6] - gas[1])) / dp;
        // A slope of 2 gives 64. A flat curve gives infinity, which clamp16 turns into 65535.
        const float inverse = slope == 0.0f ? std::numeric_limits<float>::infinity() : 128.0f / slope;
        put_triple(pos, 96, clamp16(std::trunc(double(inverse))));
    }
    const int selected = Calibration_Data.CLB_Point_Selected;
    for (int i = 0; i < 9; ++i) {
        // The identifiers run from 97 to 114 for points 0 to 5 and from 118 to 126 for points 6 to
        // 8. The gap at 115 to 117 belongs to the cylinder factors of Cylinder_Data_Send.
        const quint8 id = quint8(i < 6 ? 97 + 3 * i : 118 + 3 * (i - 6));
        put_triple(pos, id, clamp16(std::trunc(Link_Frames.CLB_Point_Slopes[i] * 128.0)));
        put_triple(pos, quint8(id + 1), gas[i]);
        put_triple(pos, quint8(id + 2), CLB_Petrol_Word(petrol[i], i == selected));
    }
    car_id_triple(pos);
    Link_Frame_Finish();
    viewer_save();
}

void Cylinder_Data_Send()
{
    static constexpr quint8 ids[4] = {115, 116, 117, 127};
    Link_Block_Begin(52);
    int pos = 2;
    const int groups = Cylinder_Group_Count();
    for (int j = 1; j <= groups; ++j) {
        Link_Frames.Link_Tx_Frame[pos] = ids[j - 1];
        // Inject_Factors counts from 1, so group 3 takes factors 5 and 6. With an odd number of
        // injectors the last pair also carries the factor after the last cylinder.
        Link_Frames.Link_Tx_Frame[pos + 1] = ADJ_Factor_Byte(Calibration_Data.Inject_Factors[2 * j - 1]);
        Link_Frames.Link_Tx_Frame[pos + 2] = ADJ_Factor_Byte(Calibration_Data.Inject_Factors[2 * j]);
        pos += 3;
    }
    car_id_triple(pos);
    Link_Frame_Finish();
    viewer_save();
}

void Control_Word_Send()
{
    // The flag is dropped before the word goes out, so a detection left from an earlier one does
    // not count for this one.
    Diagnostics_Data.Inject_Detect_Flag = false;
    quint8 hi, lo;
    Int_To_Hi_Lo(Link_Frames.Link_Control_Word & 0xFFFF, hi, lo);
    Link_Write5(53, hi, lo);
}

void RPM_Table_Send()
{
    Link_Block_Begin(54);
    Calibration_Frame_Inputs().TAB_Pack_Chunk(); // the next chunk of the packed table, into the frame from byte 2
    Link_Frame_Finish();
    viewer_save();
}

void Password_Owner_Send()
{
    Link_Block_Begin(56);
    const QByteArray block = PSW_Block_Encode(Frame_Inputs().PSW_Password(), Frame_Inputs().PSW_Owner_Record());
    // The block starts at byte 2, which puts the password where RxTx_Password_Byte expects it;
    // moving it would make the dumps show it. PSW_Block_Encode must return at least PSW_Block_Size
    // bytes.
    std::memcpy(Link_Frames.Link_Tx_Frame + 2, block.constData(), size_t(PSW_Block_Size));
    Link_Frame_Finish();
}

void Service_Timer_Send()
{
    Link_Block_Begin(58);
    const qint32 t = Config_Object.Service_Time;
    int pos = 2;
    const bool with_block = Frame_Inputs().Service_Block_Available();
    if (with_block) {
        if (FW_Ident.FW_Byte_Order_Flag)
            ++pos; // a byte that carries nothing
        Link_Frames.Link_Tx_Frame[pos++] = Service_Speed_Byte(Config_Object.Service_Time_Speed);
    }
    Service_Time_Encode(t, Link_Frames.Link_Tx_Frame[pos], Link_Frames.Link_Tx_Frame[pos + 1]);
    pos += 2;
    quint8 *b = Link_Frames.Link_Tx_Frame + pos;
    // The time goes a second time, multiplied by 60: 500 is followed by 30000.
    Int_To_Bytes4(t * 60, b[0], b[1], b[2], b[3]);
    if (with_block)
        b[0] = Config_Object.Service_Time_Block ? quint8(b[0] | 0x80) : quint8(b[0] & 0x7F);
    Link_Frame_Finish();
    Transmission_Message_Remove();
}

void Direct_Control_Send()
{
    const Direct_Control_State s =
        Frame_Inputs().Direct_Control();
    Link_Block_Begin(60);
    quint8 b2 = 0;
    if (s.ADJ_Kind == 1)
        b2 = 0x80;
    else if (s.ADJ_Kind == 2)
        b2 = 0xC0;
    else
        b2 = quint8((s.Direct_On ? 0x01 : 0) | (s.ACB_Stage ? 0x02 : 0));
    Link_Frames.Link_Tx_Frame[2] = b2;
    Link_Frames.Link_Tx_Frame[3] = s.Step;
    for (int i = 0; i < 3; ++i)
        put_word(4 + 2 * i, s.Value[i]);
    // The adjustment's stand mode, only while its Start is down: period, gas time, petrol code.
    const Calibration_State::ADJ_Stand_Record &stand = Calibration_Data.ADJ_Stand;
    // Overwrites bytes 2 to 9 filled in above, so the stand's values win over the window's; the
    // unused third word is zeroed to leave nothing of them behind.
    if (Calibration_Data.ADJ_Active && stand.On && (stand.Mode == 1 || stand.Mode == 2)) {
        Link_Frames.Link_Tx_Frame[2] = stand.Mode == 1 ? 0x80 : 0xC0;
        Link_Frames.Link_Tx_Frame[3] = stand.Period;
        put_word(4, stand.Time);
        put_word(6, stand.Petrol_Raw);
        put_word(8, 0);
    }
    Link_Frame_Finish();
    const int mode = int(Live.Live_Work_Mode);
    // The measurement starts with the frame already finished, and needs both the armed flag and
    // work mode 4.
    if (Calibration_Data.ACB_Measure_Armed && mode == 4)
        Calibration_Frame_Inputs().ACB_Measure_Start();
}

void Param_Single_Send(quint8 id)
{
    quint8 b1 = 0, b2 = 0;
    Param_Encode_Bytes(id, b1, b2);
    // The parameter's identifier itself stands in the command byte, with the two encoded bytes as
    // its data.
    Link_Write5(id, b1, b2);
}

void Injector_Table_5_Send()
{
    Link_Block_Begin(192);
    // What the frame carries beyond the program's own fields goes back as the controller gave it.
    const QByteArray &read = Unfilled_Bytes.Curve_5_Reply;
    // At most the frame's data part is copied, 56 bytes for a length of 59, which leaves address,
    // command and sum alone. A shorter or empty reply leaves the rest at 0. This has to come
    // before the fields below, which overwrite their own bytes.
    std::memcpy(Link_Frames.Link_Tx_Frame + 2, read.constData(),
                size_t(std::clamp(int(read.size()), 0, std::max(0, Link_Frames.Link_Tx_Length - 3))));
    int pos = 2;
    if (FW_Level_86()) {
        put_curve(5, pos);
        pos += 32;
    }
    // Where the points are not sent, their bytes keep what was copied from the reply. After a
    // curve they begin at byte 34, otherwise at byte 2.
    if (!FW_Level_87() && !FW_Ident.FW_Byte_Order_Flag) {
        for (int i = 1; i <= 8; ++i) {
            GPG_Point_Encode(Config_Editor_Data.GPG_PET_RPM_Table.RPM[i], Config_Editor_Data.GPG_PET_RPM_Table.Cyc[i],
                             Link_Frames.Link_Tx_Frame + pos, Config_Object.Wire_Read.Pet_RPM_Period[size_t(i)]);
            pos += 3;
        }
    }
    Link_Frame_Finish();
    viewer_save();
}

void Soft_Level_Send()
{
    Link_Block_Begin(195);
    Link_Frames.Link_Tx_Frame[2] = Link_Frames.Soft_Level_Mode;
    Int_To_Bytes4(qint32(Link_Frames.Soft_Level_Value), Link_Frames.Link_Tx_Frame[3], Link_Frames.Link_Tx_Frame[4], Link_Frames.Link_Tx_Frame[5], Link_Frames.Link_Tx_Frame[6]);
    Link_Frame_Finish();
    // Cleared as soon as the frame is ready, without waiting for the acknowledgement.
    Link_Frames.Soft_Level_Pending = false;
}

void Memory_Address_Send()
{
    quint8 hi, lo;
    Int_To_Hi_Lo(Link_Frames.Memory_Address, hi, lo);
    Link_Write5(196, hi, lo);
}

void Injector_Tables_Send()
{
    Link_Block_Begin(200);
    // Curve 4 starts at byte 98 and ends at 129, just before the sum at byte 130.
    for (int c = 1; c <= 4; ++c)
        put_curve(c, 2 + 32 * (c - 1));
    Link_Frame_Finish();
    viewer_save();
}

void OBD_Err_Settings_Send()
{
    Link_Block_Begin(201);
    // Bytes 8 to 15 are not written by the encoder and stay 0 from Link_Block_Begin.
    OBD_Err_Settings_Encode(Config_Object, Decoders.OBD_ERR_Codes, Link_Frames.Link_Tx_Frame);
    Link_Frame_Finish();
    viewer_save();
}

// Stops the timer alone: Link_Frame_Ready and the buffer stay as they are.
void Link_Transmit_Stop()
{
    if (Timer_Transmit)
        Timer_Transmit->stop();
}
