#include "link/decoders.h"
#include "link/password.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core/msg.h"
#include "core/prm_file.h"
#include "link/calibration_link_interface.h"
#include "link/diagnostics_link_interface.h"
#include "link/fac_curve_rule.h"
#include "link/config_hooks_interface.h"
#include "link/gas_button_column_interface.h"
#include "core/settings.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/frame_buffers.h"
#include "link/ident.h"
#include "link/link_engine_state.h"
#include "link/link_window_interface.h"
#include "link/live_data.h"
#include "link/param_lists.h"
#include "link/scripts_state.h"
#include "link/unfilled_bytes.h"
#include "link/wire_format.h"
#include "link/calibration_data.h"
#include "link/config_editor_data.h"
#include "link/diagnostics_data.h"
#include "link/frame_fields.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <iterator>
#include <cstring>

namespace {

const quint8 *rx = Link_Frames.Link_Rx_Frame;

// Data bytes of the reply being decoded (its length less address, command and sum).
int rx_data_length()
{
    return Link_Frames.Link_Rx_Expected >= 3 ? Link_Frames.Link_Rx_Expected - 3 : 0;
}

// Characters of reply bytes [from, to] with every 0xFF left out, as bytes (Latin-1); bytes from
// the sum byte on are not part of the reply's data and are never read.
QString bytes_without_ff(int from, int to)
{
    QString text;
    const int last = std::min<int>(to, Link_Frames.Link_Rx_Expected - 2);
    for (int i = from; i <= last && i < Link_Buffer_Size; ++i)
        if (rx[i] != 0xFF)
            text += QChar(rx[i]);
    return text;
}

// ---- Temperature axes of the correction curves -------------------------------------------------

// The sensor of a temperature curve: 1 (gas) for curve 2, 2 (vaporiser) for curve 5.
int temp_axis_sensor(int c)
{
    return c == 2 ? 1 : 2;
}

// Whether the program holds the controller's type of the sensor: always below level 85 (no types:
// every sensor takes the table without a digit), else when the controller's parameter block since
// its identification gave the type the program holds (a type changed in the program and not sent
// yet is not the controller's).
bool sensor_type_known(int sensor)
{
    const int type = TMP_Sensor_Type_Get(sensor);
    if (!FW_Level_85())
        return true;
    return Decoders.TS_Type_Read >= 0 && ((Decoders.TS_Type_Read >> (2 * (sensor - 1))) & 3) == type;
}

// The axis of temperature curve c from the bytes the reply held, through the table of sensor type
// `type`: every point of curve 5, points 1..6 of curve 2 (its first and last points stay). Without
// that table the axis stays as it was before the reply.
void temp_axis_decode(int c, FAC_Temp_Axis_Reply &held, int type)
{
    FAC_Curve_Record &curve = Calibration_Data.FAC_Curve_Table[size_t(c)];
    const bool table = DATA_Temp_Type_Table_Exists(type);
    for (int i = 0; i < held.Points; ++i) {
        if (FAC_Axis_End_Kept(c, i))
            continue;
        curve.Axis[size_t(i)] = table ? DATA_Temp_Type_From_Table(type, 4 * int32_t(held.Bytes[size_t(i)]))
                                      : held.Before[size_t(i)];
    }
    held.Type = type;
    held.Axis = curve.Axis;
}

// The parameter block brought the controller's sensor types: each temperature axis decoded before
// them is decoded again from its bytes with the type it brought, unless the curve was changed since
// (a car file, an edit); then the diagram is redrawn.
void temp_axes_types_arrived()
{
    bool changed = false;
    for (const int c : {2, 5}) {
        FAC_Temp_Axis_Reply &held = Decoders.FAC_Temp_Axes[size_t(c)];
        if (!held.Held || !held.Provisional)
            continue;
        held.Provisional = false;
        const int type = TMP_Sensor_Type_Get(temp_axis_sensor(c));
        if (type == held.Type || Calibration_Data.FAC_Curve_Table[size_t(c)].Axis != held.Axis)
            continue;
        temp_axis_decode(c, held, type);
        changed = true;
    }
    if (changed)
        Calibration_Reply_Views().FAC_Diagram_Draw();
}

// A car number from the controller names a car file in the car-file folder: characters that
// would lead out of that folder or are not allowed in a file name become "_".
QString car_number_safe(const QString &number)
{
    QString safe = number;
    for (QChar &c : safe)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32 || c == u'*' || c == u'?' || c == u'"'
            || c == u'<' || c == u'>' || c == u'|')
            c = u'_';
    if (safe == QLatin1String(".") || safe == QLatin1String(".."))
        safe.fill(u'_');
    return safe;
}

void map_decode(int32_t *cells)
{
    const int n = std::min(rx_data_length(), CLB_Map_Size);
    for (int i = 0; i < n; ++i) {
        int32_t b = rx[2 + i];
        if (i == 0)
            b &= 0x3F;
        cells[i] = b * 128 / 10;
    }
    Decoders.CLB_Map_Cells = n;
}

} // namespace

namespace {

struct Config_Start_State
{
    bool Taken = false;
    Config_Class Config;
    GPG_PET_RPM_Table_Class GPG_Table;
    decltype(Calibration_Data.FAC_Curve_Table) FAC_Curves{};
    std::array<uint16_t, std::size(Decoders.OBD_ERR_Codes)> OBD_ERR_Codes{};
};
Config_Start_State config_start;

void config_start_restore()
{
    if (!config_start.Taken)
        return;
    Config_Object = config_start.Config;
    Config_Editor_Data.GPG_PET_RPM_Table = config_start.GPG_Table;
    Calibration_Data.FAC_Curve_Table = config_start.FAC_Curves;
    std::copy(config_start.OBD_ERR_Codes.begin(), config_start.OBD_ERR_Codes.end(), std::begin(Decoders.OBD_ERR_Codes));
}

} // namespace

void Config_Start_Keep()
{
    if (config_start.Taken)
        return;
    config_start.Taken = true;
    config_start.Config = Config_Object;
    config_start.GPG_Table = Config_Editor_Data.GPG_PET_RPM_Table;
    config_start.FAC_Curves = Calibration_Data.FAC_Curve_Table;
    std::copy(std::begin(Decoders.OBD_ERR_Codes), std::end(Decoders.OBD_ERR_Codes), config_start.OBD_ERR_Codes.begin());
}

void Config_Start_Forget() { config_start = Config_Start_State{}; }

void Reply_Identify()
{
    Link_Engine.App_Answering = false;
    Link_Frames.Script_Stop_Flag = false;
    if (rx[0] != Link_Address_App)
        return;
    Link_Engine.App_Answering = true;
    // The controller answers: from here to the connect script's end what the program holds is
    // neither the controller's configuration nor what it held before (the identification about to
    // be decoded sets the firmware's defaults), so a save waits for the read's end.
    if (Scripts_State.Connect_Script_Running) {
        Scripts_State.Config_Read_Running = true;
        Scripts_State.Config_Read_Whole = false; // nothing of this controller is read yet
        // It may be another controller than the one read before: nothing of that one stays.
        if (Scripts_State.Controller_Identified)
            config_start_restore();
        Config_Start_Keep();
        Scripts_State.Controller_Identified = true;
        Scripts_State.Controller_Read_Shown = false;
        ++Scripts_State.Config_Source_Count;
    }
    if (Program_Name.compare(Stock_Program_Name, Qt::CaseInsensitive) == 0) {
        static const char *const names[13] = {"",           " ",       " ",           "QV - KA",
                                              "QVflux 4",   "QVflux 6", "QVflux 8",   "QV - KB",
                                              "QV - KC",    "QVflux 4 OBD", "QVflux 6 OBD", "QVflux 8 OBD",
                                              "QV - KD"};
        for (int i = 1; i <= 12; ++i) {
            const QString name = i <= 2 ? QString() : QString::fromLatin1(names[i]);
            Settings.Program_Names[size_t(i)] = name;
        }
    }
}

void Reply_Car_ID()
{
    Config_Object.Car_Number.clear();
    if (rx[2] == 0xFF || rx[2] == 0) {
        Settings.CFG_File_Name.clear();
        return;
    }
    QString number;
    for (int i = 2; i <= 9 && rx[i] != 0xFF && rx[i] != 0; ++i)
        number += QChar(rx[i]);
    Config_Object.Car_Number = car_number_safe(number.trimmed());
    Settings.CFG_File_Name = Config_Object.Car_Number + QStringLiteral(".cfg");
    Config_Hooks().CFG_Car_Owner_Read(Settings.CFG_File_Name);
    Config_Hooks().Car_Data_To_Controls();
}

void Reply_Param_Block()
{
    if (!Master_Mode)
        Param_List_Build();
    // From level 85 the block brings the controller's sensor types (parameter 180): a temperature
    // axis read before them (the fifth curve comes first) is decoded again with them.
    if (Param_Block_Decode(Link_Frames.Link_Rx_Frame, Link_Frames.Link_Rx_Expected)
        && (!FW_Level_85() || Param_Reply_Index(180) >= 0)) {
        Decoders.TS_Type_Read = FW_Level_85() ? Config_Object.TS_Type : 0;
        temp_axes_types_arrived();
    }

    // Car identity check: the controller's car identity against the car file and the settings.
    Decoders.Car_ID_Check = Car_ID_Check_State{};
    if (Controller_Car_ID != 0 && Controller_Car_ID != 65535 && !Master_Mode && Settings.Check_ID) {
        if (Settings.Dynamic_ID) {
            const QString file = Settings.CFG_File_Name;
            if (Config_Object.Car_ID != Controller_Car_ID && Config_Object.Car_ID != 0
                && Config_Object.Car_ID != 65535 && file.compare(QLatin1String("Temp.cfg"), Qt::CaseInsensitive) != 0
                && !file.isEmpty() && QFile::exists(Car_File_Dir() + u'/' + file))
                MSG_Show(MSG_Kinds::Key_Text, QStringLiteral("Error_ID"), clRed);
            Decoders.Car_ID_Check.Edit_Set = true; // emptied
        } else {
            Decoders.Car_ID_Check.Edit_Enabled = true;
            if (Settings.Word_ID != 0 && Settings.Word_ID != Controller_Car_ID) {
                MSG_Show(MSG_Kinds::Key_Text, QStringLiteral("Error_ID"), clRed);
            } else {
                Decoders.Car_ID_Check.Edit_Set = true;
                Decoders.Car_ID_Check.Edit_Text = QString::number(Settings.Word_ID);
            }
        }
    }
    Reply_Displays().Car_ID_Check_Controls();

    Config_Hooks().CFG_To_Controls();
    if (Config_Object.MonoInject) {
        CFG_Transfer.Gas_Buttons_Pending = false;
        Gas_Button_Column().Gas_Buttons_Enable(false);
    }
}

void Reply_Injector_Table()
{
    int k = FW_Level_80() || FW_Ident.FW_Version_Number == 0 ? 5 : 3;
    const int last = Link_Frames.Link_Rx_Expected - 2; // the sum byte is not data
    for (int i = 0; i <= 8; ++i, k += 6) {
        if (k + 4 > last)
            break;
        int32_t gas, petrol;
        bool selected;
        quint16 petrol_word;
        if (FW_Ident.FW_Byte_Order_Flag) {
            gas = (int32_t(rx[k + 2]) << 8) | rx[k + 1];
            petrol_word = quint16((rx[k + 4] << 8) | rx[k + 3]);
        } else {
            gas = (int32_t(rx[k + 1]) << 8) | rx[k + 2];
            petrol_word = quint16((rx[k + 3] << 8) | rx[k + 4]);
        }
        selected = CLB_Selected_Of_Word(petrol_word);
        petrol = CLB_Petrol_Of_Word(petrol_word);
        Calibration_Data.CLB_Points.Gas[i] = gas;
        Calibration_Data.CLB_Points.Petrol[i] = petrol;
        if (selected) {
            Calibration_Data.CLB_Point_Selected = i;
            Reply_Displays().CLB_Idle_Run_Check();
        }
    }
    Reply_Displays().CLB_Diagram_Reset();
    if (Config_Object.Enrichment_Petrol_ON)
        Calibration_Reply_Views().CLB_Nearest_Point();
    Calibration_Reply_Views().CLB_Diagram_Draw();
}

void Reply_Table_39()
{
    map_decode(Decoders.CLB_Map_Gas);
    Calibration_Reply_Views().CLB_Map_Received();
}

void Reply_Table_40()
{
    map_decode(Decoders.CLB_Map_Petrol);
}

void Reply_Table_By_Mode()
{
    if (Live.Live_Work_Mode == 1 || Live.Live_Work_Mode == 2)
        Reply_Table_40();
    else if (Live.Live_Work_Mode == 4)
        Reply_Table_39();
}

void Reply_Cylinder_Data()
{
    // Every factor the reply carries: command 52 sends the cylinders in pairs, so an odd count's
    // last pair holds a byte of no cylinder, and a count of 7 the factor of cylinder 7 as well;
    // each goes back as the controller gave it.
    const int data = rx_data_length();
    for (int c = 1; c <= 8 && c <= data; ++c)
        Calibration_Data.Inject_Factors[size_t(c)] = ADJ_Factor_From_Byte(rx[1 + c]);
    Calibration_Reply_Views().Inject_Factor_Show();
}

void Reply_RPM_Table_Size()
{
    Decoders.RPM_Table_Columns = rx[2];
    Decoders.RPM_Table_Rows = rx[3];
    Calibration_Reply_Views().TAB_Size_Set();
    Calibration_Data.RPM_Table_Offset = 0;
}

void Reply_RPM_Table_Chunk()
{
    const int n = rx_data_length();
    if (Calibration_Data.RPM_Table_Offset < 0)
        Calibration_Data.RPM_Table_Offset = 0;
    if (Calibration_Data.RPM_Table_Packed.size() < Calibration_Data.RPM_Table_Offset + n)
        Calibration_Data.RPM_Table_Packed.resize(Calibration_Data.RPM_Table_Offset + n);
    std::memcpy(Calibration_Data.RPM_Table_Packed.data() + Calibration_Data.RPM_Table_Offset, rx + 2, size_t(n));
    Calibration_Data.RPM_Table_Offset += n;
}

PSW_Owner_Class PSW_Owner_Parse(const QString &record)
{
    PSW_Owner_Class owner;
    owner.Date = record.left(10);
    const QString rest = record.mid(10);
    int i = rest.indexOf(u'/');
    while (i >= 0 && i < rest.size()) {
        int kind = 0;
        while (i < rest.size() && rest[i] == u'/') {
            ++kind;
            ++i;
        }
        int end = rest.indexOf(u'/', i);
        if (end < 0)
            end = rest.size();
        const QString field = rest.mid(i, end - i);
        if (kind == 1)
            owner.Name = field;
        else if (kind == 2)
            owner.Phone = field;
        else if (kind == 3)
            owner.Comments << field;
        i = end;
    }
    return owner;
}

void Reply_Password_Owner()
{
    // The 64 data bytes: the password (data 0..7), then the owner record (data 8..63).
    Decoders.PSW_Password = bytes_without_ff(2, 9);
    Decoders.PSW_Owner = PSW_Owner_Class{};
    Decoders.PSW_Found_Password.clear();
    Decoders.PSW_Not_Show_Visible = false;
    if (!Decoders.PSW_Password.isEmpty())
        Decoders.PSW_Owner = PSW_Owner_Parse(bytes_without_ff(10, 65));
    Decoders.PSW_Update_Check_Flag = true;
    if (!Decoders.PSW_Password.isEmpty()) {
        if (PSW_Password_Known(Decoders.PSW_Password)) {
            Decoders.PSW_Found_Password = Decoders.PSW_Password;
        } else {
            Decoders.PSW_Update_Check_Flag = false;
            Reply_Displays().PSW_Show();
        }
    } else if (Settings.CheckPassword) {
        Decoders.PSW_Not_Show_Visible = true;
        Reply_Displays().PSW_Show();
    }
    Reply_Displays().PSW_Show_Owner();
}

void Reply_Service_Timer()
{
    Config_Class &c = Config_Object;
    const bool available = Frame_Inputs().Service_Block_Available();
    int p = 2;
    if (available) {
        p = FW_Ident.FW_Byte_Order_Flag ? 4 : 3;
        c.Service_Time_Speed = rx[p - 1];
    }
    p += 1;
    if (!FW_Ident.FW_Byte_Order_Flag) {
        c.Service_Time_Block = available && (rx[p + 1] & 0x80);
        const uint32_t b1 = rx[p + 1] & 0x7F;
        c.Service_Time = Service_Time_Decode(rx[p - 1], rx[p]);
        c.Service_Time_Cnt = int32_t((b1 << 24) | (uint32_t(rx[p + 2]) << 16) | (uint32_t(rx[p + 3]) << 8) | rx[p + 4]);
    } else {
        c.Service_Time_Block = available && (rx[p + 2] & 0x80);
        const uint32_t b1 = rx[p + 2] & 0x7F;
        c.Service_Time = Service_Time_Decode(rx[p], rx[p - 1]);
        c.Service_Time_Cnt = int32_t((b1 << 24) | (uint32_t(rx[p + 1]) << 16) | (uint32_t(rx[p + 4]) << 8) | rx[p + 3]);
    }
    if (c.Service_Time > 0 && c.Service_Time_Cnt == 0)
        Link_Status_Line().IND_Add_Message(LNG_Text(QStringLiteral("ST_Message_Din_Indic")), Color_MSG_Service_BG);
    Config_Hooks().TS_Form_Fill();
}

int Reply_Curve_Decode(int c, int pos)
{
    if (c < 1 || c > 5)
        return pos;
    FAC_Curve_Record &curve = Calibration_Data.FAC_Curve_Table[c];
    // The temperature axes are kept as bytes and decoded after the loop.
    FAC_Temp_Axis_Reply *held = c == 2 || c == 5 ? &Decoders.FAC_Temp_Axes[size_t(c)] : nullptr;
    if (held) {
        *held = FAC_Temp_Axis_Reply{};
        held->Before = curve.Axis;
    }
    auto &bytes = Config_Object.Wire_Read.Curve_Axis[size_t(c)];
    bytes.fill(CFG_Wire_Bytes::None);
    const int last = Link_Frames.Link_Rx_Expected - 2;
    for (int i = 0; i <= 7; ++i) {
        pos += 3;
        if (pos - 1 > last)
            break;
        curve.Correction[size_t(i)] = DATA_Factor_From_Raw(rx[pos - 1]);
        pos += 1;
        if (pos - 1 > last)
            break;
        bytes[size_t(i)] = rx[pos - 1];
        if (FAC_Axis_End_Kept(c, i))
            Config_Object.Wire_Read.Curve_End_Held[size_t(c)][i == 7] = curve.Axis[size_t(i)];
        if (held) {
            held->Bytes[size_t(i)] = rx[pos - 1];
            held->Points = i + 1;
            continue;
        }
        if (FAC_Axis_End_Kept(c, i))
            continue; // the first and last axis points of curves 1..4 stay
        const int32_t raw = int32_t(rx[pos - 1]) * 4;
        switch (c) {
        case 1:
        case 4:
            curve.Axis[size_t(i)] = DATA_MAP_From_Raw(raw);
            break;
        case 3:
            curve.Axis[size_t(i)] = DATA_Raw10_Double(raw);
            break;
        }
    }
    if (held) {
        held->Held = true;
        const int sensor = temp_axis_sensor(c);
        held->Provisional = !sensor_type_known(sensor);
        temp_axis_decode(c, *held, TMP_Sensor_Type_Get(sensor));
    }
    return pos;
}

void Reply_Injector_Tables()
{
    int pos = 2;
    for (int c = 1; c <= 4; ++c)
        pos = Reply_Curve_Decode(c, pos);
    Calibration_Reply_Views().FAC_Diagram_Draw();
}

void Reply_Injector_Table_5()
{
    Unfilled_Bytes.Curve_5_Reply =
        QByteArray(reinterpret_cast<const char *>(rx + 2), std::max(0, Link_Frames.Link_Rx_Expected - 3));
    // The points follow the fifth curve's 32 data bytes at once (a 3.87 returns them there too,
    // with eight bytes more after them), or open the data below level 86.
    int pos = 0;
    if (FW_Level_86()) {
        Reply_Curve_Decode(5, 2);
        pos = 32;
    }
    if (FW_Ident.FW_Byte_Order_Flag)
        return;
    const int last = Link_Frames.Link_Rx_Expected - 2;
    for (int i = 1; i <= 8; ++i) {
        pos += 3;
        if (pos + 1 > last)
            break;
        GPG_Point_Decode(rx + pos - 1, Config_Editor_Data.GPG_PET_RPM_Table.RPM[size_t(i)],
                         Config_Editor_Data.GPG_PET_RPM_Table.Cyc[size_t(i)]);
        Config_Object.Wire_Read.Pet_RPM_Period[size_t(i)] = (rx[pos - 1] << 8) | rx[pos];
    }
}

void Reply_ADJ_Sample()
{
    for (int i = 0; i < 10; ++i)
        Calibration_Data.ADJ_Sample_Buffer[size_t(i)] = rx[2 + i];
}

void Reply_Memory_Block()
{
    // Below firmware level 76 the connect script skips the serial-number exchange; the word then
    // finds the identification reply in the buffer, which is not a serial-number block.
    if (rx[1] == 197) {
        Decoders.NUM_Block_Bytes = QByteArray(reinterpret_cast<const char *>(rx + 2), std::min<int>(Link_Frames.Memory_Count, rx_data_length()));
        Reply_Displays().NUM_Block_Received();
    }
    if (Settings.Service_Mode || Settings.Fault_Trace)
        Reply_Displays().Menu_Number_Visible();
}

void Reply_OBD_Err_Settings()
{
    Config_Class &c = Config_Object;
    Diagnostics_Script_Steps().OBD_Err_Clear_Defaults();
    OBD_Err_Settings_Decode(c, Decoders.OBD_ERR_Codes, rx);
    if (Diagnostics_Data.OBD_Err_Clear_Refresh) {
        Diagnostics_Data.OBD_Err_Clear_Refresh = false;
        Diagnostics_Reply_Views().OBD_Err_Clear_Form_Fill();
    }
}

void Reply_OBD_Err_Counter()
{
    Config_Object.OBD_ERR_Counter =
        (quint32(rx[3]) << 24) | (quint32(rx[2]) << 16) | (quint32(rx[5]) << 8) | quint32(rx[4]);
    Reply_Displays().OBD_Err_Counter_Show();
}
