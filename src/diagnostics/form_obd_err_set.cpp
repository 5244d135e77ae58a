/*
 * Builds the window for the automatic trouble-code clearing and for the codes read from the car.
 * Form_Fill puts Config_Object and, through List_Fill, the code list in Decoders into the
 * controls; the handlers write changes back and then call OBD_Err_Send_Later. The code under edit
 * is kept in OBD_Err_State.Edit_Code, so Code_Step and List_Add_Click work on the same value that
 * Code_Show draws. Showing the window fills it, resets that code and then applies the texts. The
 * Filling flag keeps a fill from being taken for user input.
 */
#include "diagnostics/form_obd_err_set.h"
#include "diagnostics/obd_windows.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core_ui/spin_edit_float.h"
#include "core_ui/user_font.h"
#include "diagnostics/dtc_text.h"
#include "diagnostics/obd_exchange.h"
#include "diagnostics/obd_window_controls.h"
#include "diagnostics/obd_page.h"
#include "link/config_class.h"
#include "link/decoders.h"
#include "link/diagnostics_data.h"
#include "link/ident.h"
#include "mainwindow/control_make.h"
#include "mainwindow/small_dialogs.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

TForm_OBD_Err_Set *Form_OBD_Err_Set = nullptr;

QWidget *OBD_Err_Set_Window() { return Form_OBD_Err_Set; }

namespace {

using Fixed_Controls::Label;
using Fixed_Controls::Make;

TSpinEditFloat *Spin(QWidget *parent, const char *name, int left, int top, int min, int max, int step)
{
    return OBD_Spin(parent, name, left, top, 80, min, max, 0, step);
}

QPlainTextEdit *Memo(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    QPlainTextEdit *memo = OBD_Memo(parent, name, left, top, width, height);
    // Tab moves on to the next control; without this an editable plain text edit takes the key as
    // a tab character.
    memo->setTabChangesFocus(true);
    return memo;
}

constexpr const char *Code_Panel_Names[5] = {"Panel_OBD_ERR_Block", "Panel_OBD_ERR_Type", "Panel_OBD_ERR_Code_U",
                                              "Panel_OBD_ERR_Code_H", "Panel_OBD_ERR_Code_L"};
// Runs parallel to Code_Panel_Names: index i must mean the same character in both, because the
// constructor takes the panel name and the step target from the same i. Reordering one array alone
// would make a column's buttons change another character.
constexpr OBD_Err_Char Code_Chars[5] = {OBD_Err_Char::Block, OBD_Err_Char::Type, OBD_Err_Char::Code_U,
                                        OBD_Err_Char::Code_H, OBD_Err_Char::Code_L};

} // namespace

TForm_OBD_Err_Set::TForm_OBD_Err_Set(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_OBD_Err_Set"), QStringLiteral("Form_Form_OBD_Err_Set"), QString(), parent)
{
    setWindowFlag(Qt::Window);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(600, 430);

    // ---- Conditions (left column) ----
    CheckBox_OBD_Err_Clr_On = Make<QCheckBox>(this, "CheckBox_OBD_Err_Clr_On", 10, 10, 16, 18);
    Label_OBD_Err_Clr_On = Label(this, "Label_OBD_Err_Clr_On", 30, 10, 250, 18);
    RadioButton_OBD_Err_All = Make<QRadioButton>(this, "RadioButton_OBD_Err_All", 26, 34, 16, 18);
    Label_OBD_Err_All = Label(this, "Label_OBD_Err_All", 46, 34, 234, 18);
    RadioButton_OBD_Err_Sel = Make<QRadioButton>(this, "RadioButton_OBD_Err_Sel", 26, 56, 16, 18);
    Label_OBD_Err_Sel = Label(this, "Label_OBD_Err_Sel", 46, 56, 234, 18);
    CheckBox_OBD_Err_CNT = Make<QCheckBox>(this, "CheckBox_OBD_Err_CNT", 26, 82, 16, 18);
    Label_OBD_Err_CNT = Label(this, "Label_OBD_Err_CNT", 46, 82, 110, 18);
    Label_OBD_Err_CNT_Data = Label(this, "Label_OBD_Err_CNT_Data", 158, 80, 56, 22, Qt::AlignCenter);
    Label_OBD_Err_CNT_Data->setFrameShape(QFrame::StyledPanel);
    Button_OBD_Err_Cnt_Clr = Make<QPushButton>(this, "Button_OBD_Err_Cnt_Clr", 218, 78, 64, 26);
    Label_OBD_Err_TMR = Label(this, "Label_OBD_Err_TMR", 26, 112, 170, 22);
    SpinEditFloat_OBD_Err_TMR = Spin(this, "SpinEditFloat_OBD_Err_TMR", 202, 112, OBD_Err_Timer_Min, OBD_Err_Timer_Max, 1);
    Label_OBD_Err_RPM = Label(this, "Label_OBD_Err_RPM", 26, 138, 170, 22);
    SpinEditFloat_OBD_Err_RPM = Spin(this, "SpinEditFloat_OBD_Err_RPM", 202, 138, 500, 4000, 100);
    Label_OBD_Err_NUM = Label(this, "Label_OBD_Err_NUM", 26, 164, 170, 22);
    SpinEditFloat_OBD_Err_NUM = Spin(this, "SpinEditFloat_OBD_Err_NUM", 202, 164, 0, 100, 1);

    // ---- Code editor ----
    GroupBox_OBD_Err_Code = Make<QGroupBox>(this, "GroupBox_OBD_Err_Code", 10, 196, 276, 226);
    QFont code_font = font();
    code_font.setPointSize(16);
    code_font.setBold(true);
    for (int i = 0; i < 5; ++i) {
        const int left = 14 + i * 50;
        Code_Up[size_t(i)] = Make<QToolButton>(GroupBox_OBD_Err_Code, "", left, 22, 44, 22);
        Code_Up[size_t(i)]->setText(QStringLiteral("+"));
        Code_Up[size_t(i)]->setObjectName(QString::fromLatin1(Code_Panel_Names[i]) + QStringLiteral("_Up"));
        QLabel *panel = Label(GroupBox_OBD_Err_Code, Code_Panel_Names[i], left, 46, 44, 36, Qt::AlignCenter);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setFont(code_font);
        Code_Panels[size_t(i)] = panel;
        Code_Down[size_t(i)] = Make<QToolButton>(GroupBox_OBD_Err_Code, "", left, 84, 44, 22);
        Code_Down[size_t(i)]->setText(QStringLiteral("-"));
        Code_Down[size_t(i)]->setObjectName(QString::fromLatin1(Code_Panel_Names[i]) + QStringLiteral("_Down"));
        // Each lambda captures its own copy of the character, since it runs long after the loop
        // index is gone. The two buttons of a column differ only in the sign of the step.
        const OBD_Err_Char c = Code_Chars[i];
        connect(Code_Up[size_t(i)], &QToolButton::clicked, this, [this, c] { Code_Step(c, +1); });
        connect(Code_Down[size_t(i)], &QToolButton::clicked, this, [this, c] { Code_Step(c, -1); });
    }
    Memo_OBD_Err_Description = Memo(GroupBox_OBD_Err_Code, "Memo_OBD_Err_Description", 10, 114, 256, 102);

    // ---- The clearing list (right column) ----
    GroupBox_OBD_Err_Clr = Make<QGroupBox>(this, "GroupBox_OBD_Err_Clr", 296, 6, 296, 196);
    ListBox_OBD_Err_List = Make<QListWidget>(GroupBox_OBD_Err_Clr, "ListBox_OBD_Err_List", 10, 22, 276, 132);
    Button_OBD_Err_Clr = Make<QPushButton>(GroupBox_OBD_Err_Clr, "Button_OBD_Err_Clr", 10, 160, 88, 28);
    Button_OBD_Err_Del = Make<QPushButton>(GroupBox_OBD_Err_Clr, "Button_OBD_Err_Del", 104, 160, 88, 28);
    Button_OBD_Err_Add = Make<QPushButton>(GroupBox_OBD_Err_Clr, "Button_OBD_Err_Add", 198, 160, 88, 28);

    // ---- Codes read from the car ----
    GroupBox_OBD_Err = Make<QGroupBox>(this, "GroupBox_OBD_Err", 296, 206, 296, 216);
    Memo_OBD_Description = Memo(GroupBox_OBD_Err, "Memo_OBD_Description", 10, 22, 276, 150);
    Button_List_Errors = Make<QPushButton>(GroupBox_OBD_Err, "Button_List_Errors", 10, 178, 88, 28);
    Button_Read_Errors = Make<QPushButton>(GroupBox_OBD_Err, "Button_Read_Errors", 104, 178, 88, 28);
    Button_Clear_Errors = Make<QPushButton>(GroupBox_OBD_Err, "Button_Clear_Errors", 198, 178, 88, 28);

    // Until the window is filled the clearing switch and the list are off.
    CheckBox_OBD_Err_Clr_On->setEnabled(false);
    Label_OBD_Err_Clr_On->setEnabled(false);
    GroupBox_OBD_Err_Clr->setEnabled(false);
    Button_List_Errors->setEnabled(false);

    // The boxes and radio buttons are wired to clicked, which setChecked does not emit, so
    // Form_Fill can set them without running their handlers. The number edits report through
    // OnChange instead, and their handlers rely on the Filling test.
    connect(CheckBox_OBD_Err_Clr_On, &QCheckBox::clicked, this, [this] { Clear_On_Click(); });
    connect(RadioButton_OBD_Err_All, &QRadioButton::clicked, this, [this] { Mode_Click(); });
    connect(RadioButton_OBD_Err_Sel, &QRadioButton::clicked, this, [this] { Mode_Click(); });
    connect(CheckBox_OBD_Err_CNT, &QCheckBox::clicked, this, [this] { Counter_On_Click(); });
    connect(Button_OBD_Err_Cnt_Clr, &QPushButton::clicked, this, [] { OBD_Err_Counter_Clear(); });
    connect(SpinEditFloat_OBD_Err_TMR, &TSpinEditFloat::OnChange, this, [this] { Timer_Change(); });
    connect(SpinEditFloat_OBD_Err_RPM, &TSpinEditFloat::OnChange, this, [this] { RPM_Change(); });
    connect(SpinEditFloat_OBD_Err_NUM, &TSpinEditFloat::OnChange, this, [this] { Number_Change(); });
    connect(Button_OBD_Err_Add, &QPushButton::clicked, this, [this] { List_Add_Click(); });
    connect(Button_OBD_Err_Del, &QPushButton::clicked, this, [this] { List_Delete_Click(); });
    connect(Button_OBD_Err_Clr, &QPushButton::clicked, this, [this] { List_Clear_Click(); });
    connect(ListBox_OBD_Err_List, &QListWidget::currentRowChanged, this, [this](int row) { List_Entry_Click(row); });
    connect(Button_List_Errors, &QPushButton::clicked, this, [this] { Add_Read_Click(); });
    connect(Button_Read_Errors, &QPushButton::clicked, this, [] { OBD_Errors_Read(); });
    connect(Button_Clear_Errors, &QPushButton::clicked, this, [] { OBD_Errors_Clear_Ask(); });

    OBD_Toggle_On_Label(Label_OBD_Err_Clr_On, CheckBox_OBD_Err_Clr_On);
    OBD_Toggle_On_Label(Label_OBD_Err_CNT, CheckBox_OBD_Err_CNT);
    OBD_Select_On_Label(Label_OBD_Err_All, RadioButton_OBD_Err_All);
    OBD_Select_On_Label(Label_OBD_Err_Sel, RadioButton_OBD_Err_Sel);
}

// Switches the condition controls as one set. The clearing switch itself is not in it: disabled
// along with the rest, it could not be used to turn the conditions on again. The group with the
// code list is not in it either, as Form_Fill enables that by the firmware.
void TForm_OBD_Err_Set::Conditions_Enable(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             RadioButton_OBD_Err_All, Label_OBD_Err_All, RadioButton_OBD_Err_Sel, Label_OBD_Err_Sel,
             CheckBox_OBD_Err_CNT, Label_OBD_Err_CNT, Label_OBD_Err_CNT_Data, Button_OBD_Err_Cnt_Clr,
             SpinEditFloat_OBD_Err_TMR, Label_OBD_Err_TMR, SpinEditFloat_OBD_Err_RPM, Label_OBD_Err_RPM,
             SpinEditFloat_OBD_Err_NUM, Label_OBD_Err_NUM})
        w->setEnabled(on);
}

void TForm_OBD_Err_Set::Form_Fill()
{
    const Config_Class &c = Config_Object;
    // Stays up for the whole fill. A change reported by a number edit would otherwise reach its
    // handler, which would store the value again and schedule a send of settings that nobody
    // changed.
    Filling = true;
    const bool available = FW_Level_82_Big();
    CheckBox_OBD_Err_Clr_On->setEnabled(available);
    Label_OBD_Err_Clr_On->setEnabled(available);
    CheckBox_OBD_Err_Clr_On->setChecked(c.OBD_ERR_Clear_ON);
    // With both flags stored the second call wins, because checking Sel unchecks All. With only
    // Sel stored, the first call cannot clear an All that is still checked, and it is the second
    // call that does so.
    RadioButton_OBD_Err_All->setChecked(c.OBD_ERR_Clr_All_ON);
    RadioButton_OBD_Err_Sel->setChecked(c.OBD_ERR_Clr_Sel_ON);
    // An auto-exclusive group refuses to uncheck its checked button, so after an earlier fill with
    // All on, setChecked(false) alone would leave All showing. Exclusion is lifted for both
    // buttons, the marks are cleared, and exclusion is restored so that later clicks choose one
    // mode again.
    if (!c.OBD_ERR_Clr_All_ON && !c.OBD_ERR_Clr_Sel_ON) {
        // Neither mode stored: the radio group shows none.
        RadioButton_OBD_Err_All->setAutoExclusive(false);
        RadioButton_OBD_Err_Sel->setAutoExclusive(false);
        RadioButton_OBD_Err_All->setChecked(false);
        RadioButton_OBD_Err_Sel->setChecked(false);
        RadioButton_OBD_Err_All->setAutoExclusive(true);
        RadioButton_OBD_Err_Sel->setAutoExclusive(true);
    }
    CheckBox_OBD_Err_CNT->setChecked(c.OBD_ERR_Counter_ON);
    Counter_Show();
    SpinEditFloat_OBD_Err_TMR->Set_Position(c.OBD_ERR_Timer);
    SpinEditFloat_OBD_Err_RPM->Set_Position(c.OBD_ERR_RPM);
    SpinEditFloat_OBD_Err_NUM->Set_Position(c.OBD_ERR_Number);
    Conditions_Enable(c.OBD_ERR_Clear_ON);
    GroupBox_OBD_Err_Clr->setEnabled(available);
    Button_List_Errors->setEnabled(available);
    List_Fill();
    Filling = false;
    OBD_Err_State.Set_Filled = true;
    // The settings reply and the configuration pages refill the window while it is filled.
    Diagnostics_Data.OBD_Err_Clear_Refresh = true;
}

void TForm_OBD_Err_Set::Counter_Show()
{
    Label_OBD_Err_CNT_Data->setText(QString::number(Config_Object.OBD_ERR_Counter));
}

void TForm_OBD_Err_Set::List_Fill()
{
    // Rebuilding can move the current row; with the signals held back List_Entry_Click does not
    // run, and the description on show stays.
    const QSignalBlocker block(ListBox_OBD_Err_List);
    ListBox_OBD_Err_List->clear();
    // Slots count from 1 and rows from 0, so slot 1 becomes row 0. Whatever turns a row back into
    // a slot has to add the 1, as List_Delete_Click and List_Entry_Click do.
    for (int n = 1; n <= OBD_Err_List_Count(); ++n)
        ListBox_OBD_Err_List->addItem(DTC_Text_Format(Decoders.OBD_ERR_Codes[n]));
}

void TForm_OBD_Err_Set::Code_Show()
{
    const QString text = DTC_Text_Format(OBD_Err_State.Edit_Code);
    for (int i = 0; i < 5; ++i)
        Code_Panels[size_t(i)]->setText(text.mid(i, 1));
    {
        // The description memo is about to describe the edited code, so a row left selected would
        // no longer match it. Clearing the current row also lets a later click on the same row
        // count as a change and bring its description back, since currentRowChanged reports
        // changes only.
        const QSignalBlocker block(ListBox_OBD_Err_List);
        ListBox_OBD_Err_List->setCurrentRow(-1);
        ListBox_OBD_Err_List->clearSelection();
    }
    const QString description = DTC_Description(OBD_Err_State.Edit_Code);
    Memo_OBD_Err_Description->setPlainText(description.isEmpty() ? LNG_Text("Label_OBD_Err_No_Found") : description);
}

void TForm_OBD_Err_Set::Read_Codes_Show()
{
    Memo_OBD_Description->setPlainText(DTC_Records_Show().join(QLatin1Char('\n')));
}

void TForm_OBD_Err_Set::Texts_Apply()
{
    Apply_User_Font(this, true, true, true, true, true);
    Apply_Caption();
    // Picks the setter by the real type of the control, as a group box has a title where labels
    // and buttons have a text. A widget of another kind is passed over without notice.
    const auto set = [](QWidget *w, const QString &text) {
        if (auto *label = qobject_cast<QLabel *>(w))
            label->setText(text);
        else if (auto *button = qobject_cast<QPushButton *>(w))
            button->setText(text);
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            group->setTitle(text);
    };
    set(Label_OBD_Err_Clr_On, LNG_Text("Label_OBD_Err_Clr_On"));
    set(Label_OBD_Err_All, LNG_Text("Label_OBD_Err_All"));
    set(Label_OBD_Err_Sel, LNG_Text("Label_OBD_Err_Select"));
    set(Label_OBD_Err_TMR, LNG_Text("Label_OBD_Err_TMR") + QStringLiteral(", ") + LNG_Text("Dim_Sec_Long"));
    set(Button_OBD_Err_Cnt_Clr, LNG_Text("Button_OBD_Err_Cnt_Clr"));
    set(Label_OBD_Err_CNT, LNG_Text("Label_OBD_Err_CNT"));
    set(Label_OBD_Err_NUM, LNG_Text("Label_OBD_Err_NUM"));
    set(Label_OBD_Err_RPM, LNG_Text("Label_OBD_Err_RPM") + QStringLiteral(" <"));
    set(GroupBox_OBD_Err_Code, LNG_Text("ERR_Code_Error"));
    set(GroupBox_OBD_Err_Clr, LNG_Text("GroupBox_OBD_Err_Clr"));
    set(Button_OBD_Err_Clr, LNG_Text("Cleaning"));
    set(Button_OBD_Err_Del, LNG_Text("Delete"));
    set(Button_OBD_Err_Add, LNG_Text("Add"));
    set(GroupBox_OBD_Err, LNG_Text("OBD_Errors"));
    set(Button_Read_Errors, LNG_Text("OBD_Read"));
    set(Button_Clear_Errors, LNG_Text("OBD_Clear"));
    set(Button_List_Errors, LNG_Text("Button_List_Errors"));
    const auto hint = [](std::initializer_list<QWidget *> controls, const char *key) {
        for (QWidget *w : controls)
            w->setToolTip(LNG_Text(key));
    };
    hint({Label_OBD_Err_Clr_On, CheckBox_OBD_Err_Clr_On}, "OBD_Err_Clr_On_Hint");
    hint({Label_OBD_Err_All, RadioButton_OBD_Err_All}, "OBD_Err_All_Hint");
    hint({Label_OBD_Err_Sel, RadioButton_OBD_Err_Sel}, "OBD_Err_Sel_Hint");
    hint({Label_OBD_Err_TMR}, "OBD_Err_TMR_Hint");
    hint({Label_OBD_Err_CNT, Label_OBD_Err_CNT_Data}, "OBD_Err_CNT_Hint");
    hint({Label_OBD_Err_NUM}, "OBD_Err_NUM_Hint");
    hint({Label_OBD_Err_RPM}, "OBD_Err_RPM_Hint");
    hint({Button_OBD_Err_Clr}, "OBD_Err_Clr_Hint");
    hint({Button_OBD_Err_Del}, "OBD_Err_Del_Hint");
    hint({Button_OBD_Err_Add}, "OBD_Err_Add_Hint");
    hint({Button_Read_Errors}, "Read_Errors_Hint");
    hint({Button_Clear_Errors}, "Clear_Errors_Hint");
    hint({Button_List_Errors}, "List_Errors_Hint");
    Read_Codes_Show();
}

// ---- Handlers ------------------------------------------------------------------------------------

void TForm_OBD_Err_Set::Clear_On_Click()
{
    if (Filling)
        return;
    Config_Object.OBD_ERR_Clear_ON = CheckBox_OBD_Err_Clr_On->isChecked();
    Conditions_Enable(Config_Object.OBD_ERR_Clear_ON);
    OBD_Err_Send_Later();
    OBD_Errors_Read();
}

void TForm_OBD_Err_Set::Mode_Click()
{
    if (Filling)
        return;
    // Both flags are stored whichever button was clicked, so the pair stays exclusive: a click on
    // Sel stores All as false and Sel as true. This also ends the state in which neither was set.
    Config_Object.OBD_ERR_Clr_All_ON = RadioButton_OBD_Err_All->isChecked();
    Config_Object.OBD_ERR_Clr_Sel_ON = RadioButton_OBD_Err_Sel->isChecked();
    List_Fill();
    OBD_Err_Send_Later();
}

void TForm_OBD_Err_Set::Counter_On_Click()
{
    if (Filling)
        return;
    Config_Object.OBD_ERR_Counter_ON = CheckBox_OBD_Err_CNT->isChecked();
    OBD_Err_Send_Later();
}

void TForm_OBD_Err_Set::Timer_Change()
{
    if (Filling)
        return;
    Config_Object.OBD_ERR_Timer = SpinEditFloat_OBD_Err_TMR->SPF_Clamp(SpinEditFloat_OBD_Err_TMR->Position());
    OBD_Err_Send_Later();
}

void TForm_OBD_Err_Set::RPM_Change()
{
    if (Filling)
        return;
    // The edit was built with the limits 500 and 4000, so a position of 4500 would be stored as
    // 4000.
    Config_Object.OBD_ERR_RPM = SpinEditFloat_OBD_Err_RPM->SPF_Clamp(SpinEditFloat_OBD_Err_RPM->Position());
    OBD_Err_Send_Later();
}

void TForm_OBD_Err_Set::Number_Change()
{
    if (Filling)
        return;
    Config_Object.OBD_ERR_Number = SpinEditFloat_OBD_Err_NUM->SPF_Clamp(SpinEditFloat_OBD_Err_NUM->Position());
    OBD_Err_Send_Later();
}

void TForm_OBD_Err_Set::Code_Step(OBD_Err_Char character, int step)
{
    // Only the edited code changes here, so nothing is sent; the list takes the code when
    // List_Add_Click runs.
    OBD_Err_State.Edit_Code = OBD_Err_Code_Step(OBD_Err_State.Edit_Code, character, step);
    Code_Show();
}

void TForm_OBD_Err_Set::List_Add_Click()
{
    // A code that is not taken leaves the list as it was, so there is nothing to redraw or send.
    if (!OBD_Err_List_Add(OBD_Err_State.Edit_Code))
        return;
    List_Fill();
    OBD_Err_Send_Later();
}

void TForm_OBD_Err_Set::List_Delete_Click()
{
    // Turns the row into a slot: row 4 is slot 5. With no current row, currentRow is -1 and the
    // slot passed is 0, which lies below the first one.
    if (!OBD_Err_List_Delete(ListBox_OBD_Err_List->currentRow() + 1))
        return;
    List_Fill();
    OBD_Err_Send_Later();
}

void TForm_OBD_Err_Set::List_Clear_Click()
{
    if (!OBD_Err_List_Clear())
        return;
    List_Fill();
    OBD_Err_Send_Later();
}

void TForm_OBD_Err_Set::List_Entry_Click(int row)
{
    // Keeps the array read within the filled slots. A row of -1 arrives when no row is current,
    // and the upper test covers a list in Decoders that has become shorter than the rows still on
    // show.
    if (row < 0 || row >= OBD_Err_List_Count())
        return;
    const QString description = DTC_Description(Decoders.OBD_ERR_Codes[row + 1]);
    Memo_OBD_Err_Description->setPlainText(description.isEmpty() ? LNG_Text("Label_OBD_Err_No_Found") : description);
}

void TForm_OBD_Err_Set::Add_Read_Click()
{
    if (OBD_Err_List_Add_Read() == 0)
        return;
    List_Fill();
    OBD_Err_Send_Later();
}

// ---- Life of the window --------------------------------------------------------------------------

void TForm_OBD_Err_Set::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    // Edit_Code lives outside the form, so without the reset the code of the last visit would come
    // back. Code_Show has to follow the reset to draw the new value. Qt also sends a show event
    // when a minimized window is restored, so the editor starts over then too.
    Form_Fill();
    OBD_Err_State.Edit_Code = 0;
    Code_Show();
    Texts_Apply();
}

void TForm_OBD_Err_Set::hideEvent(QHideEvent *event)
{
    // Both flags drop before the base class handles the event, so the window no longer counts as
    // filled from then on.
    OBD_Err_State.Set_Filled = false;
    Diagnostics_Data.OBD_Err_Clear_Refresh = false;
    TForm_Base::hideEvent(event);
}

void TForm_OBD_Err_Set::changeEvent(QEvent *event)
{
    TForm_Base::changeEvent(event);
    // An activation change arrives on gaining and on losing the activation, and isActiveWindow
    // lets only the gain through. A language switched elsewhere thus shows when the user returns
    // to this window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Texts_Apply();
}

void OBD_Err_Set_Memo_Refill()
{
    // A hidden window can be skipped, because showEvent ends in Texts_Apply, which writes the same
    // memo.
    if (Form_OBD_Err_Set && Form_OBD_Err_Set->isVisible())
        Form_OBD_Err_Set->Read_Codes_Show();
}
