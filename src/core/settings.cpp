#include "core/settings.h"

#include "core/general.h"
#include "core/globals.h"
#include "core/prm_file.h"
#include "core/calibration_interface.h"
#include "core/diagnostics_interface.h"
#include "core/main_window_interface.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

Settings_Class Settings;
bool Settings_Loaded = false;

const Maker_Card_Texts Maker_Card = {
    /* Tech_Box_Name     */ "Orvix technical support\r\nMonday to Friday, 8:00 - 17:00",
    /* Firm_Box_Name     */ "Orvix gas injection systems",
    /* Firm_Address      */ "Service department",
    /* Firm_Phone        */ "",
    /* Firm_eMail        */ "support@orvix.example",
    /* Firm_Site         */ "https://www.orvix.example",
    /* Manager_Name      */ "QV-Manager",
    /* Internet_Website  */ "https://www.orvix.example",
    /* Internet_Forum    */ "https://forum.orvix.example",
    /* Internet_Blog     */ "https://blog.orvix.example",
    /* Internet_Shop     */ "https://shop.orvix.example",
    /* Internet_Download */ "https://www.orvix.example/download",
    /* Internet_Mail     */ "mailto:support@orvix.example",
};

// ---- Colour texts --------------------------------------------------------------------------------

namespace {

struct Color_Name
{
    TColor value;
    const char *name;
};

constexpr TColor System_Color(unsigned index) { return 0xFF000000u | index; }

// Standard and system colour names in the order they are looked up (first match wins).
constexpr Color_Name Color_Names[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"},
    {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},
    {0xA4A0A0, "clMedGray"},
    {System_Color(0), "clScrollBar"},
    {System_Color(1), "clBackground"},
    {System_Color(2), "clActiveCaption"},
    {System_Color(3), "clInactiveCaption"},
    {System_Color(4), "clMenu"},
    {System_Color(5), "clWindow"},
    {System_Color(6), "clWindowFrame"},
    {System_Color(7), "clMenuText"},
    {System_Color(8), "clWindowText"},
    {System_Color(9), "clCaptionText"},
    {System_Color(10), "clActiveBorder"},
    {System_Color(11), "clInactiveBorder"},
    {System_Color(12), "clAppWorkSpace"},
    {System_Color(13), "clHighlight"},
    {System_Color(14), "clHighlightText"},
    {System_Color(15), "clBtnFace"},
    {System_Color(16), "clBtnShadow"},
    {System_Color(17), "clGrayText"},
    {System_Color(18), "clBtnText"},
    {System_Color(19), "clInactiveCaptionText"},
    {System_Color(20), "clBtnHighlight"},
    {System_Color(21), "cl3DDkShadow"},
    {System_Color(22), "cl3DLight"},
    {System_Color(23), "clInfoText"},
    {System_Color(24), "clInfoBk"},
    {System_Color(26), "clHotLight"},
    {System_Color(27), "clGradientActiveCaption"},
    {System_Color(28), "clGradientInactiveCaption"},
    {System_Color(29), "clMenuHighlight"},
    {System_Color(30), "clMenuBar"},
    {0x1FFFFFFF, "clNone"},
    {0x20000000, "clDefault"},
};

// Integer text as the settings files hold it: leading blanks, optional sign, decimal digits or
// hexadecimal after "$" or "0x". The value must fit 32 bits (signed, or unsigned for hexadecimal).
bool Text_To_Int64(const QString &text, qint64 &value)
{
    QString t = text;
    int i = 0;
    while (i < t.size() && t.at(i).unicode() <= 32)
        ++i;
    t = t.mid(i);
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.at(0) == QLatin1Char('-');
        t = t.mid(1);
    }
    int base = 10;
    if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t = t.mid(1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t = t.mid(2);
    }
    if (t.isEmpty() || t.size() > 10)
        return false;
    qint64 v = 0;
    for (const QChar c : t) {
        const int d = c.isDigit() ? c.unicode() - '0'
                      : (base == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))
                          ? c.toLower().unicode() - 'a' + 10
                          : -1;
        if (d < 0 || d >= base)
            return false;
        v = v * base + d;
    }
    if (negative)
        v = -v;
    const qint64 high = base == 16 ? qint64(std::numeric_limits<quint32>::max())
                                   : qint64(std::numeric_limits<qint32>::max());
    if (v < std::numeric_limits<qint32>::min() || v > high)
        return false;
    value = v;
    return true;
}

} // namespace

QString Color_To_Text(TColor color)
{
    for (const Color_Name &c : Color_Names)
        if (c.value == color)
            return QString::fromLatin1(c.name);
    return QLatin1Char('$') + QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

bool Text_To_Color(const QString &text, TColor &color)
{
    const QString t = text.trimmed();
    for (const Color_Name &c : Color_Names) {
        if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
            color = c.value;
            return true;
        }
    }
    qint64 v = 0;
    if (!Text_To_Int64(t, v))
        return false;
    color = static_cast<TColor>(static_cast<quint32>(v));
    return true;
}

// ---- Typed reads from the held file: a missing key or a value of the wrong type keeps the field --

bool Settings_Key_Read(const QString &key, bool &field)
{
    if (!PRM_Get_Boolean(key))
        return false;
    field = PRM_Boolean;
    return true;
}

bool Settings_Key_Read(const QString &key, std::int32_t &field)
{
    if (!PRM_Get_Integer(key))
        return false;
    field = PRM_Integer;
    return true;
}

bool Settings_Key_Read(const QString &key, std::uint8_t &field)
{
    if (!PRM_Get_Integer(key))
        return false;
    field = static_cast<std::uint8_t>(PRM_Integer & 0xFF);
    return true;
}

bool Settings_Key_Read(const QString &key, QString &field)
{
    if (!PRM_Get_Text(key))
        return false;
    field = PRM_Value;
    return true;
}

bool Settings_Key_Read_Color(const QString &key, TColor &field)
{
    return PRM_Get_Text(key) && Text_To_Color(PRM_Value, field);
}

void Settings_Key_Write(const QString &key, bool value) { PRM_Set_Text(key, Bool_To_Text(value)); }
void Settings_Key_Write(const QString &key, std::int32_t value) { PRM_Set_Text(key, QString::number(value)); }
void Settings_Key_Write(const QString &key, std::uint8_t value) { PRM_Set_Text(key, QString::number(value)); }
void Settings_Key_Write(const QString &key, const QString &value) { PRM_Set_Text(key, value); }

namespace {

template <class T>
void Read(const QString &key, T &field)
{
    Settings_Key_Read(key, field);
}
void Read_Color(const QString &key, TColor &field) { Settings_Key_Read_Color(key, field); }
template <class T>
void Write(const QString &key, const T &value)
{
    Settings_Key_Write(key, value);
}

// The hidden diagnostic words: the service word switches on the service mode and the fault trace,
// the two trace words the fault trace alone. Exact letter case.
void Hidden_Word_Check(const QString &word)
{
    if (word == QLatin1String("QX7391")) {
        Settings.Service_Mode = true;
        Settings.Fault_Trace = true;
    } else if (word == QLatin1String("DS8542_Ixg") || word == QLatin1String("JY1523_Coiq")) {
        Settings.Fault_Trace = true;
    }
}

// The eight show flags of the correction-factor legend with their keys, in legend order.
struct Legend_Flag
{
    const char *key;
    bool Settings_Class::*field;
};
constexpr Legend_Flag Legend_Flags[] = {
    {"CLB_Fac_Comments_Show", &Settings_Class::CLB_Fac_Comments_Show},
    {"CLB_Fac_TempGas_Show", &Settings_Class::CLB_Fac_TempGas_Show},
    {"CLB_Fac_PressDiff_Show", &Settings_Class::CLB_Fac_PressDiff_Show},
    {"CLB_Fac_Power_Show", &Settings_Class::CLB_Fac_Power_Show},
    {"CLB_Fac_Vacuum_Show", &Settings_Class::CLB_Fac_Vacuum_Show},
    {"CLB_Fac_OBD_Power_Show", &Settings_Class::CLB_Fac_OBD_Power_Show},
    {"CLB_Fac_OBD_IdleRun_Show", &Settings_Class::CLB_Fac_OBD_IdleRun_Show},
    {"CLB_Fac_TempVap_Show", &Settings_Class::CLB_Fac_TempVap_Show},
};

QString Key_N(const char *prefix, int n) { return QLatin1String(prefix) + QString::number(n); }

} // namespace

bool Private_Label_Build()
{
    return Program_Name.toUpper() != Stock_Program_Name.toUpper();
}

// ---- Start-up ------------------------------------------------------------------------------------

void Settings_Load()
{
    Settings_Class &s = Settings;
    // Steps 1-3: the fields this routine sets itself.
    s.Service_Mode = false;
    s.Fault_Trace = false;
    s.IND_Location = false;
    s.GEN_Extended = false;
    s.Port_Name = QStringLiteral("COM1");
    s.CheckPassword = false;
    s.Language = QStringLiteral("English");
    s.Font_Name = QStringLiteral("Tahoma");
    s.Font_Charset = 1;
    s.Font_Color = clBlack;
    s.F1_Design = false;
    s.F1_Designer_On = false;
    s.F1_Design_ECU = QStringLiteral("QV flux KB");
    s.GEN_Tools_Pos_X = 0;
    s.GEN_Tools_Pos_Y = 0;
    s.Position_Width = 816;
    s.Position_Height = 598;
    s.Program_Names = Settings_Class{}.Program_Names;
    s.Tech_Box_Show = false;
    s.Firm_Box_Show = false;
    s.Tech_Box_Name.clear();
    s.Firm_Box_Name.clear();
    s.Firm_Address.clear();
    s.Firm_Phone.clear();
    s.Firm_eMail.clear();
    s.Firm_Site.clear();
    s.Logo_Width = s.Logo_Height = s.Firm_Width = s.Firm_Height = 0;
    s.UpDate_Cap_Color = clWhite;
    s.UpDate_Msg_Color = clWhite;
    s.UpDate_Pgs_Color = clRed;
    s.Program_Author = true;
    s.NY_On = true;
    s.ADJ_Script_Index = -1;
    s.ADJ_SCR_Type.clear();
    s.FTP_View_Dalay = 100;
    s.CMD_Automat = false;
    s.BLE_Search_Ports = true;
    s.PRN_Config.clear();
    s.GEN_Service.clear();
    s.GEN_Guarantee.clear();
    s.GEN_Service_Logo.clear();

    // Step 4: defaults of the other parts.
    Diagnostics().OSC_Channel_Map_Default();
    s.ERR_Indic_GEN = true;
    Calibration().ACB_Type_List_Build();
    Main_Window().ERR_Range_Defaults();
    Calibration().CLB_Legend_Create();
    Diagnostics().OBD_Page_Reset();

    Settings_Defaults();
    Settings_Read();
    Settings_Apply();
    Main_Window().Status_Colors_Apply();
    if (Private_Label_Build())
        Settings_Menus_Setup();
    else
        Settings_Maker_Card();
}

void Settings_Defaults()
{
    Settings_Class &s = Settings;
    // Every field of the table takes its default, except those the start-up has set already:
    // the trace slots (set by the oscilloscope's own default) and the errors-page switch.
    const auto tags = s.OSC_Tag;
    const bool indic = s.ERR_Indic_GEN;
    s = Settings_Class{};
    s.OSC_Tag = tags;
    s.ERR_Indic_GEN = indic;

    s.CFG_File_Name = Program_Name + QLatin1String(".cfg");
    s.OSC_File_Name = Program_Name + QLatin1String(".osc");
    s.ACB_Cylinders = 4;
    Settings_Cylinder_Groups();
    Main_Window().F1_Page_Init();
    Main_Window().Sound_Defaults();
    Main_Window().Color_Defaults();
}

void Settings_Cylinder_Groups()
{
    switch (Settings.ACB_Cylinders) {
    case 2: Settings.ACB_Script = QStringLiteral("1+2"); break;
    case 3: Settings.ACB_Script = QStringLiteral("1+2+3"); break;
    case 4: Settings.ACB_Script = QStringLiteral("1+2+3+4"); break;
    case 5: Settings.ACB_Script = QStringLiteral("1+2+3+4+5"); break;
    case 6: Settings.ACB_Script = QStringLiteral("14+25+36"); break;
    case 8: Settings.ACB_Script = QStringLiteral("15+26+37+48"); break;
    default: break;
    }
}

bool Settings_Read()
{
    Settings_Class &s = Settings;
    // The hidden word on the command line counts with or without a settings file.
    Hidden_Word_Check(Command_Arg_1);

    Settings_Loaded = PRM_Load(Settings_File);
    if (!Settings_Loaded)
        return false;

    // 1. Hidden word of the file.
    if (PRM_Get_Text(QStringLiteral("Secret_Key")))
        Hidden_Word_Check(PRM_Value);

    // 2. Private-label data, only under another program name; the program never writes these keys.
    if (Private_Label_Build()) {
        for (int n = 1; n <= 12; ++n)
            Read(Key_N("Program_Name_", n), s.Program_Names[n]);
        Read(QStringLiteral("Firm_Box_Show"), s.Firm_Box_Show);
        Read(QStringLiteral("Firm_Box_Name"), s.Firm_Box_Name);
        Read(QStringLiteral("Firm_Address"), s.Firm_Address);
        Read(QStringLiteral("Firm_Phone"), s.Firm_Phone);
        Read(QStringLiteral("Firm_eMail"), s.Firm_eMail);
        Read(QStringLiteral("Firm_Site"), s.Firm_Site);
        Read(QStringLiteral("Tech_Box_Show"), s.Tech_Box_Show);
        Read(QStringLiteral("Tech_Box_Name"), s.Tech_Box_Name);
        Read(QStringLiteral("Logo_Width"), s.Logo_Width);
        Read(QStringLiteral("Logo_Height"), s.Logo_Height);
        Read(QStringLiteral("Firm_Width"), s.Firm_Width);
        Read(QStringLiteral("Firm_Height"), s.Firm_Height);
        Read(QStringLiteral("Program_Author"), s.Program_Author);
        Read(QStringLiteral("NY_On"), s.NY_On);
        Read(QStringLiteral("NY_Width"), s.NY_Width);
        Read(QStringLiteral("NY_Height"), s.NY_Height);
        Read(QStringLiteral("View_Interactive"), s.View_Interactive);
        Read(QStringLiteral("Manager_Name"), s.Manager_Name);
        Read(QStringLiteral("Internet_Website"), s.Internet_Website);
        Read(QStringLiteral("Internet_Forum"), s.Internet_Forum);
        Read(QStringLiteral("Internet_Blog"), s.Internet_Blog);
        Read(QStringLiteral("Internet_Shop"), s.Internet_Shop);
        Read(QStringLiteral("Internet_Download"), s.Internet_Download);
        Read(QStringLiteral("Internet_Mail"), s.Internet_Mail);
        Read_Color(QStringLiteral("UpDate_Cap_Color"), s.UpDate_Cap_Color);
        Read_Color(QStringLiteral("UpDate_Msg_Color"), s.UpDate_Msg_Color);
        Read_Color(QStringLiteral("UpDate_Pgs_Color"), s.UpDate_Pgs_Color);
    }

    // 3. Car files, link and window.
    Read(QStringLiteral("Check_ID"), s.Check_ID);
    Read(QStringLiteral("Dynamic_ID"), s.Dynamic_ID);
    Read(QStringLiteral("Word_ID"), s.Word_ID);
    Read(QStringLiteral("IND_Location"), s.IND_Location);
    Read(QStringLiteral("GEN_Extended"), s.GEN_Extended);
    Read(QStringLiteral("All_Togetheer"), s.All_Togetheer);
    Read(QStringLiteral("Send_Immediately"), s.Send_Immediately);
    Read(QStringLiteral("Colors_ON"), s.Colors_ON);
    Read(QStringLiteral("Colors_OFF"), s.Colors_OFF);
    Read(QStringLiteral("AVR_Inject_On"), s.AVR_Inject_On);
    Read(QStringLiteral("AVR_Inject_Max"), s.AVR_Inject_Max);
    Read(QStringLiteral("Delay_Answer"), s.Delay_Answer);
    Read(QStringLiteral("Delay_Offset"), s.Delay_Offset);
    Read(QStringLiteral("Port_Name"), s.Port_Name);
    Read(QStringLiteral("Search_Port"), s.Search_Port);
    Read(QStringLiteral("OSC_File_Name"), s.OSC_File_Name);
    Read(QStringLiteral("Position_Top"), s.Position_Top);
    Read(QStringLiteral("Position_Left"), s.Position_Left);
    Read(QStringLiteral("Position_Width"), s.Position_Width);
    Read(QStringLiteral("Position_Height"), s.Position_Height);
    Read(QStringLiteral("Full_Screen"), s.Full_Screen);
    Read(QStringLiteral("Page_Number"), s.Page_Number);
    Read(QStringLiteral("Show_Hint"), s.Show_Hint);
    Read(QStringLiteral("UpDate"), s.UpDate);
    Read(QStringLiteral("CheckPassword"), s.CheckPassword);
    Read(QStringLiteral("Show_New_Car"), s.Show_New_Car);
    Read(QStringLiteral("Hint_Length"), s.Hint_Length);
    // The hint wrapping divides by the line length: a stored 0 or less counts as the default.
    if (s.Hint_Length < 1)
        s.Hint_Length = 30;

    // 4. The hidden test value of the car-file key.
    if (PRM_Get_Text(QStringLiteral("CFG_File_EB")))
        Settings_EB_Check(PRM_Value);

    // 5. Language.
    Read(QStringLiteral("Language"), s.Language);
    Main_Window().Menu_Language_Build();
    Read(QStringLiteral("English_Menu"), s.English_Menu);

    // 6. Skin and user font.
    Read(QStringLiteral("Skin_On"), s.Skin_On);
    Read(QStringLiteral("Skin_Data"), s.Skin_Data);
    Read(QStringLiteral("Font_Size"), s.Font_Size);
    if (PRM_Get_Text(QStringLiteral("Font_Style")))
        s.Font_Style = Text_To_Font_Style(PRM_Value);
    Read_Color(QStringLiteral("Font_Color"), s.Font_Color);
    Read(s.Language + QLatin1String("_N"), s.Font_Name);
    Read(s.Language + QLatin1String("_C"), s.Font_Charset);

    // 7. Calibration diagram, oscilloscope, internet services.
    Read(QStringLiteral("RPM_Change_Time"), s.RPM_Change_Time);
    Read(QStringLiteral("CLB_Map_Points"), s.CLB_Map_Points);
    Read(QStringLiteral("CLB_Min_Petrol"), s.CLB_Min_Petrol);
    Read(QStringLiteral("CLB_Max_RPM"), s.CLB_Max_RPM);
    Read(QStringLiteral("CLB_View_Grid"), s.CLB_View_Grid);
    Read(QStringLiteral("CLB_Diagram"), s.CLB_Diagram);
    Read(QStringLiteral("OSC_Max_mls"), s.OSC_Max_mls);
    Read(QStringLiteral("OSC_Max_RPM"), s.OSC_Max_RPM);
    Read(QStringLiteral("OSC_Max_Deg"), s.OSC_Max_Deg);
    Read(QStringLiteral("OSC_Max_Bar"), s.OSC_Max_Bar);
    Read(QStringLiteral("OSC_View_RPM"), s.OSC_View_RPM);
    Read(QStringLiteral("OSC_View_Gas"), s.OSC_View_Gas);
    Read(QStringLiteral("OSC_View_Petrol"), s.OSC_View_Petrol);
    Read(QStringLiteral("OSC_View_DegVap"), s.OSC_View_DegVap);
    Read(QStringLiteral("OSC_View_DegGas"), s.OSC_View_DegGas);
    Read(QStringLiteral("OSC_View_PressDiff"), s.OSC_View_PressDiff);
    Read(QStringLiteral("OSC_View_PressColl"), s.OSC_View_PressColl);
    Read(QStringLiteral("OSC_View_Liamb"), s.OSC_View_Liamb);
    Read(QStringLiteral("OSC_View_Grid"), s.OSC_View_Grid);
    Read(QStringLiteral("OSC_Step_Grid"), s.OSC_Step_Grid);
    Read(QStringLiteral("OSC_Measure"), s.OSC_Measure);
    Read(QStringLiteral("Receive_News"), s.Receive_News);
    Read(QStringLiteral("Receive_UpDate"), s.Receive_UpDate);

    // 8. Calibration, sounds, colours.
    Settings_Read_ACB();
    Calibration().ADJ_Settings_Load();
    Main_Window().Sound_Load();
    Main_Window().Color_Load();

    // 9. View, tools, legend, services.
    Read(QStringLiteral("Logo_ON"), s.Logo_ON);
    Read(QStringLiteral("F1_Design"), s.F1_Design);
    Read(QStringLiteral("F1_Design_ECU"), s.F1_Design_ECU);
    Read(QStringLiteral("GEN_Tools_Show"), s.GEN_Tools_Show);
    Read(QStringLiteral("GEN_Tools_Pos_X"), s.GEN_Tools_Pos_X);
    Read(QStringLiteral("GEN_Tools_Pos_Y"), s.GEN_Tools_Pos_Y);
    Read(QStringLiteral("FAC_Infl_Grid"), s.FAC_Infl_Grid);
    Read(QStringLiteral("Mode_Expert"), s.Mode_Expert);
    for (const Legend_Flag &f : Legend_Flags)
        Read(QLatin1String(f.key), s.*f.field);
    Read(QStringLiteral("FTP_View_Dalay"), s.FTP_View_Dalay);
    Read(QStringLiteral("CMD_Automat"), s.CMD_Automat);
    Read(QStringLiteral("Internet_On"), s.Internet_On);
    Read(QStringLiteral("DIC_Display_On"), s.DIC_Display_On);
    Read(QStringLiteral("DIC_Display_T"), s.DIC_Display_T);
    Read(QStringLiteral("DIC_Display_L"), s.DIC_Display_L);
    Read(QStringLiteral("DIC_Display_W"), s.DIC_Display_W);
    Read(QStringLiteral("DIC_Display_H"), s.DIC_Display_H);
    Read(QStringLiteral("BLE_Search_Ports"), s.BLE_Search_Ports);
    Read(QStringLiteral("BLE_All_Ports"), s.BLE_All_Ports);
    Read(QStringLiteral("Reply_Number"), s.Reply_Number);
    Read(QStringLiteral("RPM_MinIR"), s.RPM_MinIR);
    Read(QStringLiteral("RPM_MaxIR"), s.RPM_MaxIR);
    Read(QStringLiteral("Dashboard_On"), s.Dashboard_On);
    Read(QStringLiteral("PRN_Config"), s.PRN_Config);
    Read(QStringLiteral("GEN_Service"), s.GEN_Service);
    Read(QStringLiteral("GEN_Guarantee"), s.GEN_Guarantee);
    Read(QStringLiteral("GEN_Service_Logo"), s.GEN_Service_Logo);
    Read(QStringLiteral("ICO_AutoFormat_On"), s.ICO_AutoFormat_On);
    Read(QStringLiteral("OSC_Max_Volt"), s.OSC_Max_Volt);
    for (int n = 1; n <= 8; ++n)
        Read(Key_N("OSC_Tag_", n), s.OSC_Tag[n]);

    // 10. Range check and OBD, then the file is released.
    Main_Window().ERR_Range_Load();
    Diagnostics().OBD_Settings_Load();
    PRM_Free();

    // 11. Oscilloscope scales outside the range of their controls return to their defaults.
    struct Scale
    {
        std::int32_t Settings_Class::*field;
        const char *control;
        std::int32_t default_value;
    };
    static constexpr Scale scales[] = {
        {&Settings_Class::OSC_Max_mls, "UpDown_OSC_Scale_Left_Time", 32},
        {&Settings_Class::OSC_Max_RPM, "UpDown_OSC_Scale_Left_RPM", 8000},
        {&Settings_Class::OSC_Max_Deg, "UpDown_OSC_Scale_Right_Temp", 1000},
        {&Settings_Class::OSC_Max_Bar, "UpDown_OSC_Scale_Right_Press", 200},
    };
    for (const Scale &sc : scales) {
        int min = 0, max = 0;
        if (Diagnostics().OSC_Scale_Range(QLatin1String(sc.control), min, max) && !Up_Down_In_Range(min, max, s.*sc.field))
            s.*sc.field = sc.default_value;
    }
    return true;
}

void Settings_Read_ACB()
{
    Settings_Class &s = Settings;
    Read(QStringLiteral("ACB_Lambda"), s.ACB_Lambda);
    Read(QStringLiteral("ACB_Animate"), s.ACB_Animate);
    Read(QStringLiteral("ACB_Default_CLB"), s.ACB_Default_CLB);
    Read(QStringLiteral("ACB_SCR_Type"), s.ACB_SCR_Type);
    // The grouping of the current cylinder count; its default stays when the file has none (an
    // empty grouping would leave the auto-calibration without a cylinder group).
    s.ACB_Script.clear();
    Settings_Cylinder_Groups();
    Settings_Read_ACB_Script();
    for (int n = 1; n <= 6; ++n) {
        ACB_Step_Record &step = s.ACB_Steps[n];
        // Stored in seconds, kept in ms (a value beyond the 32-bit range of ms stops at its end).
        const auto seconds_to_ms = [] {
            return std::int32_t(std::clamp<qint64>(qint64(PRM_Integer) * 1000, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
        };
        if (PRM_Get_Integer(Key_N("ACB_Pause_Step_", n)))
            step.Pause = seconds_to_ms();
        if (PRM_Get_Integer(Key_N("ACB_Stabil_Step_", n)))
            step.Stabil = seconds_to_ms();
        Read(Key_N("ACB_Compar_Step_", n), step.Compar);
    }
    Read(QStringLiteral("ACB_Vacuum_Ctrl"), s.ACB_Vacuum_Ctrl);
    Read(QStringLiteral("ACB_Vacuum_Diff"), s.ACB_Vacuum_Diff);
    Calibration().State.ACB_Column_Count = s.ACB_Lambda ? 20 : 12;
    Read(QStringLiteral("ACB_Load"), s.ACB_Load);
}

void Settings_Read_ACB_Script()
{
    switch (Settings.ACB_Cylinders) {
    case 2: case 3: case 4: case 5: case 6: case 8:
        Read(Key_N("ACB_Script_", Settings.ACB_Cylinders), Settings.ACB_Script);
        break;
    default:
        break;
    }
}

// ---- Applying -------------------------------------------------------------------------------------

namespace {

// The texts, the user font and the menus of the main window in the current language and font.
void Texts_And_Fonts_Apply()
{
    Main_Window().LNG_Apply_All();
    Main_Window().Main_Fonts_Refresh();
    Main_Window().LNG_Apply_Menus();
}

} // namespace

void Settings_Apply()
{
    Main_Window().Port_Search_Auto_Set(Settings.Search_Port);
    // Settings_Read has just read the font of the language: the file is not read again for it.
    Texts_And_Fonts_Apply();
    Main_Window().Main_Window_Apply();
}

void Settings_Font_Reload()
{
    if (PRM_Load(Settings_File)) {
        Read(Settings.Language + QLatin1String("_N"), Settings.Font_Name);
        Read(Settings.Language + QLatin1String("_C"), Settings.Font_Charset);
        PRM_Free();
    }
    Texts_And_Fonts_Apply();
}

void Settings_Maker_Card()
{
    Settings_Class &s = Settings;
    const Maker_Card_Texts &m = Maker_Card;
    s.View_Interactive = true;
    s.Tech_Box_Show = true;
    s.Firm_Box_Show = true;
    s.Tech_Box_Name = QString::fromLatin1(m.Tech_Box_Name);
    s.Firm_Box_Name = QString::fromLatin1(m.Firm_Box_Name);
    s.Firm_Address = QString::fromLatin1(m.Firm_Address);
    s.Firm_Phone = QString::fromLatin1(m.Firm_Phone);
    s.Firm_eMail = QString::fromLatin1(m.Firm_eMail);
    s.Firm_Site = QString::fromLatin1(m.Firm_Site);
    s.Manager_Name = QString::fromLatin1(m.Manager_Name);
    s.Internet_Website = QString::fromLatin1(m.Internet_Website);
    s.Internet_Forum = QString::fromLatin1(m.Internet_Forum);
    s.Internet_Blog = QString::fromLatin1(m.Internet_Blog);
    s.Internet_Shop = QString::fromLatin1(m.Internet_Shop);
    s.Internet_Download = QString::fromLatin1(m.Internet_Download);
    s.Internet_Mail = QString::fromLatin1(m.Internet_Mail);
    Settings_Menus_Setup();
}

void Settings_Menus_Setup()
{
    Manager_Dir = Program_Parent_Dir + Settings.Manager_Name + QLatin1Char('/');
    Main_Window().Menus_Setup();
}

QString Manager_Program_Path()
{
    return Manager_Dir + Settings.Manager_Name;
}

void Settings_EB_Check(const QString &value)
{
    if (value == QLatin1String("804217"))
        Main_Window().Settings_EB_Armed();
}

bool Up_Down_In_Range(int min, int max, int value)
{
    return min <= value && value <= max;
}

// ---- Single keys ----------------------------------------------------------------------------------

bool Settings_Read_Boolean(const QString &key, bool default_value)
{
    bool result = default_value;
    if (PRM_Load(Settings_File)) {
        if (PRM_Get_Boolean(key))
            result = PRM_Boolean;
        PRM_Free();
    }
    return result;
}

std::int32_t Settings_Read_Integer(const QString &key, std::int32_t default_value)
{
    std::int32_t result = default_value;
    if (PRM_Load(Settings_File)) {
        if (PRM_Get_Integer(key))
            result = PRM_Integer;
        PRM_Free();
    }
    return result;
}

bool Settings_File_Open()
{
    Settings_Loaded = true;
    return PRM_Load_Or_New(Settings_File);
}

bool Settings_File_Close()
{
    const bool saved = PRM_Save(Settings_File);
    const bool language = PRM_Write_Key(Settings_File, QStringLiteral("Language"), Settings.Language);
    return saved && language;
}

// ---- Writing --------------------------------------------------------------------------------------

void Settings_Write()
{
    const Settings_Class &s = Settings;
    Write(QStringLiteral("Logo_ON"), s.Logo_ON);
    Write(QStringLiteral("F1_Design"), s.F1_Design);
    Write(QStringLiteral("F1_Design_ECU"), s.F1_Design_ECU);
    Write(QStringLiteral("GEN_Tools_Show"), s.GEN_Tools_Show);
    Write(QStringLiteral("GEN_Tools_Pos_X"), s.GEN_Tools_Pos_X);
    Write(QStringLiteral("GEN_Tools_Pos_Y"), s.GEN_Tools_Pos_Y);
    Write(QStringLiteral("CLB_Map_Points"), s.CLB_Map_Points);
    Write(QStringLiteral("CLB_Min_Petrol"), s.CLB_Min_Petrol);
    Write(QStringLiteral("CLB_Max_RPM"), s.CLB_Max_RPM);
    Write(QStringLiteral("Receive_News"), s.Receive_News);
    Write(QStringLiteral("Receive_UpDate"), s.Receive_UpDate);
    Write(QStringLiteral("FAC_Infl_Grid"), s.FAC_Infl_Grid);
    Write(QStringLiteral("Mode_Expert"), s.Mode_Expert);
    Write(QStringLiteral("DIC_Display_On"), s.DIC_Display_On);
    Write(QStringLiteral("DIC_Display_T"), s.DIC_Display_T);
    Write(QStringLiteral("DIC_Display_L"), s.DIC_Display_L);
    Write(QStringLiteral("DIC_Display_W"), s.DIC_Display_W);
    Write(QStringLiteral("DIC_Display_H"), s.DIC_Display_H);
    Write(QStringLiteral("Check_ID"), s.Check_ID);
    Write(QStringLiteral("Dynamic_ID"), s.Dynamic_ID);
    Write(QStringLiteral("Word_ID"), s.Word_ID);
    Write(QStringLiteral("IND_Location"), s.IND_Location);
    Write(QStringLiteral("GEN_Extended"), s.GEN_Extended);
    Write(QStringLiteral("All_Togetheer"), s.All_Togetheer);
    Write(QStringLiteral("Send_Immediately"), s.Send_Immediately);
    Write(QStringLiteral("Colors_ON"), s.Colors_ON);
    Write(QStringLiteral("Colors_OFF"), s.Colors_OFF);
    Write(QStringLiteral("AVR_Inject_On"), s.AVR_Inject_On);
    Write(QStringLiteral("AVR_Inject_Max"), s.AVR_Inject_Max);
    Write(QStringLiteral("Delay_Answer"), s.Delay_Answer);
    Write(QStringLiteral("Delay_Offset"), s.Delay_Offset);
    Write(QStringLiteral("Port_Name"), s.Port_Name);
    Write(QStringLiteral("Search_Port"), s.Search_Port);
    Write(QStringLiteral("Position_Top"), s.Position_Top);
    Write(QStringLiteral("Position_Left"), s.Position_Left);
    Write(QStringLiteral("Position_Width"), s.Position_Width);
    Write(QStringLiteral("Position_Height"), s.Position_Height);
    Write(QStringLiteral("Full_Screen"), s.Full_Screen);
    Write(QStringLiteral("Show_Hint"), s.Show_Hint);
    Write(QStringLiteral("UpDate"), s.UpDate);
    Write(QStringLiteral("Show_New_Car"), s.Show_New_Car);
    Write(QStringLiteral("Hint_Length"), s.Hint_Length);
    Write(QStringLiteral("Language"), s.Language);
    Write(QStringLiteral("English_Menu"), s.English_Menu);
    Write(s.Language + QLatin1String("_N"), s.Font_Name);
    Write(s.Language + QLatin1String("_C"), s.Font_Charset);
    Write(QStringLiteral("Page_Number"), s.Page_Number);
    Write(QStringLiteral("CheckPassword"), s.CheckPassword);
    Write(QStringLiteral("Skin_On"), s.Skin_On);
    Write(QStringLiteral("Skin_Data"), s.Skin_Data);
    Write(QStringLiteral("RPM_Change_Time"), s.RPM_Change_Time);
    Write(QStringLiteral("CLB_View_Grid"), s.CLB_View_Grid);
    Write(QStringLiteral("CLB_Diagram"), s.CLB_Diagram);
    Main_Window().Sound_Save();
    Main_Window().ICO_Places_Save();
    Write(QStringLiteral("Font_Size"), s.Font_Size);
    Write(QStringLiteral("Font_Style"), Font_Style_To_Text(s.Font_Style));
    Write(QStringLiteral("Font_Color"), Color_To_Text(s.Font_Color));
    Main_Window().Color_Save();
    for (const Legend_Flag &f : Legend_Flags)
        Write(QLatin1String(f.key), s.*f.field);
    Write(QStringLiteral("FTP_View_Dalay"), s.FTP_View_Dalay);
    Write(QStringLiteral("Internet_On"), s.Internet_On);
    Write(QStringLiteral("BLE_Search_Ports"), s.BLE_Search_Ports);
    Write(QStringLiteral("BLE_All_Ports"), s.BLE_All_Ports);
    Write(QStringLiteral("Reply_Number"), s.Reply_Number);
    Write(QStringLiteral("RPM_MinIR"), s.RPM_MinIR);
    Write(QStringLiteral("RPM_MaxIR"), s.RPM_MaxIR);
    Write(QStringLiteral("PRN_Config"), s.PRN_Config);
    Write(QStringLiteral("GEN_Service"), s.GEN_Service);
    Write(QStringLiteral("GEN_Guarantee"), s.GEN_Guarantee);
    Write(QStringLiteral("GEN_Service_Logo"), s.GEN_Service_Logo);
    Write(QStringLiteral("ICO_AutoFormat_On"), s.ICO_AutoFormat_On);
    for (int n = 1; n <= 8; ++n)
        Write(Key_N("OSC_Tag_", n), s.OSC_Tag[n]);
    Main_Window().ERR_Range_Save();
    Diagnostics().OBD_Settings_Save();
}

namespace {

// A settings file damaged on disk (binary or cut short) can hold "keys" that would not read back;
// the store refuses to write such a file, so they are dropped before the settings are written and
// the settings of this run are not lost with them. Every readable entry is kept.
void Drop_Unwritable_Entries()
{
    for (int i = PRM_Keys.size() - 1; i >= 0; --i) {
        const QString &key = PRM_Keys.at(i);
        bool bad = key.isEmpty() || key.size() > PRM_Key_Max_Length;
        for (const QChar c : key)
            bad = bad || c.unicode() <= 32 || c == QLatin1Char('=');
        if (bad) {
            PRM_Keys.removeAt(i);
            if (i < PRM_Values.size())
                PRM_Values.removeAt(i);
        }
    }
}

} // namespace

bool Settings_Save_At_Shutdown()
{
    Settings_Loaded = true;
    PRM_Load_Or_New(Settings_File);
    Drop_Unwritable_Entries();
    Settings_Write();
    Diagnostics().OSC_Settings_Save();
    Calibration().ACB_Settings_Save();
    Calibration().ADJ_Settings_Save();
    bool ok = PRM_Save(Settings_File);
    ok = PRM_Write_Key(Settings_File, QStringLiteral("Language"), Settings.Language) && ok;
    // The hidden diagnostic switches never outlive the run.
    Settings.Service_Mode = false;
    Settings.Fault_Trace = false;
    ok = PRM_Write_Key(Settings_File, QStringLiteral("GEN_Expert"), QString()) && ok;
    return ok;
}
