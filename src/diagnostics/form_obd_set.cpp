/*
 * Builds the OBD settings window, which edits two stores: the controller settings in
 * Config_Object, announced through CFG_Param_Changed_Group, and the OBD page's own options in
 * Settings. Form_Fill loads both and enables controls by the firmware's level and flags. The
 * controller handlers store and send only while Set_Shown is true and Filling is false, so
 * showEvent fills first and raises Set_Shown afterwards. The composite choice also acts on the
 * page's combo box and queues a command; index i must mean the same entry in both boxes and in
 * OBD_Exchange.Composite_List.
 */
#include "diagnostics/form_obd_set.h"
#include "diagnostics/obd_windows.h"
#include "diagnostics/diagnostics_implementation_class.h"

#include "core/lng.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "core_ui/spin_edit_float.h"
#include "core_ui/user_font.h"
#include "config/cfg_page_controls.h"
#include "diagnostics/form_obd_details.h"
#include "diagnostics/obd_exchange.h"
#include "diagnostics/obd_window_controls.h"
#include "diagnostics/obd_page.h"
#include "diagnostics/obd_page_controls.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/diagnostics_data.h"
#include "link/ident.h"
#include "mainwindow/control_make.h"
#include "mainwindow/small_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>

TForm_OBD_SET *Form_OBD_SET = nullptr;

QWidget *OBD_Set_Window() { return Form_OBD_SET; }

namespace {

// The OBD page's composite list (nullptr without a page).
QComboBox *Page_Composite()
{
    OBD_Page_Controls *page = OBD_Page_Controls_Get();
    return page ? page->ComboBox_OBD_Composite : nullptr;
}

using Fixed_Controls::Label;
using Fixed_Controls::Make;

TSpinEditFloat *Spin(QWidget *parent, const char *name, int left, int top, int min, int max, int precision)
{
    return OBD_Spin(parent, name, left, top, 72, min, max, precision);
}

void Set_Checked(QAbstractButton *button, bool on)
{
    // setChecked emits toggled but not clicked, and the handlers of this window listen for
    // clicked; the blocker keeps the button's other signals quiet as well. A radio button set this
    // way still unchecks its siblings, as Qt does that directly and not through a signal.
    const QSignalBlocker block(button);
    button->setChecked(on);
}

// The gates of the firmware connected (or last connected).
bool Vacuum_Available() { return FW_Level_80_Date(QStringLiteral("2016.11.16")); }

} // namespace

TForm_OBD_SET::TForm_OBD_SET(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_OBD_SET"), QString(), QString(), parent)
{
    setWindowFlag(Qt::Window);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(580, 372);

    // ---- Controller settings ----
    QGroupBox *g = GroupBox_OBD_SET_Factors = Make<QGroupBox>(this, "GroupBox_OBD_SET_Factors", 8, 6, 314, 358);
    RadioButton_OBD_Short_ON = Make<QRadioButton>(g, "RadioButton_OBD_Short_ON", 10, 40, 16, 18);
    Label_OBD_Short_ON = Label(g, "Label_OBD_Short_ON", 30, 40, 180, 18);
    RadioButton_OBD_Long_ON = Make<QRadioButton>(g, "RadioButton_OBD_Long_ON", 10, 62, 16, 18);
    Label_OBD_Long_ON = Label(g, "Label_OBD_Long_ON", 30, 62, 180, 18);
    RadioButton_OBD_Short_Long_ON = Make<QRadioButton>(g, "RadioButton_OBD_Short_Long_ON", 10, 84, 16, 18);
    Label_OBD_Short_Long_ON = Label(g, "Label_OBD_Short_Long_ON", 30, 84, 270, 18);
    Label_OBD_Invert = Label(g, "Label_OBD_Invert", 214, 18, 92, 18, Qt::AlignCenter);
    CheckBox_OBD_Invert_Short_ON = Make<QCheckBox>(g, "CheckBox_OBD_Invert_Short_ON", 222, 40, 16, 18);
    Label_OBD_Invert_Short_ON = Label(g, "Label_OBD_Invert_Short_ON", 240, 40, 68, 18);
    CheckBox_OBD_Invert_Long_ON = Make<QCheckBox>(g, "CheckBox_OBD_Invert_Long_ON", 222, 62, 16, 18);
    Label_OBD_Invert_Long_ON = Label(g, "Label_OBD_Invert_Long_ON", 240, 62, 68, 18);
    Label_OBD_Range = Label(g, "Label_OBD_Range", 10, 114, 210, 22);
    UpDown_OBD_Range = Spin(g, "UpDown_OBD_Range", 230, 114, 1, 50, 0);
    Label_OBD_Sensitivity = Label(g, "Label_OBD_Sensitivity", 10, 140, 210, 22);
    UpDown_OBD_Sensitivity = Spin(g, "UpDown_OBD_Sensitivity", 230, 140, 1, 50, 1);
    Label_OBD_Idle_Run = Label(g, "Label_OBD_Idle_Run", 10, 166, 210, 22);
    UpDown_OBD_Idle_Run = Spin(g, "UpDown_OBD_Idle_Run", 230, 166, 10, 70, 1);
    Label_OBD_Vacuum = Label(g, "Label_OBD_Vacuum", 10, 192, 210, 22);
    UpDown_OBD_Vacuum = Spin(g, "UpDown_OBD_Vacuum", 230, 192, 10, 70, 2);
    // The two mode buttons have this inner box as their parent, the three trim sources the outer
    // one. Qt makes radio buttons exclude each other per parent, so with one shared parent a click
    // on a mode would clear the trim source.
    QGroupBox *m = GroupBox_OBD_SET_Mode = Make<QGroupBox>(g, "GroupBox_OBD_SET_Mode", 8, 222, 298, 128);
    RadioButton_OBD_Mode_Adaptive = Make<QRadioButton>(m, "RadioButton_OBD_Mode_Adaptive", 10, 24, 16, 18);
    Label_OBD_Mode_Adaptive = Label(m, "Label_OBD_Mode_Adaptive", 30, 24, 260, 18);
    RadioButton_OBD_Mode_Separated = Make<QRadioButton>(m, "RadioButton_OBD_Mode_Separated", 10, 46, 16, 18);
    Label_OBD_Mode_Separated = Label(m, "Label_OBD_Mode_Separated", 30, 46, 260, 18);
    CheckBox_OBD_Mode_Factor_IR = Make<QCheckBox>(m, "CheckBox_OBD_Mode_Factor_IR", 10, 76, 16, 18);
    Label_OBD_Mode_Factor_IR = Label(m, "Label_OBD_Mode_Factor_IR", 30, 76, 260, 18);
    CheckBox_OBD_Mode_Factor_PW = Make<QCheckBox>(m, "CheckBox_OBD_Mode_Factor_PW", 10, 98, 16, 18);
    Label_OBD_Mode_Factor_PW = Label(m, "Label_OBD_Mode_Factor_PW", 30, 98, 260, 18);

    // ---- The page's own settings ----
    QGroupBox *d = GroupBox_OBD_SET_Data = Make<QGroupBox>(this, "GroupBox_OBD_SET_Data", 330, 6, 242, 124);
    Label_OBD_Max_Types = Label(d, "Label_OBD_Max_Types", 10, 22, 140, 22);
    UpDown_OBD_Max_Types = Spin(d, "UpDown_OBD_Max_Types", 160, 22, 2, 8, 0);
    Label_OBD_SET_FobtSize = Label(d, "Label_OBD_SET_FobtSize", 10, 50, 140, 22);
    UpDown_OBD_SET_FobtSize = Spin(d, "UpDown_OBD_SET_FobtSize", 160, 50, 8, 50, 0);
    Label_OBD_Data_Percent = Label(d, "Label_OBD_Data_Percent", 10, 80, 70, 22);
    TrackBar_OBD_Data_Percent = Make<QSlider>(d, "TrackBar_OBD_Data_Percent", 84, 80, 148, 26);
    TrackBar_OBD_Data_Percent->setOrientation(Qt::Horizontal);
    // A new slider stands at 0, so setting this range moves it to 5. The signal is connected
    // further down; connected before this line, it would run Data_Percent_Change with Filling
    // still false and store 5 over the saved width.
    TrackBar_OBD_Data_Percent->setRange(5, 80);
    QGroupBox *c = GroupBox_OBD_SET_Complex = Make<QGroupBox>(this, "GroupBox_OBD_SET_Complex", 330, 134, 242, 94);
    CheckBox_OBD_SET_Complex_Loop = Make<QCheckBox>(c, "CheckBox_OBD_SET_Complex_Loop", 10, 24, 16, 18);
    Label_OBD_SET_Complex_Loop = Label(c, "Label_OBD_SET_Complex_Loop", 30, 24, 200, 18);
    Panel_OBD_SET_Complex = Make<QFrame>(c, "Panel_OBD_SET_Complex", 8, 50, 226, 36);
    Panel_OBD_SET_Complex->setFrameShape(QFrame::StyledPanel);
    ComboBox_OBD_SET_Complex = Make<QComboBox>(Panel_OBD_SET_Complex, "ComboBox_OBD_SET_Complex", 4, 5, 218, 26);
    QGroupBox *file = GroupBox_OBD_SET_File = Make<QGroupBox>(this, "GroupBox_OBD_SET_File", 330, 232, 242, 52);
    CheckBox_OBD_SET_Write_Always = Make<QCheckBox>(file, "CheckBox_OBD_SET_Write_Always", 10, 24, 16, 18);
    Label_OBD_SET_Write_Always = Label(file, "Label_OBD_SET_Write_Always", 30, 24, 200, 18);
    Button_OBD_Detals = Make<QPushButton>(this, "Button_OBD_Detals", 330, 292, 242, 28);
    // Stays hidden until Form_Fill finds Service_Mode or Fault_Trace set. showEvent counts its
    // place in the window height even while it is hidden.
    Button_OBD_Detals->hide();

    for (QRadioButton *r : {RadioButton_OBD_Short_ON, RadioButton_OBD_Long_ON, RadioButton_OBD_Short_Long_ON})
        connect(r, &QRadioButton::clicked, this, [this] { Trim_Source_Click(); });
    connect(CheckBox_OBD_Invert_Short_ON, &QCheckBox::clicked, this, [this] { Invert_Short_Click(); });
    connect(CheckBox_OBD_Invert_Long_ON, &QCheckBox::clicked, this, [this] { Invert_Long_Click(); });
    connect(UpDown_OBD_Range, &TSpinEditFloat::OnChange, this, [this] { Range_Change(); });
    connect(UpDown_OBD_Sensitivity, &TSpinEditFloat::OnChange, this, [this] { Sensitivity_Change(); });
    connect(UpDown_OBD_Idle_Run, &TSpinEditFloat::OnChange, this, [this] { Idle_Run_Change(); });
    connect(UpDown_OBD_Vacuum, &TSpinEditFloat::OnChange, this, [this] { Vacuum_Change(); });
    for (QRadioButton *r : {RadioButton_OBD_Mode_Adaptive, RadioButton_OBD_Mode_Separated})
        connect(r, &QRadioButton::clicked, this, [this] { Mode_Click(); });
    for (QCheckBox *b : {CheckBox_OBD_Mode_Factor_IR, CheckBox_OBD_Mode_Factor_PW})
        connect(b, &QCheckBox::clicked, this, [this] { Factor_Click(); });
    connect(UpDown_OBD_Max_Types, &TSpinEditFloat::OnChange, this, [this] { Max_Types_Change(); });
    connect(UpDown_OBD_SET_FobtSize, &TSpinEditFloat::OnChange, this, [this] { Font_Size_Change(); });
    connect(TrackBar_OBD_Data_Percent, &QSlider::valueChanged, this, [this](int v) { Data_Percent_Change(v); });
    connect(CheckBox_OBD_SET_Write_Always, &QCheckBox::clicked, this, [this] { Write_Always_Click(); });
    connect(CheckBox_OBD_SET_Complex_Loop, &QCheckBox::clicked, this, [this] { Complex_Loop_Click(); });
    // activated comes only from a choice by the user, so Form_Fill can set the current entry
    // without queueing a command. It also comes when the current entry is picked again, which
    // pushes that command once more.
    connect(ComboBox_OBD_SET_Complex, qOverload<int>(&QComboBox::activated), this, [this](int i) { Complex_Choose(i); });
    connect(Button_OBD_Detals, &QPushButton::clicked, this, [] { OBD_Details_Show(); });

    OBD_Select_On_Label(Label_OBD_Short_ON, RadioButton_OBD_Short_ON);
    OBD_Select_On_Label(Label_OBD_Long_ON, RadioButton_OBD_Long_ON);
    OBD_Select_On_Label(Label_OBD_Short_Long_ON, RadioButton_OBD_Short_Long_ON);
    OBD_Select_On_Label(Label_OBD_Mode_Adaptive, RadioButton_OBD_Mode_Adaptive);
    OBD_Select_On_Label(Label_OBD_Mode_Separated, RadioButton_OBD_Mode_Separated);
    OBD_Toggle_On_Label(Label_OBD_Invert_Short_ON, CheckBox_OBD_Invert_Short_ON);
    OBD_Toggle_On_Label(Label_OBD_Invert_Long_ON, CheckBox_OBD_Invert_Long_ON);
    OBD_Toggle_On_Label(Label_OBD_Mode_Factor_IR, CheckBox_OBD_Mode_Factor_IR);
    OBD_Toggle_On_Label(Label_OBD_Mode_Factor_PW, CheckBox_OBD_Mode_Factor_PW);
    OBD_Toggle_On_Label(Label_OBD_SET_Complex_Loop, CheckBox_OBD_SET_Complex_Loop);
    OBD_Toggle_On_Label(Label_OBD_SET_Write_Always, CheckBox_OBD_SET_Write_Always);
}

// ---- Fill -----------------------------------------------------------------------------------------

void TForm_OBD_SET::Form_Fill()
{
    Config_Class &c = Config_Object;
    const Settings_Class &s = Settings;
    // Holds the handlers back during the fill, so that values put into the number edits are not
    // stored or sent as if they had been typed.
    Filling = true;
    // Each setting as held, also one read beyond the range the technician may set here.
    for (const auto &[edit, held] : {std::pair{UpDown_OBD_Range, c.OBD_Range}, std::pair{UpDown_OBD_Sensitivity, c.OBD_Sensitiv},
                                     std::pair{UpDown_OBD_Idle_Run, c.OBD_Idle_Run}, std::pair{UpDown_OBD_Vacuum, c.OBD_Vacuum}})
        edit->SPF_Show_Held_Value(held);
    // Short off shows Long, whatever the long flag holds; short on shows both trims or Short
    // alone, depending on the long flag. With both flags off Long is therefore shown, but the
    // flags stay as they are until a trim source is clicked.
    if (!c.OBD_Short_Trim_ON)
        Set_Checked(RadioButton_OBD_Long_ON, true);
    else if (c.OBD_Long_Trim_ON)
        Set_Checked(RadioButton_OBD_Short_Long_ON, true);
    else
        Set_Checked(RadioButton_OBD_Short_ON, true);
    UpDown_OBD_Max_Types->Set_Position(s.OBD_Max_Types);
    UpDown_OBD_SET_FobtSize->Set_Position(s.OBD_Font_Size);
    {
        const QSignalBlocker block(TrackBar_OBD_Data_Percent);
        TrackBar_OBD_Data_Percent->setValue(s.OBD_Data_Percent);
    }
    Set_Checked(CheckBox_OBD_SET_Write_Always, s.OBD_Write_File);
    Set_Checked(CheckBox_OBD_SET_Complex_Loop, s.OBD_Complex_Loop);

    // The composite entries as the page's box holds them (text, command).
    ComboBox_OBD_SET_Complex->clear();
    // Entry i of the page's box belongs to Composite_List[i], so its text can be taken by index.
    // Without a page, or where its box is shorter than the list, the text is looked up by the
    // command's key. The command itself goes along as item data, from which Complex_Choose later
    // stores it.
    const QComboBox *page = Page_Composite();
    for (int i = 0; i < OBD_Exchange.Composite_List.size(); ++i) {
        const int command = OBD_Exchange.Composite_List[i];
        const QString text = page && i < page->count() ? page->itemText(i) : LNG_Text_Or_Key(OBD_Command_Key(command));
        ComboBox_OBD_SET_Complex->addItem(text, command);
    }
    if (ComboBox_OBD_SET_Complex->count() == 0) {
        ComboBox_OBD_SET_Complex->setEnabled(false);
    } else {
        ComboBox_OBD_SET_Complex->setEnabled(true);
        // The stored command is looked up as an int, the type the item data were given. One that
        // is not in the list is replaced by the first entry, in Settings too: with 12 stored and a
        // list of 20 and 21, entry 0 is shown and 20 is stored.
        int index = ComboBox_OBD_SET_Complex->findData(int(s.OBD_Complex_Data));
        if (index < 0) {
            index = 0;
            Settings.OBD_Complex_Data = std::uint8_t(ComboBox_OBD_SET_Complex->itemData(0).toInt() & 0xFF);
        }
        ComboBox_OBD_SET_Complex->setCurrentIndex(index);
    }

    // Firmware gates.
    const bool module = FW_Ident.FW_OBD_Module_Flag;
    for (QWidget *w : std::initializer_list<QWidget *>{RadioButton_OBD_Short_ON, RadioButton_OBD_Long_ON,
                                                       RadioButton_OBD_Short_Long_ON, Label_OBD_Short_ON,
                                                       Label_OBD_Long_ON, Label_OBD_Short_Long_ON})
        w->setEnabled(!module);
    GroupBox_OBD_SET_Complex->setEnabled(!module);
    const bool level_75 = FW_Level_75();
    for (QWidget *w : std::initializer_list<QWidget *>{GroupBox_OBD_SET_Mode})
        w->setEnabled(level_75);
    // Below level 75 the configuration itself is set to adaptive with both factors on, not just
    // the display, and nothing is sent. This has to come before the four calls below, which show
    // these fields.
    if (!level_75) {
        c.OBD_Corr_Mode_ON = false;
        c.OBD_Corr_IR_ON = true;
        c.OBD_Corr_PW_ON = true;
    }
    Set_Checked(RadioButton_OBD_Mode_Separated, c.OBD_Corr_Mode_ON);
    Set_Checked(RadioButton_OBD_Mode_Adaptive, !c.OBD_Corr_Mode_ON);
    Set_Checked(CheckBox_OBD_Mode_Factor_IR, c.OBD_Corr_IR_ON);
    Set_Checked(CheckBox_OBD_Mode_Factor_PW, c.OBD_Corr_PW_ON);
    // The inversion boxes show the configuration (unticked where the firmware has no inversion);
    // showing them changes no field and sends nothing.
    const bool invert_allowed = FW_Level_76() && !module;
    Set_Checked(CheckBox_OBD_Invert_Short_ON, invert_allowed && c.OBD_Invert_Short_ON);
    Set_Checked(CheckBox_OBD_Invert_Long_ON, invert_allowed && c.OBD_Invert_Long_ON);
    // Has to follow the calls that set the trim source, as it reads those radio buttons and not
    // the configuration.
    Invert_Enable();
    const bool vacuum = Vacuum_Available();
    UpDown_OBD_Vacuum->setEnabled(vacuum);
    Label_OBD_Vacuum->setEnabled(vacuum);
    Button_OBD_Detals->setVisible(Settings.Service_Mode || Settings.Fault_Trace);
    Filling = false;
}

// Opens an inversion box only for a trim that is in use. Short counts as used unless Long alone is
// chosen, and the other way round, so Short_Long opens both boxes while Long leaves just the long
// one open. Only the enabling changes: a tick on a greyed box stays, and so does its flag in the
// configuration.
void TForm_OBD_SET::Invert_Enable()
{
    const bool allowed = FW_Level_76() && !FW_Ident.FW_OBD_Module_Flag;
    const bool short_used = !RadioButton_OBD_Long_ON->isChecked();
    const bool long_used = !RadioButton_OBD_Short_ON->isChecked();
    CheckBox_OBD_Invert_Short_ON->setEnabled(allowed && short_used);
    Label_OBD_Invert_Short_ON->setEnabled(allowed && short_used);
    CheckBox_OBD_Invert_Long_ON->setEnabled(allowed && long_used);
    Label_OBD_Invert_Long_ON->setEnabled(allowed && long_used);
    Label_OBD_Invert->setEnabled(allowed);
}

void TForm_OBD_SET::Texts_Apply()
{
    Apply_User_Font(this, true, true, true, true, true);
    setWindowTitle(QStringLiteral("OBD ") + LNG_Menu_Text(QStringLiteral("Settings")));
    GroupBox_OBD_SET_Factors->setTitle(LNG_Text("OBD_Factors"));
    Label_OBD_Short_ON->setText(LNG_Text("OBD_Short_Trim"));
    Label_OBD_Long_ON->setText(LNG_Text("OBD_Long_Trim"));
    Label_OBD_Short_Long_ON->setText(LNG_Text("OBD_Short_Trim") + QLatin1Char(' ') + LNG_Text("OBD_And") + QLatin1Char(' ')
                                     + LNG_Text("OBD_Long_Trim"));
    Label_OBD_Range->setText(LNG_Text("OBD_Range") + QStringLiteral(",%"));
    Label_OBD_Sensitivity->setText(LNG_Text("OBD_Sensitivity") + QStringLiteral(", ") + LNG_Text("Dim_Sec_Long"));
    Label_OBD_Idle_Run->setText(LNG_Text("OBD_Idle_Run") + QStringLiteral(", ") + LNG_Text("Dim_MS_Short"));
    Label_OBD_Vacuum->setText(LNG_Text("OBD_Vacuum") + QStringLiteral(", ") + LNG_Text("Dim_Bar_Long"));
    GroupBox_OBD_SET_Data->setTitle(LNG_Text("F1_OBJ_Data_Box"));
    Label_OBD_Max_Types->setText(LNG_Text("Label_Port_Quantity"));
    Label_OBD_SET_FobtSize->setText(LNG_Text("OBD_Font_Size"));
    Label_OBD_Data_Percent->setText(LNG_Text("Label_EDT_Width"));
    GroupBox_OBD_SET_Complex->setTitle(LNG_Text("OBD_Composite_Data"));
    Label_OBD_SET_Complex_Loop->setText(LNG_Text("OBD_Read_Always"));
    GroupBox_OBD_SET_File->setTitle(LNG_Text("OBD_File"));
    Label_OBD_SET_Write_Always->setText(LNG_Text("OBD_Write_Always"));
    GroupBox_OBD_SET_Mode->setTitle(LNG_Text("OBD_Mode"));
    Label_OBD_Mode_Adaptive->setText(LNG_Text("OBD_Mode_Adaptive"));
    Label_OBD_Mode_Separated->setText(LNG_Text("OBD_Mode_Separated"));
    Label_OBD_Mode_Factor_IR->setText(LNG_Text("OBD_Factor_IR"));
    Label_OBD_Mode_Factor_PW->setText(LNG_Text("OBD_Factor_PW"));
    Label_OBD_Invert->setText(LNG_Text("CheckBox_CFG_Level_Invert"));
    // Copied from the trim labels, which must therefore have their new texts by this point.
    Label_OBD_Invert_Short_ON->setText(Label_OBD_Short_ON->text());
    Label_OBD_Invert_Long_ON->setText(Label_OBD_Long_ON->text());
    Button_OBD_Detals->setText(LNG_Text("OBD_Detals"));
}

// ---- Controller settings ----------------------------------------------------------------------------

namespace {

void Send(std::uint8_t id) { CFG_Param_Changed_Group(id); }

// A setting as its parameter carries it: one held beyond the range the technician may set stays as
// held until it is changed, a change lands within the range, and the edit shows what goes out.
qint32 Setting_Sent(TSpinEditFloat *edit, int id, qint32 Config_Class::*field)
{
    // The member pointer is used twice, to read the value held now and to tell V_Sent which field
    // is meant, so one helper serves all four number edits.
    return CFG_Control_Values::V_Sent(edit, Config_Object.*field, id, field);
}

} // namespace

void TForm_OBD_SET::Trim_Source_Click()
{
    // Runs ahead of the guard, so the inversion boxes follow the radio buttons even when nothing
    // may be stored or sent.
    Invert_Enable();
    if (!Set_Shown || Filling)
        return;
    Config_Class &c = Config_Object;
    // Each flag is on unless the other trim alone is chosen: Short stores on and off, Long stores
    // off and on, Short_Long stores on and on. These are the pairs Form_Fill turns back into the
    // same three buttons.
    c.OBD_Short_Trim_ON = !RadioButton_OBD_Long_ON->isChecked();
    c.OBD_Long_Trim_ON = !RadioButton_OBD_Short_ON->isChecked();
    Send(174);
}

// Each inversion box stores its own flag only: the other one keeps what the configuration holds.
void TForm_OBD_SET::Invert_Short_Click()
{
    if (!Set_Shown || Filling)
        return;
    Config_Object.OBD_Invert_Short_ON = CheckBox_OBD_Invert_Short_ON->isChecked();
    Send(85);
}

void TForm_OBD_SET::Invert_Long_Click()
{
    if (!Set_Shown || Filling)
        return;
    Config_Object.OBD_Invert_Long_ON = CheckBox_OBD_Invert_Long_ON->isChecked();
    Send(85);
}

void TForm_OBD_SET::Range_Change()
{
    if (!Set_Shown || Filling)
        return;
    Config_Object.OBD_Range = Setting_Sent(UpDown_OBD_Range, 175, &Config_Class::OBD_Range);
    Send(174);
}

void TForm_OBD_SET::Sensitivity_Change()
{
    if (!Set_Shown || Filling)
        return;
    Config_Object.OBD_Sensitiv = Setting_Sent(UpDown_OBD_Sensitivity, 175, &Config_Class::OBD_Sensitiv);
    Send(174);
}

void TForm_OBD_SET::Idle_Run_Change()
{
    if (!Set_Shown || Filling)
        return;
    Config_Object.OBD_Idle_Run = Setting_Sent(UpDown_OBD_Idle_Run, 176, &Config_Class::OBD_Idle_Run);
    Send(176);
}

void TForm_OBD_SET::Vacuum_Change()
{
    if (!Set_Shown || Filling)
        return;
    Config_Object.OBD_Vacuum = Setting_Sent(UpDown_OBD_Vacuum, 178, &Config_Class::OBD_Vacuum);
    Send(178);
}

void TForm_OBD_SET::Mode_Click()
{
    if (!Set_Shown || Filling)
        return;
    // The flag stands for Separated; Adaptive has no field of its own and is simply the flag off.
    Config_Object.OBD_Corr_Mode_ON = RadioButton_OBD_Mode_Separated->isChecked();
    Send(174);
}

void TForm_OBD_SET::Factor_Click()
{
    if (!Set_Shown || Filling)
        return;
    // The two boxes share this handler, so a click on either stores both flags; the one not
    // clicked is written again with what its box shows.
    Config_Object.OBD_Corr_IR_ON = CheckBox_OBD_Mode_Factor_IR->isChecked();
    Config_Object.OBD_Corr_PW_ON = CheckBox_OBD_Mode_Factor_PW->isChecked();
    Send(174);
}

// ---- Page settings ------------------------------------------------------------------------------------

void TForm_OBD_SET::Max_Types_Change()
{
    // The handlers for the page's options do not test Set_Shown, as they write to Settings and not
    // to the controller configuration.
    if (Filling)
        return;
    const int count = UpDown_OBD_Max_Types->SPF_Clamp(UpDown_OBD_Max_Types->Position());
    // Both comparisons are needed, because the setting and the rows on the page can differ: with 4
    // stored and 3 rows present, a change to 4 still has to call OBD_Max_Types_Set. When both
    // already match, the call is skipped.
    if (count != Settings.OBD_Max_Types || OBD_Page.Row_Count != count)
        OBD_Max_Types_Set(count);
}

void TForm_OBD_SET::Font_Size_Change()
{
    if (Filling)
        return;
    Settings.OBD_Font_Size = UpDown_OBD_SET_FobtSize->SPF_Clamp(UpDown_OBD_SET_FobtSize->Position());
    // The size is stored at once, but what follows from it is posted as a UI action and not run
    // inside the change handler.
    UI_Action_Post(8, 300);
}

void TForm_OBD_SET::Data_Percent_Change(int value)
{
    if (Filling)
        return;
    // The clamp comes before the narrowing cast: 300 becomes 80, while cast first it would wrap to
    // 44.
    Settings.OBD_Data_Percent = std::uint8_t(std::clamp(value, 5, 80));
    OBD_Rows_Resize();
}

void TForm_OBD_SET::Write_Always_Click()
{
    Settings.OBD_Write_File = CheckBox_OBD_SET_Write_Always->isChecked();
}

void TForm_OBD_SET::Complex_Loop_Click()
{
    Settings.OBD_Complex_Loop = CheckBox_OBD_SET_Complex_Loop->isChecked();
    QComboBox *page = Page_Composite();
    // Switching on selects the stored command in the page's box and queues it at once, even when
    // there is no page. indexOf gives -1 for a command missing from the list, which leaves the box
    // without a selection. Switching off clears the selection too, but takes nothing out of the
    // queue.
    if (Settings.OBD_Complex_Loop) {
        if (page)
            page->setCurrentIndex(int(OBD_Exchange.Composite_List.indexOf(Settings.OBD_Complex_Data)));
        OBD_Command_Queue_Push(Settings.OBD_Complex_Data);
    } else if (page) {
        page->setCurrentIndex(-1);
    }
}

void TForm_OBD_SET::Complex_Choose(int index)
{
    // Rejects -1 and any index past the last entry before the item data are read. A valid choice
    // is stored and its command pushed whether the loop is on or not; the page's box follows only
    // while the loop is on.
    if (index < 0 || index >= ComboBox_OBD_SET_Complex->count())
        return;
    Settings.OBD_Complex_Data = std::uint8_t(ComboBox_OBD_SET_Complex->itemData(index).toInt() & 0xFF);
    if (Settings.OBD_Complex_Loop)
        if (QComboBox *page = Page_Composite())
            page->setCurrentIndex(int(OBD_Exchange.Composite_List.indexOf(Settings.OBD_Complex_Data)));
    OBD_Command_Queue_Push(Settings.OBD_Complex_Data);
}

// ---- Life of the window ---------------------------------------------------------------------------

void TForm_OBD_SET::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    // The fill runs while Set_Shown is still false, so no controller handler can store or send
    // during it. Raised earlier, the flag would leave Filling as the only guard.
    Form_Fill();
    Set_Shown = true;
    const bool dic_power = FW_Ident.FW_DIC_Power_Flag;
    for (QWidget *w : std::initializer_list<QWidget *>{RadioButton_OBD_Mode_Adaptive, RadioButton_OBD_Mode_Separated,
                                                       Label_OBD_Mode_Adaptive, Label_OBD_Mode_Separated})
        w->setVisible(!dic_power);
    // Without the mode choice the factor boxes move up into its place.
    const int factor_top = dic_power ? 24 : 76;
    // The positions are set at each show and not just once, so the boxes move back down to 76 when
    // the flag is no longer set.
    CheckBox_OBD_Mode_Factor_IR->move(CheckBox_OBD_Mode_Factor_IR->x(), factor_top);
    Label_OBD_Mode_Factor_IR->move(Label_OBD_Mode_Factor_IR->x(), factor_top);
    CheckBox_OBD_Mode_Factor_PW->move(CheckBox_OBD_Mode_Factor_PW->x(), factor_top + 22);
    Label_OBD_Mode_Factor_PW->move(Label_OBD_Mode_Factor_PW->x(), factor_top + 22);
    // Sizes pass from the inner box outwards, so the order matters; bottom is top plus height less
    // 1. With factor_top 24 the mode box is 76 high and ends at 297, the factors box is 305 high
    // and ends at 310, and the button ends at 319, giving a window height of 327. With 76 the
    // heights are 128 and 357, the factors box ends at 362, and the window is 370 high.
    GroupBox_OBD_SET_Mode->resize(GroupBox_OBD_SET_Mode->width(), factor_top + 52);
    GroupBox_OBD_SET_Factors->resize(GroupBox_OBD_SET_Factors->width(), GroupBox_OBD_SET_Mode->geometry().bottom() + 8);
    setFixedHeight(std::max(GroupBox_OBD_SET_Factors->geometry().bottom(), Button_OBD_Detals->geometry().bottom()) + 8);
    Texts_Apply();
}

void TForm_OBD_SET::hideEvent(QHideEvent *event)
{
    // From here on a late change signal from a controller setting is dropped by its handler's
    // guard.
    Set_Shown = false;
    TForm_Base::hideEvent(event);
}

void TForm_OBD_SET::changeEvent(QEvent *event)
{
    TForm_Base::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Texts_Apply();
}

// Fills the window, while it is open, from the configuration and the settings. A closed window
// is filled as it opens: its fill below level 75 stores the mode and both factors it then shows,
// which a window nobody sees must leave as read.
void Diagnostics_Implementation::OBD_Settings_Form_Fill()
{
    if (Form_OBD_SET && Form_OBD_SET->isVisible())
        Form_OBD_SET->Form_Fill();
}

// Turns both factors on in the configuration and ticks their boxes if the window exists, even
// while it is hidden. Set_Checked does not run Factor_Click, so nothing is sent from here; a
// caller that wants the controller to have the change must send it.
void OBD_Mode_Factors_On()
{
    Config_Object.OBD_Corr_IR_ON = true;
    Config_Object.OBD_Corr_PW_ON = true;
    if (Form_OBD_SET) {
        Set_Checked(Form_OBD_SET->CheckBox_OBD_Mode_Factor_IR, true);
        Set_Checked(Form_OBD_SET->CheckBox_OBD_Mode_Factor_PW, true);
    }
}
