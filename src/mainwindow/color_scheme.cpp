/*
 * Resolves each colour item to the value to paint, from a table with a coloured (ON) and a plain
 * (OFF) value per item and the current display settings. Defaults are copied into the table first,
 * then the settings file replaces what it holds, and lookups read the table together with a fresh
 * snapshot of the mode. Three status colours are cached outside the table, so they must be
 * refreshed after the table or the mode changes. Nothing here repaints a control.
 */
#include "mainwindow/color_scheme.h"
#include "mainwindow/main_window_implementation_class.h"

// Indexed by Color_Item_Id, so the order must match that enum and Color_Item_Defaults; a new item
// needs an entry at the same position in all three. The names are also the stems of the settings
// keys, as in Color_RPM_ON: renaming one leaves its stored values unread, while moving one does
// not, since the file is read by name.
const std::array<const char *, Color_Items> Color_Item_Names = {
    "Color_RPM", // 0
    "Color_Voltage", // 1
    "Color_Power", // 2
    "Color_Lambda", // 3
    "Color_Pressure", // 4
    "Color_PressVap", // 5
    "Color_PressColl", // 6
    "Color_PressDiff", // 7
    "Color_Temperature", // 8
    "Color_TempVap", // 9
    "Color_TempGas", // 10
    "Color_TempInside", // 11
    "Color_Gas_Background", // 12
    "Color_Gas_Text", // 13
    "Color_Pet_Background", // 14
    "Color_Pet_Text", // 15
    "Color_Auto_Background", // 16
    "Color_Auto_Text", // 17
    "Color_Press_Background", // 18
    "Color_Press_Text", // 19
    "Color_Pet_Pet", // 20
    "Color_Pet_Gas", // 21
    "Color_Gas_Gas", // 22
    "Color_Pet_ProgressBar", // 23
    "Color_Gas_ProgressBar", // 24
    "Color_Gas_PreHeating", // 25
    "Color_Range_Good_BG", // 26
    "Color_Range_Good_TXT", // 27
    "Color_Range_Medium_BG", // 28
    "Color_Range_Medium_TXT", // 29
    "Color_Range_Bad_BG", // 30
    "Color_Range_Bad_TXT", // 31
    "Color_Range_Indicator", // 32
    "Color_Port_Transmit", // 33
    "Color_Port_Receive", // 34
    "Color_Port_Open_BG", // 35
    "Color_Port_Open_TXT", // 36
    "Color_Port_Close_BG", // 37
    "Color_Port_Close_TXT", // 38
    "Color_Connect_BG", // 39
    "Color_Connect_TXT", // 40
    "Color_Connect_Level1_BG", // 41
    "Color_Connect_Level1_TXT", // 42
    "Color_Connect_Level2_BG", // 43
    "Color_Connect_Level2_TXT", // 44
    "Color_Connect_Level3_BG", // 45
    "Color_Connect_Level3_TXT", // 46
    "Color_Connect_Level4_BG", // 47
    "Color_Connect_Level4_TXT", // 48
    "Color_Connect_Level5_BG", // 49
    "Color_Connect_Level5_TXT", // 50
    "Color_DisConnect_BG", // 51
    "Color_DisConnect_TXT", // 52
    "Color_Gas_Buttons", // 53
    "Color_StepByStep_Button", // 54
    "Color_MSG_NotDefault_CFG", // 55
    "Color_MSG_WithoutDef_CFG", // 56
    "Color_MSG_Selected_CFG", // 57
    "Color_MSG_Error_BG", // 58
    "Color_MSG_Error_TXT", // 59
    "Color_MSG_Complete_BG", // 60
    "Color_MSG_Complete_TXT", // 61
    "Color_MSG_Info_BG", // 62
    "Color_MSG_Info_TXT", // 63
    "Color_MSG_Transmit_BG", // 64
    "Color_MSG_Transmit_TXT", // 65
    "Color_MSG_Service_BG", // 66
    "Color_MSG_Service_TXT", // 67
    "Color_CLB_Background", // 68
    "Color_CLB_Diagram_Line", // 69
    "Color_CLB_Diagram_Point", // 70
    "Color_CLB_Diagram_OutL", // 71
    "Color_CLB_Diagram_Mark", // 72
    "Color_CLB_Diagram_Fix", // 73
    "Color_CLB_Diagram_Idle", // 74
    "Color_CLB_Diagram_Gas", // 75
    "Color_CLB_Diagram_Press", // 76
    "Color_CLB_Diagram_OutC", // 77
    "Color_CLB_Diagram_Calc", // 78
    "Color_CLB_Diagram_Grid", // 79
    "Color_CLB_Alternative", // 80
    "Color_CLB_Diagram_LineA", // 81
    "Color_CLB_Diagram_PointA", // 82
    "Color_CLB_Diagram_CalcA", // 83
    "Color_CLB_Factor_BG", // 84
    "Color_CLB_Factor_TXT", // 85
    "Color_CLB_Map_Point_Line", // 86
    "Color_CLB_Map_Point_Gas", // 87
    "Color_CLB_Map_Point_Pet", // 88
    "Color_CLB_Min_Petrol_BG", // 89
    "Color_CLB_Min_Petrol_TXT", // 90
    "Color_CLB_Max_RPM_BG", // 91
    "Color_CLB_Max_RPM_TXT", // 92
    "Color_MapRPM_Factor", // 93
    "Color_MapRPM_Gas_Tail", // 94
    "Color_MapRPM_Pet_Tail", // 95
    "Color_MapRPM_Cell_Corr", // 96
    "Color_MapRPM_Select_Cell", // 97
    "Color_ACB_SCR_Name", // 98
    "Color_ACB_SCR_Type", // 99
    "Color_ACB_Process", // 100
    "Color_ADJ_Factors", // 101
    "Color_ADJ_Marked", // 102
    "Color_CFG_Level_Led_Gas", // 103
    "Color_CFG_Level_Led_Pet", // 104
    "Color_CFG_Level_Reserve", // 105
    "Color_CFG_Level_Led_Off", // 106
    "Color_OBD_IR_Factor", // 107
    "Color_OBD_PW_Factor", // 108
};

// Each entry holds the ON colour, the OFF colour, Kept_When_Skinned and Text_Item. The first mark
// lets an item keep its OFF value under a skin; the second lets Colors_OFF replace it with
// Font_Color. No entry carries both. The marks decide, not the name: Color_Gas_Text is a text
// item, Color_Range_Good_TXT is not, so Colors_OFF does not touch the latter.
const std::array<Color_Item_Default, Color_Items> Color_Item_Defaults = {
    Color_Item_Default{0xFF0000, 0x000000, false, true}, // 0
    Color_Item_Default{0x800000, 0x000000, false, true}, // 1
    Color_Item_Default{0x800000, 0x000000, false, true}, // 2
    Color_Item_Default{0x800080, 0x000000, false, true}, // 3
    Color_Item_Default{0x808000, 0x000000, false, true}, // 4
    Color_Item_Default{0x808000, 0x000000, false, true}, // 5
    Color_Item_Default{0x805900, 0x000000, false, true}, // 6
    Color_Item_Default{0x3A5900, 0x000000, false, true}, // 7
    Color_Item_Default{0x000080, 0x000000, false, true}, // 8
    Color_Item_Default{0x0036A6, 0x000000, false, true}, // 9
    Color_Item_Default{0x0080FF, 0x000000, false, true}, // 10
    Color_Item_Default{0x000080, 0x000000, false, true}, // 11
    Color_Item_Default{0x00FF00, 0x808080, true, false}, // 12
    Color_Item_Default{0x000000, 0x000000, false, true}, // 13
    Color_Item_Default{0x00FFFF, 0xC0C0C0, true, false}, // 14
    Color_Item_Default{0x000000, 0x000000, false, true}, // 15
    Color_Item_Default{0xFFFF00, Color_Button_Face, false, false}, // 16
    Color_Item_Default{0x000000, 0x000000, false, true}, // 17
    Color_Item_Default{0x808000, Color_Button_Face, true, false}, // 18
    Color_Item_Default{0xFFFFFF, 0x000000, false, true}, // 19
    Color_Item_Default{0x008080, 0x000000, false, false}, // 20
    Color_Item_Default{0x016789, 0xC0C0C0, false, false}, // 21
    Color_Item_Default{0x008000, 0x808080, false, false}, // 22
    Color_Item_Default{0x008080, 0x000000, false, false}, // 23
    Color_Item_Default{0x008000, 0x808080, false, false}, // 24
    Color_Item_Default{0x9BFF9B, 0xC0C0C0, false, false}, // 25
    Color_Item_Default{0x00FF00, 0xFFFFFF, true, false}, // 26
    Color_Item_Default{0x000000, 0x000000, false, false}, // 27
    Color_Item_Default{0x00FFFF, 0xC0C0C0, true, false}, // 28
    Color_Item_Default{0xFF0000, 0x000000, false, false}, // 29
    Color_Item_Default{0x0000FF, 0x808080, true, false}, // 30
    Color_Item_Default{0xFFFFFF, 0x000000, false, false}, // 31
    Color_Item_Default{0xFF0000, 0x000000, true, false}, // 32
    Color_Item_Default{0xFF0000, 0xFFFFFF, false, false}, // 33
    Color_Item_Default{0x00FF00, 0x000000, false, false}, // 34
    Color_Item_Default{0x00FF00, 0xC0C0C0, false, false}, // 35
    Color_Item_Default{0xFF0000, 0x000000, false, true}, // 36
    Color_Item_Default{0x0000FF, 0x000000, false, false}, // 37
    Color_Item_Default{0xFFFFFF, 0xFFFFFF, false, true}, // 38
    Color_Item_Default{0x00FF00, 0xC0C0C0, false, false}, // 39
    Color_Item_Default{0xFF0000, 0x000000, false, true}, // 40
    Color_Item_Default{0x00FFB9, 0xAAAAAA, false, false}, // 41
    Color_Item_Default{0xFF0000, 0x000000, false, true}, // 42
    Color_Item_Default{0x01FEDE, 0x9B9B9B, false, false}, // 43
    Color_Item_Default{0xFF0000, 0x000000, false, true}, // 44
    Color_Item_Default{0x00C6FF, 0x858585, false, false}, // 45
    Color_Item_Default{0xFF0000, 0x000000, false, true}, // 46
    Color_Item_Default{0x00ACFF, 0x626262, false, false}, // 47
    Color_Item_Default{0xFFFFFF, 0xFFFFFF, false, true}, // 48
    Color_Item_Default{0x0080FF, 0x414141, false, false}, // 49
    Color_Item_Default{0xFFFFFF, 0xFFFFFF, false, true}, // 50
    Color_Item_Default{0x0000FF, 0x000000, false, false}, // 51
    Color_Item_Default{0xFFFFFF, 0xFFFFFF, false, true}, // 52
    Color_Item_Default{0x008000, 0x000000, false, true}, // 53
    Color_Item_Default{0x800000, 0x000000, false, true}, // 54
    Color_Item_Default{0xB0B0FF, 0xC0C0C0, true, false}, // 55
    Color_Item_Default{0x95FF95, Color_Button_Face, true, false}, // 56
    Color_Item_Default{0x00C6FF, 0x808080, true, false}, // 57
    Color_Item_Default{0x0000FF, 0x808080, false, false}, // 58
    Color_Item_Default{0xFFFFFF, 0xFFFFFF, false, true}, // 59
    Color_Item_Default{0x00FF00, 0xC0C0C0, false, false}, // 60
    Color_Item_Default{0xFF0000, 0x000000, false, true}, // 61
    Color_Item_Default{0x8080FF, 0xC0C0C0, false, false}, // 62
    Color_Item_Default{0xFF0000, 0x000000, false, true}, // 63
    Color_Item_Default{0xFFFF00, 0xC0C0C0, false, false}, // 64
    Color_Item_Default{0x000000, 0x000000, false, true}, // 65
    Color_Item_Default{0xFF00FF, 0xC0C0C0, false, false}, // 66
    Color_Item_Default{0x000000, 0x000000, false, true}, // 67
    Color_Item_Default{0xC0DCC0, Color_Button_Face, true, false}, // 68
    Color_Item_Default{0x8000FF, 0x808080, true, false}, // 69
    Color_Item_Default{0x0000FF, 0x808080, true, false}, // 70
    Color_Item_Default{0x000000, 0x000000, true, false}, // 71
    Color_Item_Default{0xFF0000, 0xFFFFFF, true, false}, // 72
    Color_Item_Default{0x000000, 0x000000, true, false}, // 73
    Color_Item_Default{0x008080, 0xC0C0C0, true, false}, // 74
    Color_Item_Default{0x008000, 0x808080, true, false}, // 75
    Color_Item_Default{0x808000, 0x808080, true, false}, // 76
    Color_Item_Default{0xFFFFFF, 0xFFFFFF, true, false}, // 77
    Color_Item_Default{0xFF00FF, 0xC0C0C0, true, false}, // 78
    Color_Item_Default{0x000000, 0x000000, false, false}, // 79
    Color_Item_Default{0x0000FF, 0x000000, false, false}, // 80
    Color_Item_Default{0xFF00FF, 0x808080, true, false}, // 81
    Color_Item_Default{0x03DFF8, 0x808080, true, false}, // 82
    Color_Item_Default{0x0000FF, 0xC0C0C0, true, false}, // 83
    Color_Item_Default{0xBDFC69, Color_Button_Face, true, false}, // 84
    Color_Item_Default{0x000000, 0x000000, false, true}, // 85
    Color_Item_Default{0xFF0000, 0xFFFFFF, true, false}, // 86
    Color_Item_Default{0x00FF00, 0x808080, true, false}, // 87
    Color_Item_Default{0x00FFFF, 0xC0C0C0, true, false}, // 88
    Color_Item_Default{0xFFFFFF, Color_Button_Face, true, false}, // 89
    Color_Item_Default{0x008080, 0x000000, false, true}, // 90
    Color_Item_Default{0xFFFFFF, Color_Button_Face, true, false}, // 91
    Color_Item_Default{0xFF0000, 0x000000, false, true}, // 92
    Color_Item_Default{0x0000FF, Color_Button_Face, false, false}, // 93
    Color_Item_Default{0xD7FFD7, Color_Button_Face, false, false}, // 94
    Color_Item_Default{0xCCFFFF, Color_Button_Face, false, false}, // 95
    Color_Item_Default{0xF0CAA6, 0x808080, true, false}, // 96
    Color_Item_Default{0x000000, Color_Button_Face, false, false}, // 97
    Color_Item_Default{0x008000, 0x000000, false, true}, // 98
    Color_Item_Default{0xFF0000, 0x000000, false, true}, // 99
    Color_Item_Default{0x0000FF, 0x000000, false, false}, // 100
    Color_Item_Default{0xBF1DE2, 0x808080, false, false}, // 101
    Color_Item_Default{0x00FFFF, 0xC0C0C0, true, false}, // 102
    Color_Item_Default{0x00FF00, 0x808080, true, false}, // 103
    Color_Item_Default{0x00FFFF, 0xC0C0C0, true, false}, // 104
    Color_Item_Default{0x0000FF, 0x000000, true, false}, // 105
    Color_Item_Default{0xE9E9E9, 0xFFFFFF, false, false}, // 106
    Color_Item_Default{0xFF00FF, 0xC0C0C0, false, false}, // 107
    Color_Item_Default{0xDD2280, 0x000000, false, false}, // 108
};

// The values in use: Color_Defaults fills them from Color_Item_Defaults, and Color_Load then
// replaces those the settings file holds.
Color_Table_Class Color_Table;
// Not part of Settings: Color_Mode_Current copies it into each snapshot, and it counts only while
// the skin is on and Colors_ON is off.
TColor Skin_Text_Color = clBlack;
// Cached results of Color_Get, set by Status_Colors_Apply; black until the first refresh.
TColor Color_Not_Default = clBlack;
TColor Color_Without_Default = clBlack;
TColor Color_Selected = clBlack;

Color_Mode Color_Mode_Current()
{
    // Filled by position, so the order must follow the fields of Color_Mode. Each lookup without
    // an explicit mode takes a new snapshot, so a changed setting counts at the next Color_Get
    // without any refresh, except for the cached status colours.
    return Color_Mode{Settings.Colors_ON, Settings.Skin_On, Settings.Colors_OFF, Settings.Font_Color,
                      Skin_Text_Color};
}

// Colors_ON overrules the skin: with both set the window counts as not skinned, and Color_Get
// takes the ON values.
bool Color_Is_Skinned(const Color_Mode &mode) { return mode.Skin_On && !mode.Colors_ON; }
bool Color_Is_Skinned() { return Color_Is_Skinned(Color_Mode_Current()); }

// Also the fallback of Color_Get for an unknown item. Without a skin it is Font_Color even when
// Colors_ON is set.
TColor Color_Text(const Color_Mode &mode) { return Color_Is_Skinned(mode) ? mode.Skin_Text_Color : mode.Font_Color; }
TColor Color_Text() { return Color_Text(Color_Mode_Current()); }

// The same in every mode, unlike Color_Text: neither the table nor the settings are asked.
TColor Color_Window() { return Color_Window_System; }

// Depends on its arguments and the constant defaults alone, so a caller can ask for another mode
// or table without touching the globals. With the default table and Colors_OFF clear,
// Color_Gas_Background gives 0x00FF00 with Colors_ON and 0x808080 without it, skinned or not;
// Color_RPM gives 0xFF0000 with Colors_ON, Skin_Text_Color when skinned and 0x000000 otherwise.
TColor Color_Get(Color_Item_Id item, const Color_Mode &mode, const Color_Table_Class &table)
{
    // Color_Items is the count, so it is itself out of range; without this test the unchecked
    // array index would read outside the table.
    if (item < 0 || item >= Color_Items)
        return Color_Text(mode);
    // The marks come from the defaults, not from the table: they are fixed per item and are
    // neither loaded nor saved.
    const Color_Item_Default &marks = Color_Item_Defaults[std::size_t(item)];
    TColor c = 0;
    if (mode.Colors_ON)
        c = table.ON[std::size_t(item)];
    else if (mode.Skin_On)
        // Skinned: the result stands as it is, whatever Colors_OFF says.
        return marks.Kept_When_Skinned ? table.OFF[std::size_t(item)] : mode.Skin_Text_Color;
    else
        c = table.OFF[std::size_t(item)];
    // Colors_OFF wins over Colors_ON for text items: with both set, Color_RPM gives Font_Color and
    // not 0xFF0000, while Color_Gas_Background, no text item, keeps 0x00FF00.
    return mode.Colors_OFF && marks.Text_Item ? mode.Font_Color : c;
}

TColor Color_Get(Color_Item_Id item) { return Color_Get(item, Color_Mode_Current(), Color_Table); }

// The :: is needed: inside the class the plain name finds this method, which would call itself
// without end.
TColor Main_Window_Implementation::Color_Get(Color_Item_Id item) { return ::Color_Get(item); }

// Color_Get depends on the mode as well as the table, so this has to run after either changes. All
// three items are kept under a skin and are no text items, so they take their ON value with
// Colors_ON and their OFF value otherwise.
void Main_Window_Implementation::Status_Colors_Apply()
{
    Color_Not_Default = Color_Get(Color_MSG_NotDefault_CFG);
    Color_Without_Default = Color_Get(Color_MSG_WithoutDef_CFG);
    Color_Selected = Color_Get(Color_MSG_Selected_CFG);
}

// Color_Apply_Main calls this first, so the cache is up to date before the windows connected to
// its notifier hear of the change.
void Color_Cache_Refresh() { Main_Window_Implementation::Instance().Status_Colors_Apply(); }

// Resets the table in memory only: the settings file keeps its values until Color_Save, and
// controls keep their colours until they are repainted. It belongs before Color_Load, which leaves
// an entry alone when its key is missing; run afterwards, it would wipe out the loaded colours.
void Main_Window_Implementation::Color_Defaults()
{
    for (std::size_t i = 0; i < std::size_t(Color_Items); ++i) {
        Color_Table.ON[i] = Color_Item_Defaults[i].ON;
        Color_Table.OFF[i] = Color_Item_Defaults[i].OFF;
    }
    // Without this the cached status colours would still be those of the replaced table.
    Color_Cache_Refresh();
}

void Color_Defaults() { Main_Window_Implementation::Instance().Color_Defaults(); }

namespace {

// Load and save both build their keys here, so the two agree: item 12 with "_OFF" gives
// Color_Gas_Background_OFF. The item is not range-checked; both callers stay below Color_Items.
QString Color_Key(std::size_t item, const char *suffix)
{
    return QLatin1String(Color_Item_Names[item]) + QLatin1String(suffix);
}

} // namespace

// With the settings file held: each present, readable "_ON" / "_OFF" key replaces that value; a
// missing key or a text that is no colour keeps the value in memory.
void Main_Window_Implementation::Color_Load()
{
    // The cached status colours are not refreshed here: Color_Cache_Refresh or Color_Apply_Main
    // has to follow before Color_Not_Default and its two companions reflect the loaded values.
    for (std::size_t i = 0; i < std::size_t(Color_Items); ++i) {
        Settings_Key_Read_Color(Color_Key(i, "_ON"), Color_Table.ON[i]);
        Settings_Key_Read_Color(Color_Key(i, "_OFF"), Color_Table.OFF[i]);
    }
}

// With the settings file held: both keys of every item in item order, "_ON" before "_OFF", as
// Color_To_Text writes them.
void Main_Window_Implementation::Color_Save()
{
    // Writes unchanged defaults too. After a save, a later change in Color_Item_Defaults therefore
    // does not show for that settings file, because Color_Load finds the keys and replaces the
    // default.
    for (std::size_t i = 0; i < std::size_t(Color_Items); ++i) {
        Settings_Key_Write(Color_Key(i, "_ON"), Color_To_Text(Color_Table.ON[i]));
        Settings_Key_Write(Color_Key(i, "_OFF"), Color_To_Text(Color_Table.OFF[i]));
    }
}
