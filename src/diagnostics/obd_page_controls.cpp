#include "diagnostics/obd_page_controls.h"

#include "core/settings.h"
#include "mainwindow/control_make.h"
#include "mainwindow/layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

namespace {

using Design_Controls::Button;
using Design_Controls::Gauge;
using Design_Controls::Label;
using Design_Controls::Make;
using Design_Controls::Plain_Panel;
using Design_Controls::Track;

// Design geometry in short: every value here is in design pixels.
using namespace Design_Geometry;

QGroupBox *Group(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    return Make<QGroupBox>(parent, name, left, top, width, height);
}

// The controls of the newest page (they go with its panel).
QPointer<OBD_Page_Controls> Newest_Page;

} // namespace

OBD_Page_Controls::OBD_Page_Controls(QWidget *panel)
    : QObject(panel), Panel(panel)
{
    Newest_Page = this;

    // The rows' panel with the command choice over it, the file bar under them.
    Panel_OBD_Types = Plain_Panel(panel, "Panel_OBD_Types", 2, 2, 444, 461);
    Panel_OBD_Commands = Design_Controls::Panel(panel, "Panel_OBD_Commands", 71, 2, 375, 461);
    ComboBox_OBD_Commands = Make<QComboBox>(Panel_OBD_Commands, "ComboBox_OBD_Commands", 4, 4, 367, 24);
    Panel_OBD_Commands->hide();
    Panel_OBD_File = Design_Controls::Panel(panel, "Panel_OBD_File", 2, 465, 444, 29);
    Button_OBD_File_Open = Button(Panel_OBD_File, "Button_OBD_File_Open", 2, 2, 80, 25, nullptr, true);
    Button_OBD_File_Save = Button(Panel_OBD_File, "Button_OBD_File_Save", 84, 2, 80, 25);
    TrackBar_OBD_OSC = Track(Panel_OBD_File, "TrackBar_OBD_OSC", 166, 2, 276, 25);
    ProgressBar_OBD_Search = Make<QProgressBar>(Panel_OBD_File, "ProgressBar_OBD_Search", 166, 2, 276, 25);
    ProgressBar_OBD_Search->setRange(0, 30);
    ProgressBar_OBD_Search->setValue(0);
    ProgressBar_OBD_Search->hide();

    // The control column.
    Panel_OBD_Control = Design_Controls::Panel(panel, "Panel_OBD_Control", 450, 2, 180, 492);
    QWidget *control = Panel_OBD_Control;
    Label_OBD_Info = Label(control, "Label_OBD_Info", 5, 2, 170, 160, Qt::AlignLeft | Qt::AlignTop);
    Label_OBD_Info->setWordWrap(true);
    ComboBox_OBD_Composite = Make<QComboBox>(control, "ComboBox_OBD_Composite", 5, 164, 170, 24);
    Button_OBD_Setting = Button(control, "Button_OBD_Setting", 5, 190, 80, 25);
    Button_OBD_Show_Composite = Button(control, "Button_OBD_Show_Composite", 87, 190, 88, 25);
    GroupBox_OBD_Factors = Group(control, "GroupBox_OBD_Factors", 5, 217, 170, 120);
    // The factor lines over the group's width (they wrap), the two average gauges under them.
    Label_OBD_Factors = Label(GroupBox_OBD_Factors, "Label_OBD_Factors", 8, 16, 154, 70, Qt::AlignLeft | Qt::AlignTop);
    Label_OBD_Factors->setWordWrap(true);
    Button_OBD_Factors_Clear = Button(GroupBox_OBD_Factors, "Button_OBD_Factors_Clear", 90, 88, 72, 25);
    sGauge_OBD_Factors_AVR_PW = Gauge(GroupBox_OBD_Factors, "sGauge_OBD_Factors_AVR_PW", 8, 90, 78, 10);
    sGauge_OBD_Factors_AVR_IR = Gauge(GroupBox_OBD_Factors, "sGauge_OBD_Factors_AVR_IR", 8, 103, 78, 10);
    GroupBox_OBD_Errors = Group(control, "GroupBox_OBD_Errors", 5, 339, 170, 150);
    // The switches and the link lines on top of the column.
    CheckBox_OBD_On = Make<QCheckBox>(control, "CheckBox_OBD_On", 5, 2, 15, 15);
    Label_OBD_On = Label(control, "Label_OBD_On", 22, 0, 150, 18);
    CheckBox_OBD_Corr_On = Make<QCheckBox>(control, "CheckBox_OBD_Corr_On", 5, 20, 15, 15);
    Label_OBD_Corr_On = Label(control, "Label_OBD_Corr_On", 22, 18, 150, 18);
    Label_OBD_Connect_Driver = Label(control, "Label_OBD_Connect_Driver", 5, 38, 170, 16);
    // The link state, then the protocol's name, wrapped where it is long (up to three lines).
    Label_OBD_Connect_Bus = Label(control, "Label_OBD_Connect_Bus", 5, 54, 170, 44);
    Label_OBD_Connect_Bus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label_OBD_Connect_Bus->setWordWrap(true);
    QGroupBox *errors = GroupBox_OBD_Errors;
    Button_OBD_Errors_Read = Make<QPushButton>(errors, "Button_OBD_Errors_Read", 8, 22, 154, 30);
    Button_OBD_Errors_Clear = Make<QPushButton>(errors, "Button_OBD_Errors_Clear", 8, 60, 154, 30);
    Button_OBD_Errors_Detals = Make<QPushButton>(errors, "Button_OBD_Errors_Detals", 8, 98, 154, 30);
    // The command choice lies yellow over the rows.
    QPalette palette = Panel_OBD_Commands->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 0));
    Panel_OBD_Commands->setPalette(palette);
    Panel_OBD_Commands->setAutoFillBackground(true);
}

void OBD_Page_Controls::Layout()
{
    const int pw = W(Panel), ph = H(Panel);
    QWidget *control = Panel_OBD_Control, *file = Panel_OBD_File, *types = Panel_OBD_Types;
    QWidget *commands = Panel_OBD_Commands;
    Set(control, pw - 2 - W(control), 2, W(control), ph - 4);
    const int file_height = H(Button_OBD_File_Open) + 4;
    Set(file, 2, ph - 2 - file_height, pw - W(control) - 6, file_height);
    Set(types, 2, 2, W(file), ph - file_height - 6);
    const int commands_left = W(types) * Settings.OBD_Data_Percent / 100;
    Set(commands, commands_left, 2, pw - 2 - commands_left, H(types));
    commands->hide();
    QWidget *combo = ComboBox_OBD_Commands;
    Set(combo, L(combo), T(combo), W(commands) - 2 * L(combo), H(combo));

    // The control column, from the bottom.
    const int cw = W(control), ch = H(control);
    QWidget *errors = GroupBox_OBD_Errors, *factors = GroupBox_OBD_Factors;
    Set(errors, (cw - W(errors)) / 2, ch - 2 - H(errors), W(errors), H(errors));
    Set(factors, (cw - W(factors)) / 2, T(errors) - 2 - H(factors), W(factors), H(factors));
    QWidget *clear = Button_OBD_Factors_Clear, *factor_label = Label_OBD_Factors;
    // The average gauges under the factor lines, left of the Clear button.
    Set(sGauge_OBD_Factors_AVR_PW, L(factor_label), T(clear) + 2, L(clear) - 4 - L(factor_label), 10);
    Set(sGauge_OBD_Factors_AVR_IR, L(factor_label), T(clear) + 15, L(clear) - 4 - L(factor_label), 10);
    const int margin = L(factors);
    // "OBD Settings" takes the larger part of its row, the composite Read button the rest.
    QWidget *setting = Button_OBD_Setting, *read = Button_OBD_Show_Composite;
    const int row_width = cw - 2 * margin;
    const int setting_width = row_width * 3 / 5;
    Set(setting, margin, T(factors) - 2 - H(setting), setting_width, H(setting));
    Set(read, margin + setting_width + 2, T(setting), row_width - setting_width - 2, H(setting));
    QWidget *composite = ComboBox_OBD_Composite;
    Set(composite, margin, T(setting) - 2 - H(composite), cw - 2 * margin, H(composite));
    // The switches and link lines on top, the decoded texts below them down to the combo box.
    QWidget *info = Label_OBD_Info;
    const int info_top = B(Label_OBD_Connect_Bus) + 3;
    Set(info, margin, info_top, cw - 2 * margin, std::max(10, T(composite) - 2 - info_top));

    // The file bar; the search indicator starts again.
    QWidget *open = Button_OBD_File_Open, *save = Button_OBD_File_Save;
    Set(open, 2, 2, W(open), H(open));
    Set(save, R(open) + 2, 2, W(save), H(open));
    Set(TrackBar_OBD_OSC, R(save) + 2, 2, W(file) - 2 - (R(save) + 2), H(open));
    Set(ProgressBar_OBD_Search, R(save) + 2, 2, W(file) - 2 - (R(save) + 2), H(open));
    ProgressBar_OBD_Search->hide();
    ProgressBar_OBD_Search->setRange(0, 30);
    ProgressBar_OBD_Search->setValue(0);
}

OBD_Page_Controls *OBD_Page_Controls_Get()
{
    return Newest_Page.data();
}
