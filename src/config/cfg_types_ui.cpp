#include "config/cfg_types_ui.h"
#include "config/calibration_car_file_interface.h"
#include "config/cfg_control_ops.h"
#include "config/config_implementation_class.h"

#include "config/cfg_control_table.h"
#include "config/cfg_hints.h"
#include "config/cfg_page_controls.h"
#include "config/config_types.h"

#include "core/globals.h"
#include "core/lng.h"
#include "mainwindow/color_scheme.h"
#include "core/msg.h"
#include "core_ui/spin_edit_float.h"
#include "core_ui/user_font.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/diagnostics_link_interface.h"
#include "link/ident.h"
#include "link/param_lists.h"
#include "link/wire_format.h"
#include "link/link_window_interface.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/modal_box.h"
#include "link/config_editor_data.h"
#include "config/cfg_highlight.h"
#include "config/lambda_trace_ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QFileInfo>
#include <QMessageBox>
#include <QSignalBlocker>

#include <algorithm>
#include <vector>

#include <array>

namespace {

void Combo_Show_Text(QComboBox *box, const QString &text)
{
    if (!box)
        return;
    const QSignalBlocker quiet(box);
    const int index = box->findText(text, Qt::MatchExactly);
    box->setCurrentIndex(index);
    if (index < 0)
        box->setPlaceholderText(text);
}

// Sensors 1..3: whether the table was present when last looked for; all present at start.
std::array<bool, 4> Table_Present = {true, true, true, true};
// Sensors 1..3 whose table has been looked for.
std::array<bool, 4> Table_Checked = {};

// The type list of sensor 1..3: the row showing its bits of the sensor types.
const CFG_Control_Row *TMP_Row(int sensor)
{
    return Form_Orvix ? CFG_Control_Row_Of(&Config_Class::TS_Type, sensor) : nullptr;
}

void TMP_Sensor_Controls_Enable(int sensor, bool on)
{
    if (!Form_Orvix || !Form_Orvix->Panel_CFG)
        return;
    TForm_Orvix &f = *Form_Orvix;
    // Configuration pages that wait are not built for this: they take the tables' state when built.
    CFG_Page_Controls *pg = CFG_Pages_Built();
    switch (sensor) {
    case 1:
        CFG_Enable_List({f.Label_GEN_TGas, f.Data_GEN_TGas}, on);
        if (!pg)
            break;
        CFG_Rows_Enable(CFG_Enabling::Season_Temperature, on);
        for (QWidget *w : pg->Preheating_Temperature_Controls())
            if (w)
                w->setEnabled(on);
        break;
    case 2:
        CFG_Enable_List({f.Label_GEN_TVap, f.Data_GEN_TVap}, on);
        if (!pg)
            break;
        for (QWidget *w : pg->Map_Record_Temperature_Controls())
            if (w)
                w->setEnabled(on);
        for (QWidget *w : pg->Vaporiser_Switch_Controls())
            if (w)
                w->setEnabled(on);
        break;
    case 3: CFG_Enable_List({f.Label_GEN_TIn, f.Data_GEN_TIn}, on); break;
    default: break;
    }
}

QString File_Name_Of(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

// ---- MAP sensor -----------------------------------------------------------------------------------

void CFG_MAP_Type_Show()
{
    if (!Form_Orvix)
        return;
    const MAP_Type_View view = MAP_Type_Show();
    // Controls that wait while the start runs show the type when they are built.
    if (CFG_Page_Controls *pages = CFG_Pages()) {
        CFG_Page_Controls &f = *pages;
        Combo_Show_Text(CFG_Field_List(&Config_Class::PS_Press_Type), view.Name);
        const bool ten_bar = view.Picture_Key == QLatin1String("Map10");
        if (f.Image_CFG_Map10)
            f.Image_CFG_Map10->setVisible(ten_bar);
        if (f.Image_CFG_Map4Bar)
            f.Image_CFG_Map4Bar->setVisible(!ten_bar);
    }
    QString &suffix = Config_Editor_Data.F1_Map_Suffix;
    if (suffix != view.Picture_Key) {
        suffix = view.Picture_Key;
        Firmware_Switch_Window().Design_Reload();
    }
}

int Config_Editor_Implementation::MAP_Type_Select(const QString &name)
{
    // The type's one-bar reading scales the pressures the controller holds as sensor readings: they
    // keep their bytes, and the pages show what those read as under the type picked.
    const CFG_Moved_Params_Keep kept({90, 179}, CFG_Edits_Show_Held);
    const int number = ::MAP_Type_Select(name);
    if (number == 0) {
        CFG_MAP_Type_Show();
        return 0;
    }
    // The type the controller held picked again: its offset and one-bar reading as read (the
    // type's own are for another sensor).
    // (A controller without the type codes shows the type its one-bar reading falls on.)
    const Config_Class read = Param_Values_As_Read({90, 179});
    Config_Class &c = Config_Object;
    bool type_read = read.PS_Press_Type == c.PS_Press_Type;
    if (c.Wire_Read.Param[179] == CFG_Wire_Bytes::None) {
        const qint32 held = c.Pressure_1_Bar;
        c.Pressure_1_Bar = read.Pressure_1_Bar;
        type_read = MAP_Type_View_Of(Link_Connected && !FW_Level(84)).Name == name;
        c.Pressure_1_Bar = held;
    }
    if (Params_Read({90}) && type_read) {
        c.PS_PressOffset = read.PS_PressOffset;
        c.Pressure_1_Bar = read.Pressure_1_Bar;
    }
    // The type's own one-bar reading into its edit.
    if (Form_Orvix)
        CFG_Field_Show(&Config_Class::Pressure_1_Bar);
    CFG_MAP_Type_Show();
    CFG_Param_Changed(90);
    ::CFG_Defaults_Highlight();
    return number;
}

int CFG_MAP_Type_Choose(const QString &name) { return Config_Editor_Implementation::Instance().MAP_Type_Select(name); }

// ---- Yellow wire ----------------------------------------------------------------------------------

void YW_Functions_Build()
{
    QComboBox *box = Form_Orvix ? CFG_Field_List(&Config_Class::PG_Yellow_Wire) : nullptr;
    if (!box)
        return;
    {
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItems(YW_Function_Texts(FW_Ident.YW_Codes));
    }
    CFG_YW_Function_Show();
}

void CFG_YW_Function_Show()
{
    if (!Form_Orvix)
        return;
    CFG_Page_Controls &f = *CFG_Pages();
    const qint32 code = Config_Object.PG_Yellow_Wire;
    const YW_Function_Record *record = YW_Function_Of(code);
    if (record && record->Timing) {
        const QSignalBlocker quiet_delay(f.EditFloat_CFG_YWfuncDelPG);
        const QSignalBlocker quiet_impulse(f.EditFloat_CFG_YWfuncImpPG);
        if (f.EditFloat_CFG_YWfuncDelPG)
            f.EditFloat_CFG_YWfuncDelPG->Set_Position(Config_Object.PG_YW_Delay);
        if (f.EditFloat_CFG_YWfuncImpPG)
            f.EditFloat_CFG_YWfuncImpPG->Set_Position(Config_Object.PG_YW_Impulse);
    }
    Combo_Show_Text(CFG_Field_List(&Config_Class::PG_Yellow_Wire), YW_Function_Text(code));
    const bool timing = code == 4;
    for (QWidget *w : std::initializer_list<QWidget *>{f.Label_CFG_YWfuncDelPG, f.EditFloat_CFG_YWfuncDelPG,
                                                       f.Label_CFG_YWfuncImpPG, f.EditFloat_CFG_YWfuncImpPG})
        if (w)
            w->setVisible(timing);
}

void YW_Function_Changed()
{
    QComboBox *box = Form_Orvix ? CFG_Field_List(&Config_Class::PG_Yellow_Wire) : nullptr;
    if (!box)
        return;
    const int item = box->currentIndex();
    if (item >= 0 && YW_Function_Choose(FW_Ident.YW_Codes, item)) {
        CFG_Param_Changed(159);
        if (CFG_Pages()->Label_CFG_Hint)
            CFG_Pages()->Label_CFG_Hint->setText(YW_Function_Hint(Config_Object.PG_Yellow_Wire));
    }
    CFG_YW_Function_Show();
}

// ---- Temperature sensors --------------------------------------------------------------------------

void TMP_Types_Show()
{
    for (int sensor = 1; sensor <= 3; ++sensor)
        if (const CFG_Control_Row *row = TMP_Row(sensor))
            CFG_Row_List_Show(*row);
}

void TMP_Type_Changed(int sensor)
{
    // The type moves the bytes of the temperatures it reads beyond those sent with it (the gas
    // temperature factor's support, 149): they go out with it.
    const CFG_Moved_Params_Send moved(CFG_Edits_Show_Carried);
    const CFG_Control_Row *row = TMP_Row(sensor);
    if (row && CFG_Row_List_Store(*row))
        TMP_Types_Send();
}

void CFG_Edits_Show_Carried(const std::vector<quint8> &ids)
{
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        const auto *field = std::get_if<qint32 Config_Class::*>(&row.Field_Member);
        auto *edit = qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(row));
        if (!field || !edit || row.Store || row.Inverted || std::find(ids.begin(), ids.end(), row.Param_ID) == ids.end())
            continue;
        // Shown as the controller reads it, also where that lies beyond the range the user may set
        // (a temperature held beyond it that the type picked reads a degree further out): the range
        // reaches it.
        const QSignalBlocker quiet(edit);
        edit->SPF_Show_Held_Value(CFG_Control_Values::V_Carried(edit, Config_Object.**field, row.Param_ID, *field));
    }
}

void CFG_Edits_Show_Held(const std::vector<quint8> &ids)
{
    const auto named = [&ids](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        auto *edit = qobject_cast<TSpinEditFloat *>(CFG_Row_Widget(row));
        if (!edit || !row.Param_ID || !(named(row.Param_ID) || named(CFG_Row_Field_Param(row))))
            continue;
        // (An edit that fills itself also takes the range its value allows.)
        if (row.Fill) {
            row.Fill();
            continue;
        }
        const QSignalBlocker quiet(edit);
        edit->SPF_Show_Held_Value(CFG_Row_Value(row));
    }
    // The differential pressure's support stands with the factors.
    if (named(146))
        Calibration_Config_Fill().FAC_Supports_To_Controls();
}

void TMP_Types_Send()
{
    // The temperatures go out (request 32) as the types chosen read them, and the types with them:
    // a controller that holds the types (parameter 180) reads its temperatures by its own. Their
    // edits show them so: the nearest degree a type reads where it does not read the one held
    // (which the configuration keeps: the type set back sends it as read).
    CFG_Edits_Show_Carried(Param_Followup_Ids(85));
    CFG_Param_Changed(32);
    if (FW_Level_85())
        CFG_Param_Changed(180);
}

bool CFG_TMP_Table_File_Check(bool warn, int sensor, QString &path)
{
    if (sensor < 1 || sensor > 3) {
        path.clear();
        return true;
    }
    path = DATA_Temp_Table_Path(TMP_Sensor_Type_Get(sensor));
    const bool found = QFileInfo(path).isFile();
    if (!found) {
        const QString name = File_Name_Of(path);
        if (!warn)
            path = QLatin1Char('"') + name + QLatin1Char('"');
        // The warning stands over the main window; without one (a program without widgets) there
        // is nothing to show it on.
        if (Table_Present[sensor] && warn && Form_Orvix) {
            QMessageBox *box = Modal_Box_Make(
                QMessageBox::Warning, QString(),
                name + QLatin1Char(' ') + LNG_Text_English_Menu(QStringLiteral("Error_File_not_found")) + QLatin1Char(' ')
                    + LNG_Text_English_Menu(QStringLiteral("Error_Temperature")),
                QMessageBox::Ok, QStringLiteral("TMP_Table_Warning"), QMessageBox::NoButton, Form_Orvix);
            box->setAttribute(Qt::WA_DeleteOnClose);
            // Not modal: the live readings that ask for the table keep running behind it.
            box->setModal(false);
            box->show();
        }
    }
    Table_Present[sensor] = found;
    Table_Checked[sensor] = true;
    TMP_Controls_Enabler().TMP_Table_Checked(sensor, found);
    return found;
}

void TMP_Table_Controls_Follow()
{
    for (int sensor = 1; sensor <= 3; ++sensor)
        if (Table_Checked[size_t(sensor)])
            TMP_Controls_Enabler().TMP_Table_Checked(sensor, Table_Present[size_t(sensor)]);
}

namespace {

class TMP_Controls_By_Sensor final : public TMP_Controls_Enabling
{
public:
    void TMP_Table_Checked(int sensor, bool found) override { TMP_Sensor_Controls_Enable(sensor, found); }
};
TMP_Controls_By_Sensor TMP_Controls_By_Sensor_Form;

} // namespace

Variant_Slot<TMP_Controls_Enabling> TMP_Controls_Enabler(&TMP_Controls_By_Sensor_Form);

QString TMP_Missing_Tables_Message()
{
    // One quoted name per sensor whose table is missing, also when two sensors miss the same file.
    QStringList names;
    for (int sensor = 1; sensor <= 3; ++sensor) {
        QString name;
        if (!CFG_TMP_Table_File_Check(false, sensor, name))
            names << name;
    }
    if (names.isEmpty())
        return {};
    return names.join(QStringLiteral(", ")) + QLatin1Char(' ') + LNG_Text(QStringLiteral("Error_File_not_found"))
        + QLatin1Char(' ') + LNG_Text(QStringLiteral("Error_Temperature")) + QStringLiteral(". ")
        + LNG_Text(QStringLiteral("Error_Data_Transmitt"));
}

bool Config_Editor_Implementation::TMP_Table_Files_Check_All()
{
    const QString message = TMP_Missing_Tables_Message();
    if (message.isEmpty())
        return true;
    MSG_Show(MSG_Kinds::Text, message, clRed);
    return false;
}

// One sensor's table, with the warning when it is missing.
bool Config_Editor_Implementation::TMP_Table_File_Check(int sensor)
{
    QString path;
    return CFG_TMP_Table_File_Check(true, sensor, path);
}

bool CFG_TMP_Table_Files_Check_All() { return Config_Editor_Implementation::Instance().TMP_Table_Files_Check_All(); }

bool TMP_Table_Present(int sensor)
{
    return sensor < 1 || sensor > 3 || Table_Present[sensor];
}

// ---- Lambda sensor --------------------------------------------------------------------------------

int CFG_LS_Type_Number()
{
    return LS_Type_Number(Config_Object.Liambda_Type);
}

void Config_Editor_Implementation::CFG_LS_Type_Apply()
{
    const qint32 code = LS_Type_Scale_Code(Config_Object.Liambda_Type);
    if (code != Config_Object.Liambda_Scale) {
        Config_Object.Liambda_Scale = code;
        if (code != 0) {
            LS_Trace_Reset();
            LS_F1_Trace_Reset();
        }
    }
    // On firmware that reaches OBD through the lambda module, the "QV-R7" type makes the module the
    // trim source: OBD row 1 and the indicator column's lambda caption follow the type.
    if (FW_Ident.FW_OBD_Module_Flag) {
        Diagnostics_Reply_Views().OBD_Trim_Row_Setup(Config_Object.Liambda_Type == QLatin1String("QV-R7"));
        Diagnostics_Reply_Views().OBD_Link_State_Show(Config_Object.OBD_ON);
    }
    Hint_Show_Text(LNG_Text_Or_Key(LS_Type_Hint_Key(Config_Object.Liambda_Type)));
}

void CFG_LS_Type_Apply() { Config_Editor_Implementation::Instance().CFG_LS_Type_Apply(); }

// The combo's handler: a name not in the list is refused and the stored one shown again.
void Config_Editor_Implementation::ComboBox_CFG_LS_TypeChange()
{
    // The list's row stores the type shown with its scale (a refused text shows the stored type).
    const CFG_Control_Row *row = Form_Orvix ? CFG_Control_Row_Of(&Config_Class::Liambda_Type) : nullptr;
    if (!row || !CFG_Row_List_Store(*row))
        return;
    CFG_Param_Changed(79);
    ::CFG_Defaults_Highlight();
}

void Config_Editor_Implementation::MAP_Types_Build_For_Model()
{
    ::MAP_Types_Build_For_Model(FW_Level(84));
    // Controls that wait while the start runs are given the list when they are built.
    if (QComboBox *box = Form_Orvix && CFG_Pages() ? CFG_Field_List(&Config_Class::PS_Press_Type) : nullptr) {
        const QSignalBlocker quiet(box);
        box->clear();
        for (const MAP_Type_Record &record : MAP_Types)
            box->addItem(record.Name);
    }
    CFG_MAP_Type_Show();
}

void CFG_MAP_Types_Build_For_Model() { Config_Editor_Implementation::Instance().MAP_Types_Build_For_Model(); }
