#include "config/cfg_control_table.h"

#include "config/cfg_handlers.h"
#include "config/cfg_handlers_rows.h"
#include "config/cfg_highlight.h"
#include "config/cfg_hints.h"
#include "config/cfg_imp_freq.h"
#include "config/cfg_types_ui.h"
#include "config/diagnostics_config_interface.h"
#include "core_ui/lng_apply.h"
#include "core_ui/spin_edit_float.h"
#include "link/action_queue.h"
#include "link/cfg_default_values.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "config/cfg_page_controls.h"
#include "config/cfg_rpm_source.h"
#include "config/config_types.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

#include <cstring>
#include <type_traits>

namespace {

using P = CFG_Page_Controls;
using C = Config_Class;
using H = CFG_Highlight_Rule;
using F = CFG_Feature_Rule;
using E = CFG_Enabling;
namespace D = CFG_Default;

bool Level_78_Small()
{
    return FW_Ident.FW_Small_Family_Flag && FW_Level_78();
}

// The small family from 3.60 and the variant: the hot-engine start instead of the yellow wire.
bool Hot_Engine_Start()
{
    return (FW_Ident.FW_Small_Family_Flag && FW_Ident.FW_Version_Number >= 360) || FW_Ident.FW_Variant_Flag;
}

// The yellow wire's function: wherever the hot-engine start does not take its place.
bool Yellow_Wire()
{
    return !Hot_Engine_Start();
}

// The yellow wire's function: its place among the firmware's codes, and the code of a chosen one.
int YW_Item(int)
{
    return static_cast<int>(FW_Ident.YW_Codes.indexOf(Config_Object.PG_Yellow_Wire));
}

bool YW_Store(int, int item)
{
    return YW_Function_Choose(FW_Ident.YW_Codes, item);
}

bool Big_Family()
{
    return FW_Ident.FW_Byte_Order_Flag;
}

// The enrichment by RPM: the small family from 3.60 and the variant, but for model 12 of the small
// family.
bool Enrich_By_RPM()
{
    return Hot_Engine_Start() && !(FW_Ident.FW_Small_Family_Flag && FW_Ident.FW_Model_Index == 12);
}

bool Level_79_Not_Variant()
{
    return FW_Level_79() && !FW_Ident.FW_Variant_Flag;
}

// The adaptation's power-mode switch: level 80 from 2016.11.10, as the identification found.
bool DIC_Power()
{
    return FW_Ident.FW_DIC_Power_Flag;
}

// The adaptation's vacuum: level 80 from 2016.11.16, and only while the sensors are in use.
bool DIC_Vacuum()
{
    return FW_Level_80_Date(QStringLiteral("2016.11.16")) && !Config_Object.Sensor_OFF;
}

// A check box: no range.
CFG_Control_Row Box(const char *name, QCheckBox *P::*member, int page, const char *field_name, bool C::*field,
                    std::uint8_t id, bool highlight_after, QLabel *P::*caption, const char *caption_name,
                    const char *hint_key)
{
    return {name, page, member, field_name, field, id, CFG_Send::Plain, 0, H::None, 0, 0, 0, 0, caption, caption_name,
            hint_key, false, false, highlight_after, F::None, nullptr, E::None, false, false, nullptr, nullptr, nullptr, nullptr, false, false, false};
}

// A radio button: no range.
CFG_Control_Row Radio(const char *name, QRadioButton *P::*member, int page, const char *field_name, bool C::*field,
                      std::uint8_t id, bool highlight_after, QLabel *P::*caption, const char *caption_name,
                      const char *hint_key)
{
    return {name, page, member, field_name, field, id, CFG_Send::Plain, 0, H::None, 0, 0, 0, 0, caption, caption_name,
            hint_key, false, false, highlight_after, F::None, nullptr, E::None, false, false, nullptr, nullptr, nullptr, nullptr, false, false, false};
}

// A spin edit: its range, step and decimals as the page builds it.
CFG_Control_Row Edit(const char *name, TSpinEditFloat *P::*member, int page, const char *field_name,
                     qint32 C::*field, std::uint8_t id, int min, int max, int step, int decimals, QLabel *P::*caption,
                     const char *caption_name, const char *hint_key, bool highlight_after)
{
    return {name, page, member, field_name, field, id, CFG_Send::Plain, 0, H::None, min, max, step, decimals, caption,
            caption_name, hint_key, false, true, highlight_after, F::None, nullptr, E::None, false, false, nullptr, nullptr, nullptr, nullptr, false, false, false};
}

// A list of count items, shown by their index.
CFG_Control_Row List(const char *name, QComboBox *P::*member, int page, const char *field_name,
                     CFG_Control_Row::Field field, std::uint8_t id, int count, QLabel *P::*caption,
                     const char *caption_name, const char *hint_key = nullptr)
{
    return {name, page, member, field_name, field, id, CFG_Send::Plain, 0, H::None, 0, count - 1, 1, 0, caption,
            caption_name, hint_key, false, false, true, F::None, nullptr, E::None, false, false, nullptr, nullptr, nullptr, nullptr, false, false, false};
}

// Its field shown as a value of the control's own: index reads it, store writes it.
CFG_Control_Row Shown_As(CFG_Control_Row row, int (*index)(int), bool (*store)(int, int))
{
    row.Index = index;
    row.Store = store;
    return row;
}

// The pointer over the control shows the hint of another label (its caption shows none).
CFG_Control_Row Pointed_To(CFG_Control_Row row, QLabel *P::*label)
{
    row.Pointer_Caption = label;
    return row;
}

// The duty cycle of the injectors' holding modulation: a percentage of the period.
int Duty_Percent(int)
{
    return DATA_Inject_Duty_Percent();
}

bool Duty_Store(int, int percent)
{
    DATA_Inject_Duty_Store(percent);
    return true;
}

// Its items listed when the pages start.
CFG_Control_Row Listed(CFG_Control_Row row, QStringList (*items)())
{
    row.Items = items;
    return row;
}

// One of the rows sharing a packed field: its item read and stored through the field's routines.
CFG_Control_Row Part_Of(CFG_Control_Row row, int tag, int (*index)(int), bool (*store)(int, int))
{
    row.Tag = tag;
    row.Index = index;
    row.Store = store;
    return row;
}

// A list painted by the item it shows.
CFG_Control_Row Coloured(CFG_Control_Row row, Color_Item_Id (*colour)(int))
{
    row.Colour = colour;
    return row;
}

// A row with one of its settings given a fixed value (the table's one-word qualities below).
template <auto Member, auto Value>
CFG_Control_Row Set_To(CFG_Control_Row row)
{
    row.*Member = Value;
    return row;
}

// A list without a factory default: painted so when the pages start.
constexpr auto Start_Coloured = Set_To<&CFG_Control_Row::Start_Colour, true>;

// The pointer over it or its caption shows no hint.
constexpr auto Pointer_Passive = Set_To<&CFG_Control_Row::Pointer_Passive, true>;

QStringList TMP_Type_List()
{
    return TMP_Type_Names;
}

// The MAP sensor types of the connected model, the first the stored one's family.
QStringList MAP_Type_List_Names()
{
    QStringList names;
    for (const MAP_Type_Record &type : MAP_Types)
        names << type.Name;
    return names;
}

// The MAP type shown: its place among the types (none for a stored code outside them), and the
// type of a chosen place selected with its one-bar reading.
int MAP_Item(int)
{
    return static_cast<int>(MAP_Type_List_Names().indexOf(MAP_Type_Show().Name));
}

bool MAP_Store(int, int item)
{
    return item >= 0 && item < MAP_Types.size() && MAP_Type_Select(MAP_Types[item].Name) != 0;
}

// The injector types and the lambda sensor types, as their lists offer them when the pages start.
QStringList Injector_Type_List()
{
    return Injector_Type_Names.mid(1);
}

QStringList LS_Type_List()
{
    return LS_Type_Names.mid(1);
}

// A lambda type picked: stored with its scale (a new scale restarts the traces) and its hint shown.
bool LS_Type_Store(int, int item)
{
    if (item < 0 || item >= LS_Type_List().size())
        return false;
    Config_Object.Liambda_Type = LS_Type_List().at(item);
    CFG_LS_Type_Apply();
    Diagnostics_Config_Page().OSC_Lambda_Type_Follow();
    return true;
}

// Sent as an entry of its group parameter.
constexpr auto Group_Sent = Set_To<&CFG_Control_Row::Send, CFG_Send::Group>;

// A picked item stored by a routine of its own (false: refused).
CFG_Control_Row Stored_By(CFG_Control_Row row, bool (*store)(int, int))
{
    row.Store = store;
    return row;
}

CFG_Control_Row Highlighted(CFG_Control_Row row, H rule, qint32 default_value)
{
    row.Highlight = rule;
    row.Default = default_value;
    return row;
}

// Painted by a routine of its own.
CFG_Control_Row Painted_By(CFG_Control_Row row, void (*paint)(), qint32 default_value)
{
    row.Highlight = H::Own;
    row.Paint = paint;
    row.Default = default_value;
    return row;
}

// Follows a box: highlighted while it is ticked, greyed with its parameter only then.
CFG_Control_Row Governed(CFG_Control_Row row, QCheckBox *P::*box, qint32 default_value)
{
    row.Governor = box;
    row.Highlight = H::While_Ticked;
    row.Default = default_value;
    return row;
}

CFG_Control_Row Filled_By(CFG_Control_Row row, void (*fill)())
{
    row.Fill = fill;
    return row;
}

// One box of a pair sharing a caption that does not toggle them: inverted shows the flag's opposite.
CFG_Control_Row Paired(CFG_Control_Row row, bool inverted)
{
    row.Inverted = inverted;
    row.Caption_Passive = true;
    return row;
}

// A click on its caption leaves it alone (its handler connects what the caption does).
constexpr auto Passive_Caption = Set_To<&CFG_Control_Row::Caption_Passive, true>;

// Greyed and unticked on the variant firmware.
constexpr auto Not_On_Variant = Set_To<&CFG_Control_Row::Variant_Greys, true>;

// A button ticked while its flag is off (the other of a pair of radio buttons).
constexpr auto Opposite = Set_To<&CFG_Control_Row::Inverted, true>;

// Its hint is composed when shown.
CFG_Control_Row Hint_Composed(CFG_Control_Row row, QString (*text)())
{
    row.Hint_Text = text;
    return row;
}

CFG_Control_Row Featured(CFG_Control_Row row, F rule, bool (*feature)())
{
    row.Feature_Rule = rule;
    row.Feature = feature;
    return row;
}

CFG_Control_Row Enabled_By(CFG_Control_Row row, E enabling)
{
    row.Enabled_By = enabling;
    return row;
}

// The hint shows over the control as over its caption.
constexpr auto Hinted = Set_To<&CFG_Control_Row::Hint_On_Control, true>;

// Greyed with its parameter while another parameter's change waits to be sent.
constexpr auto Greyed = Set_To<&CFG_Control_Row::Greyed_While_Sending, true>;

// The pointer over the control does what its handler connects (the table shows no caption hint).
constexpr auto Own_Pointer = Set_To<&CFG_Control_Row::Pointer_Own, true>;

// The hint shows over the control alone; its caption's hint is composed by the language pass.
CFG_Control_Row Hinted_Alone(CFG_Control_Row row)
{
    row.Hint_On_Control = true;
    row.Hint_Control_Only = true;
    return row;
}

constexpr auto Own_Handler = Set_To<&CFG_Control_Row::Special_Handler, true>;

// A temperature sensor's type list: sensor (1 gas, 2 vaporiser, 3 inside) of the shared type field,
// listing the sensor types, painted by the type shown, offered from firmware level 85.
CFG_Control_Row TMP_Type_Row(CFG_Control_Row list, int sensor)
{
    return Featured(Pointer_Passive(Start_Coloured(Coloured(
                        Part_Of(Listed(list, TMP_Type_List), sensor, TMP_Sensor_Type_Get, TMP_Sensor_Type_Set),
                        TMP_Combo_Color_Item))),
                    F::Enable, FW_Level_85);
}

// The member and its name, the field and its name, from one spelling each.
#define CONTROL(member) #member, &P::member
#define FIELD(member) #member, &C::member
#define CAPTION(member) &P::member, #member

std::vector<CFG_Control_Row> Build_Rows()
{
    return {
        // Page 1: the RPM signal's auto filter (its fill clears it where its caption is greyed and
        // greys the filter edit while it is on) and the filter edit; their handlers mirror them into
        // the RPM signal tools window.
        Own_Handler(Filled_By(Hinted(Highlighted(Box(CONTROL(CheckBox_CFG_AFilterRPM), 1, FIELD(RPM_AutoFilter), 92, true,
                                                     CAPTION(Label_CFG_AFilterRPM), "RPM_AutoFilter_Hint"),
                                                 H::While_Caption, D::RPM_AutoFilter)),
                              CheckBox_CFG_AFilterRPMFill)),
        Own_Handler(Hinted(Edit(CONTROL(EditFloat_CFG_FilterRPM), 1, FIELD(RPM_Filter), 129, 1, 100, 1, 1,
                                CAPTION(Label_CFG_FilterRPM), "RPM_Filter_Hint", false))),
        // Page 2: petrol to gas (the vaporiser temperatures and pressures keep their order with the
        // other page's by their handlers, the switch RPM stays above the idle petrol RPM).
        Own_Handler(Greyed(Enabled_By(Hinted(Highlighted(Edit(CONTROL(EditFloat_CFG_TVapPG), 2, FIELD(PG_Temper), 65, 5, 110, 1,
                                                              0, CAPTION(Label_CFG_TVapPG), "PG_Temper_Hint", true),
                                                         H::Always, D::PG_Temper)),
                                      E::Sensors))),
        Own_Handler(Greyed(Not_On_Variant(Enabled_By(Hinted(Highlighted(Edit(CONTROL(EditFloat_CFG_PDiffPG), 2, FIELD(PG_Pressure),
                                                                             66, 2, 16, 1, 1, CAPTION(Label_CFG_PDiffPG),
                                                                             "PG_Pressure_Hint", true),
                                                                        H::Always, D::PG_Pressure)),
                                                     E::With_Sensors)))),
        Own_Handler(Greyed(Hinted(Highlighted(Edit(CONTROL(EditFloat_CFG_RpmPG), 2, FIELD(PG_RPM), 67, 600, 8000, 100, 0,
                                                   CAPTION(Label_CFG_RpmPG), "PG_RPM_Hint", true),
                                              H::Always, D::PG_RPM)))),
        // Page 2: the preheating by time, captioned by the time's label; its time and temperature
        // share that label's hint, and the box greys them as it is ticked.
        Own_Handler(Own_Pointer(Filled_By(Greyed(Not_On_Variant(Enabled_By(Highlighted(Box(CONTROL(CheckBox_CFG_PrechOnPG), 2,
                                                                                         FIELD(PG_Preheating), 82, false,
                                                                                         CAPTION(Label_CFG_PrechTimePG), nullptr),
                                                                                     H::While_Enabled, D::PG_Preheating),
                                                                         E::With_Sensors))),
                                          CheckBox_CFG_PrechOnPGFill))),
        Own_Handler(Own_Pointer(Filled_By(Greyed(Not_On_Variant(Enabled_By(Highlighted(Edit(CONTROL(EditFloat_CFG_PrechTimePG), 2,
                                                                                          FIELD(PG_Preheating_ms), 155, 3, 32, 1, 0,
                                                                                          CAPTION(Label_CFG_PrechTimePG), nullptr,
                                                                                          true),
                                                                                     H::While_Enabled, D::PG_Preheating_ms),
                                                                         E::With_Sensors))),
                                          EditFloat_CFG_PrechTimePGFill))),
        Own_Handler(Own_Pointer(Filled_By(Greyed(Painted_By(Edit(CONTROL(EditFloat_CFG_PrechTempPG), 2, FIELD(PG_Preheating_Temp), 173,
                                                                 5, 110, 1, 0, CAPTION(Label_CFG_PrechTempPG), nullptr, true),
                                                            EditFloat_CFG_PrechTempPGPaint, D::PG_Preheating_Temp)),
                                          EditFloat_CFG_PrechTempPGFill))),
        Greyed(Hinted(Highlighted(Edit(CONTROL(EditFloat_CFG_TimerPG), 2, FIELD(PG_Time), 82, 0, 50, 1, 1,
                                       CAPTION(Label_CFG_TimerPG), "PG_Time_Hint", true),
                                  H::Always, D::PG_Time))),
        Greyed(Hinted(Highlighted(Edit(CONTROL(EditFloat_CFG_IgnDelPG), 2, FIELD(PG_Delay), 92, 5, 60, 1, 0,
                                       CAPTION(Label_CFG_IgnDelPG), "PG_Delay_Hint", true),
                                  H::Always, D::PG_Delay))),
        Own_Handler(Hinted(Highlighted(Box(CONTROL(CheckBox_CFG_EmerGasOnPG), 2, FIELD(PG_GAS_Accident), 159, true,
                                           CAPTION(Label_CFG_EmerGasPG), "PG_GAS_Accident_Hint"),
                                       H::While_Caption, D::PG_GAS_Accident))),
        Own_Handler(Painted_By(Edit(CONTROL(EditFloat_CFG_EmerGasNumPG), 2, FIELD(GAS_Accident_Count), 164, 0, 255, 1, 0,
                                    CAPTION(Label_CFG_EmerGasNumPG), nullptr, true),
                               EditFloat_CFG_EmerGasNumPGPaint, D::GAS_Accident_Count)),
        Own_Handler(Enabled_By(Highlighted(Box(CONTROL(CheckBox_CFG_TempVapBreakOnPG), 2, FIELD(PG_TempVapBreak_ON), 87, true,
                                               CAPTION(Label_CFG_TempVapBreakOnPG), nullptr),
                                           H::While_Caption, D::PG_TempVapBreak_ON),
                               E::Temp_Break)),
        Edit(CONTROL(EditFloat_CFG_YWfuncDelPG), 2, FIELD(PG_YW_Delay), 135, 1, 250,
             1, 1, CAPTION(Label_CFG_YWfuncDelPG), nullptr, false),
        Edit(CONTROL(EditFloat_CFG_YWfuncImpPG), 2, FIELD(PG_YW_Impulse), 135, 1,
             250, 1, 1, CAPTION(Label_CFG_YWfuncImpPG), nullptr, false),
        // Page 2: the yellow wire's function, the firmware's codes shown by their texts (its caption's
        // hint is composed with the function's); greyed and emptied where the hot-engine start replaces it.
        Own_Handler(Pointer_Passive(Filled_By(Featured(Part_Of(List(CONTROL(ComboBox_CFG_YWfuncPG), 2, FIELD(PG_Yellow_Wire), 159, 4,
                                                                    CAPTION(Label_CFG_YWfuncPG)),
                                                               0, YW_Item, YW_Store),
                                                       F::Grey_Without, Yellow_Wire),
                                              CFG_YW_Function_Show))),
        Hinted(Highlighted(Featured(Box(CONTROL(CheckBox_CFG_HotGasOnPG), 2, FIELD(PG_GAS_Hot_Engine), 159, true,
                                        CAPTION(Label_CFG_HotGasOnPG), "PG_GAS_Hot_Engine_Hint"),
                                    F::Enable_When, Hot_Engine_Start),
                           H::While_Caption, D::PG_GAS_Hot_Engine)),
        // Page 3: gas to petrol (the low pressure is sent with the petrol-to-gas one, 66).
        Own_Handler(Greyed(Not_On_Variant(Enabled_By(Hinted(Highlighted(Edit(CONTROL(EditFloat_CFG_PDiffLowGP), 3,
                                                                             FIELD(GP_Pressure), 68, 1, 15, 1, 1,
                                                                             CAPTION(Label_CFG_PDiffLowGP), "GP_Pressure_Hint",
                                                                             true),
                                                                        H::Always, D::GP_Pressure)),
                                                     E::With_Sensors)))),
        Own_Handler(Greyed(Enabled_By(Hinted(Highlighted(Edit(CONTROL(EditFloat_CFG_TVapGP), 3, FIELD(GP_TempVap), 156, 0, 110,
                                                              1, 0, CAPTION(Label_CFG_TVapGP), "GP_TempVap_Hint", true),
                                                         H::While_Enabled, D::GP_TempVap)),
                                      E::Sensors))),
        Greyed(Hinted(Highlighted(Edit(CONTROL(EditFloat_CFG_TimerGP), 3, FIELD(GP_Time), 69, 5, 50, 1, 1,
                                       CAPTION(Label_CFG_TimerGP), "GP_Time_Hint", true),
                                  H::Always, D::GP_Time))),
        Greyed(Hinted(Highlighted(Box(CONTROL(CheckBox_CFG_SoundOnGP), 3, FIELD(GP_Buzzer), 84, true,
                                      CAPTION(Label_CFG_SoundOnGP), "GP_Buzzer_Hint"),
                                  H::Always, D::GP_Buzzer))),
        // Page 3: the injectors opened with petrol; the high differential pressure, whose box shows
        // and greys the edit (the box is ticked only while it is enabled, the edit painted while the
        // box is ticked or the box alone is greyed).
        Hinted(Highlighted(Box(CONTROL(CheckBox_CFG_OpenInjOnGP), 3, FIELD(GP_Link), 159, true, CAPTION(Label_CFG_OpenInjGP),
                               "GP_Link_Hint"),
                           H::Always, D::GP_Link)),
        Own_Handler(Filled_By(Box(CONTROL(CheckBox_CFG_PDiffHighOnGP), 3, FIELD(GP_Pressure_High_ON), 159, true,
                                  CAPTION(Label_CFG_PDiffHighGP), nullptr),
                              CheckBox_CFG_PDiffHighOnGPFill)),
        Painted_By(Edit(CONTROL(EditFloat_CFG_PDiffHighGP), 3, FIELD(GP_Pressure_High), 165, 15, 44, 1, 1,
                        CAPTION(Label_CFG_PDiffHighGP), nullptr, true),
                   EditFloat_CFG_PDiffHighGPPaint, D::GP_Pressure_High),
        Featured(Box(CONTROL(CheckBox_CFG_SoundPetOnGP), 3, FIELD(Buzzer_Petrol_Mode_ON), 85, true, CAPTION(Label_CFG_SoundPetGP), "CFG_GP_Petrol_Buzzer_Hint"),
                 F::Pair, Level_78_Small),
        // Page 4: petrol by RPM, its box greying its two points (the gas point stays below the petrol
        // one); the idle petrol RPM, its box greying it (it stays below the switch RPM of page 2).
        Own_Handler(Hinted_Alone(Filled_By(Highlighted(Box(CONTROL(CheckBox_CFG_GPG_RPM_PW_On), 4, FIELD(GP_RPM_Temp), 92, true,
                                                           CAPTION(Label_CFG_GPG_RPM_PW_Petrol), "GP_RPM_Temp_Hint"),
                                                       H::While_Enabled, D::GP_RPM_Temp),
                                           CheckBox_CFG_GPG_RPM_PW_OnFill))),
        Own_Handler(Greyed(Hinted_Alone(Enabled_By(Governed(Edit(CONTROL(EditFloat_CFG_GPG_RPM_PW_Petrol), 4, FIELD(GP_RPM_Petrol),
                                                                 130, 3000, 7000, 100, 0, CAPTION(Label_CFG_GPG_RPM_PW_Petrol),
                                                                 "GP_RPM_Petrol_Hint", true),
                                                            &P::CheckBox_CFG_GPG_RPM_PW_On, D::GP_RPM_Petrol),
                                                   E::GPG_Petrol_By_RPM)))),
        Own_Handler(Hinted(Enabled_By(Governed(Edit(CONTROL(EditFloat_CFG_GPG_RPM_PW_Gas), 4, FIELD(GP_RPM_Gas), 131, 2000, 6000,
                                                    100, 0, CAPTION(Label_CFG_GPG_RPM_PW_Gas), "GP_RPM_Gas_Hint", true),
                                               &P::CheckBox_CFG_GPG_RPM_PW_On, D::GP_RPM_Gas),
                                      E::GPG_Gas_By_RPM))),
        Own_Handler(Filled_By(Highlighted(Box(CONTROL(CheckBox_CFG_GPG_RPM_IR_On), 4, FIELD(GP_RPM_Petrol_Idle_ON), 159, true,
                                              CAPTION(Label_CFG_GPG_RPM_IR_Petrol), nullptr),
                                          H::While_Enabled, D::GP_RPM_Petrol_Idle_ON),
                              CheckBox_CFG_GPG_RPM_IR_OnFill)),
        Own_Handler(Greyed(Enabled_By(Governed(Edit(CONTROL(EditFloat_CFG_GPG_RPM_IR_Petrol), 4, FIELD(GP_RPM_Petrol_Idle), 166,
                                                    500, 1500, 100, 0, CAPTION(Label_CFG_GPG_RPM_IR_Petrol), nullptr, true),
                                               &P::CheckBox_CFG_GPG_RPM_IR_On, D::GP_RPM_Petrol_Idle),
                                      E::GPG_Idle_RPM))),
        // Page 4: the switching table's box (greying the table as it is ticked).
        Own_Handler(Filled_By(Greyed(Featured(Box(CONTROL(CheckBox_CFG_GPG_PI), 4, FIELD(GPG_PET_RPM_On), 174, false,
                                                  CAPTION(Label_CFG_GPG_PI_ON), nullptr),
                                              F::Enable, FW_Level_71_Small)),
                              CheckBox_CFG_GPG_PIFill)),
        // Page 4: the cut-off time, following its box.
        Own_Handler(Highlighted(Box(CONTROL(CheckBox_CFG_GPG_CutOff_On), 4, FIELD(GP_Cut_Off_Mode_Time_ON), 159, true,
                                    CAPTION(Label_CFG_GPG_CutOff_Petrol), nullptr),
                                H::While_Enabled, D::GP_Cut_Off_Mode_Time_ON)),
        Own_Handler(Greyed(Enabled_By(Governed(Edit(CONTROL(EditFloat_CFG_GPG_CutOff_Petrol), 4, FIELD(GP_Cut_Off_Mode_Time), 167,
                                                    1, 255, 1, 0, CAPTION(Label_CFG_GPG_CutOff_Petrol), nullptr, true),
                                               &P::CheckBox_CFG_GPG_CutOff_On, D::GP_Cut_Off_Mode_Time),
                                      E::GPG_Cut_Off))),
        // Page 4: the blow-off, following its box (the handlers keep the pressures apart and the
        // period a multiple of the cylinders above its minimum).
        Own_Handler(Filled_By(Enabled_By(Governed(Box(CONTROL(CheckBox_CFG_GPG_BO_On), 4, FIELD(Blow_Off_Mode_ON), 170, false,
                                                      CAPTION(Label_CFG_GPG_BO), nullptr),
                                                  &P::CheckBox_CFG_GPG_BO_On, D::Blow_Off_Mode_ON),
                                         E::With_Sensors),
                              CheckBox_CFG_GPG_BO_OnFill)),
        Own_Handler(Enabled_By(Governed(Box(CONTROL(CheckBox_CFG_GPG_BO_Group_On), 4, FIELD(Blow_Off_Full_Group_ON), 170,
                                            false, CAPTION(Label_CFG_GPG_BO_Group), nullptr),
                                        &P::CheckBox_CFG_GPG_BO_On, D::Blow_Off_Full_Group_ON),
                               E::Blow_Off)),
        Own_Handler(Enabled_By(Governed(Box(CONTROL(CheckBox_CFG_GPG_BO_Valve_On), 4, FIELD(Blow_Off_Valve_ON), 170, false,
                                            CAPTION(Label_CFG_GPG_BO_Valve), nullptr),
                                        &P::CheckBox_CFG_GPG_BO_On, D::Blow_Off_Valve_ON),
                               E::Blow_Off)),
        Own_Handler(Greyed(Enabled_By(Governed(Edit(CONTROL(EditFloat_CFG_GPG_BO_PressH), 4, FIELD(Blow_Off_Press_High), 170,
                                                    11, 44, 1, 1, CAPTION(Label_CFG_GPG_BO_PressH), nullptr, true),
                                               &P::CheckBox_CFG_GPG_BO_On, D::Blow_Off_Press_High),
                                      E::Blow_Off))),
        Own_Handler(Greyed(Enabled_By(Governed(Edit(CONTROL(EditFloat_CFG_GPG_BO_PressL), 4, FIELD(Blow_Off_Press_Low), 171,
                                                    10, 43, 1, 1, CAPTION(Label_CFG_GPG_BO_PressL), nullptr, true),
                                               &P::CheckBox_CFG_GPG_BO_On, D::Blow_Off_Press_Low),
                                      E::Blow_Off))),
        Own_Handler(Greyed(Enabled_By(Governed(Edit(CONTROL(EditFloat_CFG_GPG_BO_Pulse), 4, FIELD(Blow_Off_Gas_Pulse), 172,
                                                    10, 320, 2, 1, CAPTION(Label_CFG_GPG_BO_Pulse), nullptr, true),
                                               &P::CheckBox_CFG_GPG_BO_On, D::Blow_Off_Gas_Pulse),
                                      E::Blow_Off))),
        Own_Handler(Filled_By(Greyed(Enabled_By(Governed(Edit(CONTROL(EditFloat_CFG_GPG_BO_Period), 4,
                                                              FIELD(Blow_Off_Gas_Period), 172, 1, 255, 1, 0,
                                                              CAPTION(Label_CFG_GPG_BO_Period), nullptr, true),
                                                         &P::CheckBox_CFG_GPG_BO_On, D::Blow_Off_Gas_Period),
                                                E::Blow_Off)),
                              EditFloat_CFG_GPG_BO_PeriodFill)),
        // Page 5: gas injectors. The season correction first: its switch greys its temperature as it is
        // ticked and goes with 92 only while the temperature is usable (its handler); both share the
        // caption, which toggles the switch.
        Own_Handler(Enabled_By(Hinted(Highlighted(Box(CONTROL(CheckBox_CFG_GI_Season_On), 5, FIELD(Inject_Auto), 92, true,
                                                      CAPTION(Label_CFG_GI_Season), "Inject_Auto_Hint"),
                                                  H::While_Caption, D::Inject_Auto)),
                               E::Season)),
        Greyed(Enabled_By(Hinted(Highlighted(Edit(CONTROL(EditFloat_CFG_GI_Season), 5, FIELD(Inject_AutoTempGas), 158, 0, 40,
                                                  1, 0, CAPTION(Label_CFG_GI_Season), "Inject_Auto_Hint", true),
                                             H::While_Enabled, D::Inject_AutoTempGas)),
                          E::Season_Temperature)),
        // Page 5: the injector type, listed from the type names (its handler takes the type's timing
        // defaults), and the cylinder count (its handler skips 7 and keeps the count even with the
        // paired gas); greyed with their parameter.
        Own_Handler(Greyed(Start_Coloured(Hinted(Listed(List(CONTROL(ComboBox_CFG_GI_Type), 5, FIELD(Inject_Type), 70,
                                                             Injector_Type_Count, CAPTION(Label_CFG_GI_Type),
                                                             "Inject_Type_Hint"),
                                                        Injector_Type_List))))),
        Own_Handler(Greyed(Hinted(Edit(CONTROL(EditFloat_CFG_GI_Number), 5, FIELD(Inject_Num), 70, 4, 8, 1, 0,
                                       CAPTION(Label_CFG_GI_Number), "Inject_Num_Hint", false)))),
        Greyed(Hinted(Highlighted(Edit(CONTROL(EditFloat_CFG_GI_Range), 5, FIELD(Inject_Range), 71, 20, 32, 1, 0,
                                       CAPTION(Label_CFG_GI_Range), "Inject_Range_Hint", true),
                                  H::Always, D::Inject_Range))),
        Own_Handler(Hinted(Highlighted(Featured(Box(CONTROL(CheckBox_CFG_GI_PCM_On), 5, FIELD(Inject_PMC), 159, true,
                                                    CAPTION(Label_CFG_GI_PCM), "Inject_PMC_Hint"),
                                                F::Enable, Big_Family),
                                       H::While_Caption, D::Inject_PMC))),
        Enabled_By(Governed(Edit(CONTROL(EditFloat_CFG_GI_CorrFac), 5, FIELD(Inject_Corr_Count), 163, 100, 32000, 100, 0,
                                 CAPTION(Label_CFG_GI_CorrFac), nullptr, true),
                            &P::CheckBox_CFG_GI_Corr_On, CFG_Inject_Corr_Count_Highlight),
                   E::Rich_Count),
        Highlighted(Featured(Edit(CONTROL(EditFloat_CFG_GI_MinInj), 5, FIELD(Inject_Min), 177, 0, 5000, 100, 3, CAPTION(Label_CFG_GI_MinInj), "Inject_Min_Hint",
                                  true),
                             F::Enable, FW_Level_78),
                    H::While_Feature, D::Inject_Min),
        Hinted(Highlighted(Box(CONTROL(CheckBox_CFG_GI_SC_On), 5, FIELD(Inject_SC), 159,
                               true, CAPTION(Label_CFG_GI_SC), "Inject_SC_Hint"),
                           H::While_Caption, D::Inject_SC)),
        // Page 5: the injector timing, the technician's with the free type (greyed with their
        // parameters then alone). The start and the duty cycle store through handlers of their own
        // and are painted by them while the modulation's caption is enabled; the duty cycle shows a
        // percentage of the period and the pointer over it the modulation's hint. The accelerator
        // is stored only, the pointer over it showing its box's hint.
        Own_Handler(Greyed(Enabled_By(Painted_By(Featured(Hinted(Edit(CONTROL(EditFloat_CFG_GI_ImpStart), 5, FIELD(Inject_Start),
                                                                      72, 0, 32000, 100, 0, CAPTION(Label_CFG_GI_ImpStart),
                                                                      "Inject_Start_Hint", true)),
                                                          F::None, Injector_Type_Free),
                                                 EditFloat_CFG_GI_ImpStartPaint, D::Inject_Start),
                                      E::Injector_Timing))),
        Own_Handler(Greyed(Enabled_By(Pointed_To(Painted_By(Featured(Shown_As(Hinted(Edit(CONTROL(EditFloat_CFG_GI_ImpDC), 5,
                                                                                          FIELD(Inject_Duty), 73, 1, 100, 1, 0,
                                                                                          CAPTION(Label_CFG_GI_ImpDC),
                                                                                          "Inject_Duty_Hint", true)),
                                                                              Duty_Percent, Duty_Store),
                                                                     F::None, Injector_Type_Free),
                                                            EditFloat_CFG_GI_ImpDCPaint, 0),
                                                 &P::Label_CFG_GI_ImpPWM),
                                      E::Injector_Timing))),
        Pointed_To(Enabled_By(Hinted(Edit(CONTROL(EditFloat_CFG_GI_PCM_Fac), 5, FIELD(Inject_Accelerator), 0, 1, 100, 1, 0,
                                          CAPTION(Label_CFG_GI_PCM_Fac), "Inject_PMC_Accelerator_Hint", false)),
                              E::Injector_Accelerator),
                   &P::Label_CFG_GI_PCM),
        // Page 6: petrol injection; the paired gas (group injection only) fills itself, greying
        // itself by the injection kind.
        Own_Handler(Filled_By(Enabled_By(Hinted(Box(CONTROL(CheckBox_CFG_PI_PairGas_On), 6, FIELD(Petrol_Pass_ON), 92, false,
                                                    CAPTION(Label_CFG_PI_PairGas), "Petrol_Pass_Hint")),
                                         E::Pair_Gas),
                              CheckBox_CFG_PI_PairGas_OnFill)),
        Filled_By(Hinted(Edit(CONTROL(EditFloat_CFG_PI_Filter), 6, FIELD(Petrol_Filter), 89, 100, 2500, 100, 3,
                              CAPTION(Label_CFG_PI_Filter), "Petrol_Filter_Hint", false)),
                  EditFloat_CFG_PI_FilterFill),
        Own_Handler(Passive_Caption(Featured(Hinted(Radio(CONTROL(RadioButton_CFG_PI_Inj_Mono), 6, FIELD(MonoInject), 82, false,
                                                          CAPTION(Label_CFG_PI_Inj_Mono), "MonoInjection_Hint")),
                                             F::Enable, Big_Family))),
        Own_Handler(Greyed(Paired(Hinted(Box(CONTROL(CheckBox_CFG_PI_Polar_Pos), 6, FIELD(Polarity_Pulse), 82, false,
                                             CAPTION(Label_CFG_PI_Polarity), "Polarity_Pulse_Hint")),
                                  false))),
        Own_Handler(Greyed(Paired(Hinted(Box(CONTROL(CheckBox_CFG_PI_Polar_Neg), 6, FIELD(Polarity_Pulse), 82, false,
                                             CAPTION(Label_CFG_PI_Polarity), "Polarity_Pulse_Hint")),
                                  true))),
        Own_Handler(Enabled_By(Highlighted(Hinted(Box(CONTROL(CheckBox_CFG_PI_Filter_On), 6, FIELD(Petrol_Filter_ON), 92, false,
                                                      CAPTION(Label_CFG_PI_Filter), "Petrol_Filter_Hint")),
                                           H::While_Enabled, D::Petrol_Filter_ON),
                               E::Petrol_Filter)),
        Own_Handler(Enabled_By(Governed(Edit(CONTROL(EditFloat_CFG_PI_Filter_Fac), 6, FIELD(Petrol_Filter_Factor), 167, 0, 199,
                                             1, 2, CAPTION(Label_CFG_PI_Filter_Fac), nullptr, true),
                                        &P::CheckBox_CFG_PI_Filter_On, D::Petrol_Filter_Factor),
                               E::Petrol_Filter_Factor)),
        Enabled_By(Featured(Box(CONTROL(CheckBox_CFG_PI_RPM_GI_Close_ON), 6, FIELD(CFG_GI_Closed_ON), 86, false, CAPTION(Label_CFG_PI_RPM_GI_Close_ON),
                                "CFG_PI_RPM_GI_Close_ON_Hint"),
                            F::Pair, FW_Level_79),
                   E::Sequential_Only),
        Own_Handler(Enabled_By(Featured(Box(CONTROL(CheckBox_CFG_PI_Valvetronic_ON), 6, FIELD(CFG_PI_Valvetronic_ON), 86, false,
                                            CAPTION(Label_CFG_PI_Valvetronic_ON), "CFG_PI_Valvetronic_ON_Hint"),
                                        F::Pair, FW_Level_80),
                               E::Sequential_Only)),
        Enabled_By(Featured(Box(CONTROL(CheckBox_CFG_PI_Start_Stop_Engine_ON), 6, FIELD(CFG_PI_Start_Stop_ON), 86, false,
                                CAPTION(Label_CFG_PI_Start_Stop_Engine_ON), "CFG_PI_Start_Stop_ON_Hint"),
                            F::Pair, FW_Level_80),
                   E::Sequential_Only),
        Own_Handler(Enabled_By(Painted_By(Box(CONTROL(CheckBox_CFG_PI_Mazda_On), 6, FIELD(MAZDA_ON_Inject), 159, false,
                                              CAPTION(Label_CFG_PI_Mazda), nullptr),
                                          CheckBox_CFG_PI_Mazda_OnPaint, D::MAZDA_ON_Inject),
                               E::Sequential_Only)),
        Own_Handler(Enabled_By(Painted_By(Box(CONTROL(CheckBox_CFG_PI_Lanos_On), 6, FIELD(LANOS_ON_Inject), 84, false,
                                              CAPTION(Label_CFG_PI_Lanos), nullptr),
                                          CheckBox_CFG_PI_Lanos_OnPaint, D::LANOS_ON_Inject),
                               E::Sequential_Only)),
        Own_Handler(Painted_By(Edit(CONTROL(EditFloat_CFG_PI_ML_Fac), 6, FIELD(MAZDA_Factor_Inject), 164, 1, 199, 1, 2,
                                    CAPTION(Label_CFG_PI_ML_Fac), nullptr, true),
                               EditFloat_CFG_PI_ML_FacPaint, D::MAZDA_Factor_Inject)),
        Own_Handler(Filled_By(Enabled_By(Painted_By(Box(CONTROL(CheckBox_CFG_PI_Enrich_Press_On), 6, FIELD(CFG_PI_Extra_ON), 86,
                                                        false, CAPTION(Label_CFG_PI_Enrich_Press), nullptr),
                                                    CheckBox_CFG_PI_Enrich_Press_OnPaint, false),
                                         E::Enrich_Press_Flag),
                              CheckBox_CFG_PI_Enrich_Press_OnFill)),
        // Page 6: the enrichment by RPM (its field travels in 159, its change sends 169); its box
        // greys its settings, the RPM shows 1000 while it is off.
        Own_Handler(Filled_By(Featured(Highlighted(Box(CONTROL(CheckBox_CFG_PI_Enrich_Power_On), 6, FIELD(Enrichment_Petrol_ON), 159,
                                                       true, CAPTION(Label_CFG_PI_Enrich_Power), nullptr),
                                                   H::While_Enabled, D::Enrichment_Petrol_ON),
                                       F::Enable, Enrich_By_RPM),
                              CheckBox_CFG_PI_Enrich_Power_OnFill)),
        Own_Handler(Filled_By(Enabled_By(Governed(Edit(CONTROL(EditFloat_CFG_PI_Enrich_Power_RPM), 6, FIELD(Enrichment_Petrol_RPM),
                                                       168, 700, 8000, 100, 0, CAPTION(Label_CFG_PI_Enrich_Power_RPM), nullptr,
                                                       true),
                                                  &P::CheckBox_CFG_PI_Enrich_Power_On, D::Enrichment_Petrol_RPM),
                                         E::Enrich_Power),
                              EditFloat_CFG_PI_Enrich_Power_RPMFill)),
        Own_Handler(Enabled_By(Governed(Edit(CONTROL(EditFloat_CFG_PI_Enrich_Power_Time), 6, FIELD(Enrichment_Petrol_mls), 169, 50,
                                             240, 1, 1, CAPTION(Label_CFG_PI_Enrich_Power_Time), nullptr, true),
                                        &P::CheckBox_CFG_PI_Enrich_Power_On, D::Enrichment_Petrol_mls),
                               E::Enrich_Power)),
        // Page 7: map.
        Own_Handler(Not_On_Variant(Enabled_By(Highlighted(Hinted(Box(CONTROL(CheckBox_CFG_Map_Record_On), 7, FIELD(Save_Map), 82,
                                                                     false, CAPTION(Label_CFG_Map_Record), "Save_Map_Hint")),
                                                          H::While_Enabled, D::Save_Map),
                                              E::Not_Mono))),
        Featured(Box(CONTROL(CheckBox_CFG_Map_Fixed_Petrol_ON), 7, FIELD(CFG_Map_Fixed_Petrol_ON), 86, false,
                     CAPTION(Label_CFG_Map_Fixed_Petrol_ON), "CFG_Map_Fixed_Petrol_ON_Hint"),
                 F::Pair, Level_79_Not_Variant),
        // Page 7: the map recording's vaporiser temperature (greyed with the sensors and by the
        // vaporiser sensor's missing table) and its RPM range, whose handlers keep "from" and "to" apart
        // and send both with 132 (133 follows it); the range is painted while its captions are enabled.
        Greyed(Not_On_Variant(Enabled_By(Hinted(Highlighted(Edit(CONTROL(EditFloat_CFG_Map_TVapRec), 7, FIELD(SaveMap_TempVap), 91,
                                                                 20, 120, 1, 0, CAPTION(Label_CFG_Map_TVapRec),
                                                                 "SaveMap_TempVap_Hint", true),
                                                            H::Always, D::SaveMap_TempVap)),
                                         E::With_Sensors))),
        Own_Handler(Greyed(Not_On_Variant(Highlighted(Edit(CONTROL(EditFloat_CFG_Map_RPM_From), 7, FIELD(SaveMap_RPM_From), 132,
                                                           1100, 4000, 100, 0, CAPTION(Label_CFG_Map_RPM_From),
                                                           "SaveMap_RPM_From_Hint", true),
                                                      H::While_Caption, D::SaveMap_RPM_From)))),
        Own_Handler(Greyed(Not_On_Variant(Highlighted(Edit(CONTROL(EditFloat_CFG_Map_RPM_To), 7, FIELD(SaveMap_RPM_To), 132,
                                                           1100, 5000, 100, 0, CAPTION(Label_CFG_Map_RPM_To),
                                                           "SaveMap_RPM_To_Hint", true),
                                                      H::While_Caption, D::SaveMap_RPM_To)))),
        // Page 7: the map adaptation's settings (the switches and the range, sensitivity and vacuum
        // edits send through handlers of their own).
        Own_Handler(Enabled_By(Edit(CONTROL(EditFloat_DIC_Range), 7, FIELD(OBD_Range), 0, 1, 50, 1, 0,
                                    CAPTION(Label_DIC_Range), nullptr, false),
                               E::Map_Adaptation)),
        Own_Handler(Enabled_By(Edit(CONTROL(EditFloat_DIC_Sensitivity), 7, FIELD(OBD_Sensitiv), 0, 1, 50, 1, 1,
                                    CAPTION(Label_DIC_Sensitivity), nullptr, false),
                               E::Map_Adaptation)),
        Enabled_By(Edit(CONTROL(EditFloat_DIC_Idle_Run), 7, FIELD(OBD_Idle_Run), 176, 10, 70, 1, 1,
                        CAPTION(Label_DIC_Idle_Run), nullptr, false),
                   E::Map_Adaptation),
        Own_Handler(Enabled_By(Featured(Edit(CONTROL(EditFloat_DIC_Vacuum), 7, FIELD(OBD_Vacuum), 178, 10, 70, 1, 2,
                                             CAPTION(Label_DIC_Vacuum), nullptr, false),
                                        F::None, DIC_Vacuum),
                               E::Map_Adaptation)),
        // Page 7: the adaptation's switch (it sets the adaptation's boxes, the map recording and the
        // OBD correction; greyed with its caption by its firmware, the variant and mono injection).
        Own_Handler(Box(CONTROL(CheckBox_CFG_DIC_TurnOn), 7, FIELD(Auto_Corr_MAP), 92, false, CAPTION(Label_CFG_DIC_TurnOn),
                        nullptr)),
        Own_Handler(Enabled_By(Box(CONTROL(CheckBox_DIC_Adaptation_ON), 7, FIELD(DIC_Adaptation_ON), 0, false,
                                   CAPTION(Label_DIC_Adaptation_ON), nullptr),
                               E::Map_Adaptation)),
        Own_Handler(Enabled_By(Featured(Box(CONTROL(CheckBox_DIC_Power_ON), 7, FIELD(DIC_Power_ON), 0, false,
                                            CAPTION(Label_DIC_Power_ON), nullptr),
                                        F::Enable, DIC_Power),
                               E::Map_Adaptation)),
        Own_Handler(Enabled_By(Box(CONTROL(CheckBox_DIC_Idle_Run_ON), 7, FIELD(DIC_Idle_Run_ON), 0, false,
                                   CAPTION(Label_DIC_Idle_Run_ON), nullptr),
                               E::Map_Adaptation)),
        // Page 8: sensors.
        Own_Handler(Greyed(Hint_Composed(Hinted(Box(CONTROL(CheckBox_CFG_LS_On), 8, FIELD(Liambda_Sensor), 82, false,
                                                    CAPTION(Label_CFG_LS_Connect), "Liambda_Sensor_Hint")),
                                         CFG_LS_Connect_Hint))),
        Greyed(Hinted(Highlighted(Radio(CONTROL(RadioButton_CFG_CS_On), 8, FIELD(Check_Sensors), 82, true,
                                        CAPTION(Label_CFG_CS), "Check_Sensors1_Hint"),
                                  H::Always, D::Check_Sensors))),
        Own_Handler(Greyed(Hinted(Highlighted(Box(CONTROL(CheckBox_CFG_CS_TurnOff_On), 8, FIELD(Sensor_OFF), 82, true,
                                                  CAPTION(Label_CFG_CS_TurnOff), "Sensor_OFF_Hint"),
                                              H::Always, D::Sensor_OFF)))),
        // Page 5: the correction's box (its handler greys the acceleration cycles with it; so does its
        // fill).
        Own_Handler(Filled_By(Hinted(Highlighted(Box(CONTROL(CheckBox_CFG_GI_Corr_On), 5, FIELD(Inject_Corr), 159, false,
                                                     CAPTION(Label_CFG_GI_Corr), "Inject_Corr_Hint"),
                                                 H::While_Enabled, D::Inject_Corr)),
                              CheckBox_CFG_GI_Corr_OnFill)),
        // Page 5: the gas kind (its handler stores it, resets the gas-temperature influence and the
        // pressure alarms; the LPG button's fill takes LPG where natural gas is greyed).
        Own_Handler(Filled_By(Radio(CONTROL(RadioButton_CFG_GI_LPG), 5, FIELD(LPG_on), 92, false,
                                    CAPTION(Label_CFG_GI_LPG), "LPG_Hint"),
                              RadioButton_CFG_GI_LPGFill)),
        Own_Handler(Opposite(Radio(CONTROL(RadioButton_CFG_GI_CNG), 5, FIELD(LPG_on), 92, false,
                                   CAPTION(Label_CFG_GI_CNG), "CNG_Hint"))),
        // Page 6: the injection kind's sequential and group buttons (their handler reads the kind;
        // their captions give them the focus; each fills itself, unticked with mono injection).
        Own_Handler(Greyed(Passive_Caption(Filled_By(Hinted(Radio(CONTROL(RadioButton_CFG_PI_Inj_Group), 6,
                                                                  FIELD(NoSequentInject), 82, false,
                                                                  CAPTION(Label_CFG_PI_Inj_Group),
                                                                  "NoSequentInjection_Hint")),
                                                     RadioButton_CFG_PI_Inj_GroupFill)))),
        Own_Handler(Greyed(Passive_Caption(Filled_By(Opposite(Hinted(Radio(CONTROL(RadioButton_CFG_PI_Inj_Seq), 6,
                                                                           FIELD(NoSequentInject), 82, false,
                                                                           CAPTION(Label_CFG_PI_Inj_Seq),
                                                                           "SequentInjection_Hint"))),
                                                     RadioButton_CFG_PI_Inj_SeqFill)))),
        // Page 8: the lambda sensor's type, its name stored (the firmware's list may offer fewer; a
        // stored one it does not offer stays shown); the pointer shows the hint of the type shown.
        Own_Pointer(Greyed(Group_Sent(Start_Coloured(Hint_Composed(
            Hinted(Stored_By(Listed(List(CONTROL(ComboBox_CFG_LS_Type), 8, FIELD(Liambda_Type), 79, LS_Type_Count,
                                         CAPTION(Label_CFG_LS_Type), "Liambda_Type_Hint"),
                                    LS_Type_List),
                             LS_Type_Store)),
            CFG_Lambda_Type_Hint))))),
        // Page 8: the MAP sensor's type, listed from the model's types (the fill's sub-fills show it
        // by its own routine once more: a stored code outside them shows "ERROR"); its handler sets
        // the one-bar reading and sends.
        Own_Handler(Not_On_Variant(Start_Coloured(Hinted(
            Part_Of(Listed(List(CONTROL(ComboBox_CFG_Map_Type), 8, FIELD(PS_Press_Type), 179, 4, CAPTION(Label_CFG_Map_Type),
                                "Map_Type_Hint"),
                           MAP_Type_List_Names),
                    0, MAP_Item, MAP_Store))))),
        // Page 8: the MAP sensor's one-bar reading (its handler shows the type again and sends; a
        // chosen type puts its own reading here), painted against the stored type's reading.
        Own_Handler(Greyed(Not_On_Variant(Hinted(Painted_By(Edit(CONTROL(EditFloat_CFG_Map_PressAdj), 8, FIELD(Pressure_1_Bar), 90,
                                                                 500, 3000, 5, 3, CAPTION(Label_CFG_Map_PressAdj),
                                                                 "Pressure_1_Bar_Hint", true),
                                                            EditFloat_CFG_Map_PressAdjPaint, 0))))),
        // Page 8: the temperature sensors' types, two bits each of one field, sent with their tables
        // (request 32); painted by the type shown.
        TMP_Type_Row(List(CONTROL(ComboBox_CFG_TMP_Gas), 8, FIELD(TS_Type), 32, 3, CAPTION(Label_CFG_TMP_Gas)), 1),
        TMP_Type_Row(List(CONTROL(ComboBox_CFG_TMP_Vap), 8, FIELD(TS_Type), 32, 3, CAPTION(Label_CFG_TMP_Vap)), 2),
        TMP_Type_Row(List(CONTROL(ComboBox_CFG_TMP_In), 8, FIELD(TS_Type), 32, 3, CAPTION(Label_CFG_TMP_In)), 3),
    };
}

#undef CONTROL
#undef FIELD
#undef CAPTION

} // namespace

const std::vector<CFG_Control_Row> &CFG_Control_Table()
{
    static const std::vector<CFG_Control_Row> rows = Build_Rows();
    return rows;
}

const CFG_Control_Row *CFG_Control_Row_Find(const char *name)
{
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (name && std::strcmp(row.Name, name) == 0)
            return &row;
    return nullptr;
}

const char *CFG_Captioned_Control(const char *caption_name, bool box)
{
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (caption_name && std::strcmp(row.Caption_Name, caption_name) == 0
            && std::holds_alternative<QCheckBox *P::*>(row.Member) == box)
            return row.Name;
    return nullptr;
}

const CFG_Control_Row *CFG_Control_Row_Of(CFG_Control_Row::Field field, int tag)
{
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (row.Field_Member == field && row.Tag == tag)
            return &row;
    return nullptr;
}

QComboBox *CFG_Field_List(CFG_Control_Row::Field field, int tag)
{
    const CFG_Control_Row *row = CFG_Control_Row_Of(field, tag);
    return row ? qobject_cast<QComboBox *>(CFG_Row_Widget(*row)) : nullptr;
}

QWidget *CFG_Field_Control(CFG_Control_Row::Field field, int tag)
{
    const CFG_Control_Row *row = CFG_Control_Row_Of(field, tag);
    return row ? CFG_Row_Widget(*row) : nullptr;
}

QWidget *CFG_Row_Widget(const CFG_Control_Row &row)
{
    CFG_Page_Controls *pages = CFG_Pages();
    if (!pages)
        return nullptr;
    return std::visit([pages](auto member) -> QWidget * { return pages->*member; }, row.Member);
}

QLabel *CFG_Row_Caption(const CFG_Control_Row &row)
{
    CFG_Page_Controls *pages = CFG_Pages();
    return pages && row.Caption ? pages->*row.Caption : nullptr;
}

bool CFG_Row_Is_Text(const CFG_Control_Row &row)
{
    return std::holds_alternative<QString C::*>(row.Field_Member);
}

namespace {

// A text field's place among the row's items (-1: none of them).
qint32 Text_Item(const CFG_Control_Row &row, const QString &text)
{
    return row.Items ? static_cast<qint32>(row.Items().indexOf(text)) : -1;
}

} // namespace

qint32 CFG_Row_Value(const CFG_Control_Row &row)
{
    if (row.Index)
        return row.Index(row.Tag);
    if (CFG_Row_Is_Text(row))
        return Text_Item(row, Config_Object.*std::get<QString C::*>(row.Field_Member));
    const qint32 value = std::visit(
        [](auto field) -> qint32 {
            if constexpr (std::is_same_v<decltype(field), QString C::*>)
                return -1;
            else
                return static_cast<qint32>(Config_Object.*field);
        },
        row.Field_Member);
    return row.Inverted ? (value ? 0 : 1) : value;
}

void CFG_Row_Set_Value(const CFG_Control_Row &row, qint32 value)
{
    if (row.Store) {
        row.Store(row.Tag, value);
        return;
    }
    if (row.Inverted)
        value = value ? 0 : 1;
    std::visit(
        [&row, value](auto field) {
            using T = std::remove_reference_t<decltype(Config_Object.*field)>;
            if constexpr (std::is_same_v<T, bool>)
                Config_Object.*field = value != 0;
            else if constexpr (std::is_same_v<T, QString>)
                Config_Object.*field = row.Items ? row.Items().value(value) : QString();
            else
                Config_Object.*field = value;
        },
        row.Field_Member);
}

qint32 CFG_Row_Control_Value(const CFG_Control_Row &row)
{
    QWidget *w = CFG_Row_Widget(row);
    if (auto *edit = qobject_cast<TSpinEditFloat *>(w))
        return edit->SPF_Clamp(edit->Position());
    if (auto *box = qobject_cast<QAbstractButton *>(w))
        return box->isChecked() ? 1 : 0;
    if (auto *list = qobject_cast<QComboBox *>(w))
        return CFG_Row_Is_Text(row) ? (list->currentIndex() < 0 ? -1 : Text_Item(row, list->currentText()))
                                    : list->currentIndex();
    return 0;
}

void CFG_Box_Background_Set(QWidget *control, TColor colour, bool window)
{
    if (!control)
        return;
    if (window)
        Color_Back_Set(control, colour);
    QPalette palette = control->palette();
    const QColor c = Color_To_QColor(colour);
    palette.setColor(QPalette::Base, c);
    palette.setColor(QPalette::Button, c);
    control->setPalette(palette);
}

namespace {

void List_Colour(const CFG_Control_Row &row, QComboBox *list)
{
    if (row.Colour)
        CFG_Box_Background_Set(list, Color_Get(row.Colour(CFG_Row_Value(row))), false);
}

} // namespace

void CFG_Rows_Lists_Build()
{
    const TColor without_default = Color_Get(Color_MSG_WithoutDef_CFG);
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        auto *list = qobject_cast<QComboBox *>(CFG_Row_Widget(row));
        if (!list)
            continue;
        if (row.Items) {
            const QStringList items = row.Items();
            list->clear();
            list->addItems(items);
            list->setCurrentIndex(items.isEmpty() ? -1 : 0);
        }
        if (row.Tag)
            list->setProperty("Tag", row.Tag);
        if (row.Start_Colour)
            CFG_Box_Background_Set(list, without_default);
    }
}

void CFG_Row_List_Show(const CFG_Control_Row &row)
{
    auto *list = qobject_cast<QComboBox *>(CFG_Row_Widget(row));
    if (!list)
        return;
    if (CFG_Row_Is_Text(row)) {
        // The item of the stored text (the list may offer fewer than the row's items); a text it
        // does not offer stays shown, greyed, in its place.
        const QString text = Config_Object.*std::get<QString C::*>(row.Field_Member);
        const QSignalBlocker quiet(list);
        const int index = text.isEmpty() ? -1 : list->findText(text, Qt::MatchExactly);
        list->setCurrentIndex(index);
        if (index < 0)
            list->setPlaceholderText(text);
        List_Colour(row, list);
        return;
    }
    {
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(-1);
        const qint32 item = CFG_Row_Value(row);
        if (item >= row.Min && item <= row.Max && item < list->count())
            list->setCurrentIndex(item);
    }
    List_Colour(row, list);
}

bool CFG_Row_List_Store(const CFG_Control_Row &row)
{
    auto *list = qobject_cast<QComboBox *>(CFG_Row_Widget(row));
    if (!list)
        return false;
    // A text field takes an item the list offers, by its place among the row's items.
    const bool offered = list->findText(list->currentText(), Qt::MatchExactly) >= 0;
    const int item = CFG_Row_Is_Text(row) ? (offered ? Text_Item(row, list->currentText()) : -1)
                                          : list->findText(list->currentText(), Qt::MatchExactly);
    bool stored = item >= row.Min && item <= row.Max;
    if (stored && row.Store)
        stored = row.Store(row.Tag, item);
    else if (stored)
        CFG_Row_Set_Value(row, item);
    if (!stored) {
        CFG_Row_List_Show(row);
        return false;
    }
    List_Colour(row, list);
    return true;
}

void CFG_Row_Changed(const CFG_Control_Row &row)
{
    if (std::holds_alternative<QComboBox *P::*>(row.Member)) {
        // A list is left alone until the pages are filled; a refused item sends nothing.
        if (!CFG_Transfer.CFG_Controls_Ready || !CFG_Row_List_Store(row))
            return;
    } else {
        CFG_Row_Set_Value(row, CFG_Row_Control_Value(row));
    }
    // A button reports nothing while the pages are being filled; an edit's report waits in the link.
    const bool button = !std::holds_alternative<TSpinEditFloat *P::*>(row.Member);
    if (button && !CFG_Transfer.CFG_Controls_Ready)
        return;
    if (row.Param_ID) {
        switch (row.Send) {
        case CFG_Send::None: break;
        case CFG_Send::Plain: CFG_Param_Changed(row.Param_ID); break;
        case CFG_Send::Group: CFG_Param_Changed_Group(row.Param_ID); break;
        case CFG_Send::Request: Action_Queue_Add(row.Param_ID); break;
        }
    }
    if (row.Highlight_After_Change)
        CFG_Defaults_Highlight();
    if (row.Hint_After_Change)
        Hint_Show_Label(CFG_Row_Caption(row));
}

void CFG_Rows_Connect_Table()
{
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        if (row.Special_Handler)
            continue;
        QWidget *w = CFG_Row_Widget(row);
        if (auto *edit = qobject_cast<TSpinEditFloat *>(w))
            QObject::connect(edit, &TSpinEditFloat::OnChange, edit, [&row] { CFG_Row_Changed(row); });
        else if (auto *box = qobject_cast<QCheckBox *>(w))
            QObject::connect(box, &QCheckBox::toggled, box, [&row] { CFG_Row_Changed(row); });
        else if (auto *radio = qobject_cast<QRadioButton *>(w))
            QObject::connect(radio, &QRadioButton::clicked, radio, [&row] { CFG_Row_Changed(row); });
        else if (auto *list = qobject_cast<QComboBox *>(w))
            QObject::connect(list, &QComboBox::textActivated, list, [&row] { CFG_Row_Changed(row); });
    }
}

void CFG_Field_Show(CFG_Control_Row::Field field, int tag)
{
    const CFG_Control_Row *row = CFG_Control_Row_Of(field, tag);
    auto *edit = row ? qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(*row)) : nullptr;
    if (!edit)
        return;
    const QSignalBlocker quiet(edit);
    edit->Set_Position(CFG_Row_Value(*row));
}

void CFG_Rows_Enable_With_Parameter(int id, bool on)
{
    CFG_Page_Controls *pages = CFG_Pages();
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        if (!row.Greyed_While_Sending || row.Param_ID != id)
            continue;
        // A row that follows a box is left alone while that box is not ticked, one with a feature
        // on a firmware without it.
        if (row.Feature && !row.Feature())
            continue;
        if (row.Governor && !(pages && pages->*row.Governor && (pages->*row.Governor)->isChecked()))
            continue;
        if (QWidget *w = CFG_Row_Widget(row))
            w->setEnabled(on);
    }
}

void CFG_Rows_Enable(CFG_Enabling enabling, bool on, bool captions)
{
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (row.Enabled_By == enabling)
            for (QWidget *w : {CFG_Row_Widget(row), captions ? static_cast<QWidget *>(CFG_Row_Caption(row)) : nullptr})
                if (w)
                    w->setEnabled(on);
}

void CFG_Rows_Untick(CFG_Enabling enabling)
{
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (row.Enabled_By == enabling)
            if (auto *box = qobject_cast<QCheckBox *>(CFG_Row_Widget(row)))
                box->setChecked(false);
}

bool CFG_Rows_Ticked(CFG_Enabling enabling)
{
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (row.Enabled_By == enabling)
            if (auto *box = qobject_cast<QCheckBox *>(CFG_Row_Widget(row)); box && box->isChecked())
                return true;
    return false;
}

void CFG_Rows_Enable_Variant(bool on)
{
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (row.Variant_Greys)
            for (QWidget *w : {CFG_Row_Widget(row), static_cast<QWidget *>(CFG_Row_Caption(row))})
                if (w)
                    w->setEnabled(on);
}

void CFG_Rows_Untick_Variant()
{
    for (const CFG_Control_Row &row : CFG_Control_Table())
        if (row.Variant_Greys)
            if (auto *box = qobject_cast<QCheckBox *>(CFG_Row_Widget(row)))
                box->setChecked(false);
}

void CFG_Rows_Clear_Greyed(CFG_Enabling enabling)
{
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        QLabel *caption = CFG_Row_Caption(row);
        if (row.Enabled_By != enabling || !caption || caption->isEnabled())
            continue;
        if (auto *box = qobject_cast<QCheckBox *>(CFG_Row_Widget(row)))
            box->setChecked(false);
        CFG_Row_Set_Value(row, 0);
    }
}

void CFG_Control_Table_Register()
{
    QList<LNG_Text_Pair> hints;
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        if (!row.Hint_Key)
            continue;
        const QString key = QLatin1String(row.Hint_Key);
        if (row.Hint_On_Control)
            hints.append({QLatin1String(row.Name), key});
        if (row.Caption && !row.Hint_Control_Only)
            hints.append({QLatin1String(row.Caption_Name), key});
    }
    // The holding modulation's frequency, a text and a scroll bar beside the rows.
    hints += UpDown_CFG_GI_ImpFreqHints();
    LNG_CFG_Hints_Add(hints);
    // The RPM signal group's divider and tools button, which are no rows.
    RPM_Source_Hints_Register();
}
