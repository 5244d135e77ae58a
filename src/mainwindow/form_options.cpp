/*
 * Builds the settings window in code, two columns of groups on a fixed panel, and ties each
 * control to a field of the global Settings. Each showing first fills the controls from Settings
 * and then sets fonts and texts; activation repeats only the second part. There is no confirm
 * step: a handler writes its setting at once and then brings the other windows, menus or dependent
 * controls into line. The Filling flag keeps the value handlers from writing back while the
 * controls are being filled, and Options_State records whether the window is open.
 */
#include "mainwindow/form_options.h"
#include "mainwindow/form_ico.h"

#include "core/calibration_interface.h"
#include "core/lng.h"
#include "core_ui/lng_apply.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/form_psw.h"
#include "mainwindow/form_tools.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "core_ui/spin_edit_float.h"
#include "core_ui/user_font.h"
#include "link/decoders.h"
#include "link/wire_format.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/main_window_state.h"
#include "mainwindow/form_tools.h"
#include "mainwindow/layout.h"
#include "mainwindow/skin_manager.h"
#include "mainwindow/small_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

TForm_SET *Form_SET = nullptr;
Options_State_Class Options_State;

namespace {

// The window cannot be resized and the positions below are absolute, so a new row or group has to
// fit into these measures.
constexpr int Form_Width = 561;
constexpr int Form_Height = 401;
constexpr int Row_Height = 19;

QGroupBox *Group(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *group = new QGroupBox(parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(left, top, width, height);
    return group;
}

QLabel *Label(QWidget *parent, const char *name, int left, int top, int width)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(left, top, width, Row_Height);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// A check box and its label on one row; the label's width runs to `right`.
QCheckBox *Check(QWidget *parent, const char *name, const char *label_name, QLabel *&label, int left, int top,
                 int right)
{
    // The box itself has no caption; the text is a separate label 20 to its right, made to act on
    // the box by Label_Target and eventFilter. With left 8 and right 294 the label is 266 wide.
    auto *box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(left, top, 18, Row_Height);
    label = Label(parent, label_name, left + 20, top, right - left - 20);
    return box;
}

TSpinEditFloat *Spin(QWidget *parent, const char *name, int left, int top, int min, int max, int step)
{
    auto *spin = new TSpinEditFloat(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->Precision = 0;
    spin->MinValue = min;
    spin->MaxValue = max;
    spin->Increment = step;
    spin->setGeometry(left, top, 72, 22);
    return spin;
}

QPushButton *Button(QWidget *parent, const char *name, int left, int top, int width, int height)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, width, height);
    return button;
}

// Accepts only the characters 0 to 9. The number conversion alone would also take a sign or
// surrounding spaces, which must not pass as a car ID.
bool All_Digits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A control of the main window by name (nullptr while there is none).
QWidget *Main_Control(const char *name)
{
    // Also null when the main window has no child of that name, so each caller tests the result
    // before using it.
    return Form_Orvix ? Form_Orvix->findChild<QWidget *>(QString::fromLatin1(name)) : nullptr;
}

void Base_Colour(QWidget *control, bool changed)
{
    QPalette palette = control->palette();
    // The unmarked colour is read from the application's palette on each call rather than
    // remembered, so it follows a palette changed since the last call.
    const QColor window = QApplication::palette().color(QPalette::Base);
    palette.setColor(QPalette::Base, changed ? TColor_To_QColor(Color_Not_Default) : window);
    control->setPalette(palette);
}

} // namespace

TForm_SET::TForm_SET(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_SET"), QString(), QString(), parent)
{
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(Form_Width, Form_Height);
    Panel_SET = new QFrame(this);
    Panel_SET->setObjectName(QStringLiteral("Panel_SET"));
    Panel_SET->setGeometry(0, 0, Form_Width, Form_Height);
    QWidget *p = Panel_SET;

    // Left column: car files, general switches, car ID, internet, ports.
    const int lw = 300; // column width
    GroupBox_CFG_Data = Group(p, "GroupBox_CFG_Data", 8, 2, lw, 62);
    CheckBox_CFG_Togetheer =
        Check(GroupBox_CFG_Data, "CheckBox_CFG_Togetheer", "Label_CFG_Togetheer", Label_CFG_Togetheer, 8, 18, lw - 6);
    CheckBox_CFG_Send_Immediately = Check(GroupBox_CFG_Data, "CheckBox_CFG_Send_Immediately",
                                          "Label_CFG_Send_Immediately", Label_CFG_Send_Immediately, 8, 38, lw - 6);
    // From here each row takes 20: five rows bring y from 68 to 168 for the car ID group, and the
    // Bluetooth row ends at 319. The reply group is placed from the bottom edge and starts at 325,
    // so one more row in this column would run into it.
    int y = 68;
    CheckBox_English_Menu = Check(p, "CheckBox_English_Menu", "Label_English_Menu", Label_English_Menu, 16, y, lw);
    y += Row_Height + 1;
    CheckBox_CheckPassword = Check(p, "CheckBox_CheckPassword", "Label_checkPassword", Label_checkPassword, 16, y, lw);
    y += Row_Height + 1;
    CheckBox_Show_Tools = Check(p, "CheckBox_Show_Tools", "Label_Show_Tools", Label_Show_Tools, 16, y, lw);
    y += Row_Height + 1;
    CheckBox_ICO_AutoFormat =
        Check(p, "CheckBox_ICO_AutoFormat", "Label_ICO_AutoFormat", Label_ICO_AutoFormat, 16, y, lw);
    y += Row_Height + 1;
    CheckBox_Check_ID = Check(p, "CheckBox_Check_ID", "Label_check_ID", Label_check_ID, 16, y, lw);
    y += Row_Height + 1;

    GroupBox_CFG_Car_ID = Group(p, "GroupBox_CFG_Car_ID", 8, y, lw, 68);
    CheckBox_CFG_Car_Dynamic_ID = Check(GroupBox_CFG_Car_ID, "CheckBox_CFG_Car_Dynamic_ID", "Label_CFG_Car_Dynamic_ID",
                                        Label_CFG_Car_Dynamic_ID, 8, 18, lw - 6);
    Edit_CFG_Car_Dynamic_ID = new QLineEdit(GroupBox_CFG_Car_ID);
    Edit_CFG_Car_Dynamic_ID->setObjectName(QStringLiteral("Edit_CFG_Car_Dynamic_ID"));
    Edit_CFG_Car_Dynamic_ID->setGeometry(28, 40, 72, 22);
    // Five characters are enough for 65535. Values such as 70000 still fit, so the change handler
    // tests the range.
    Edit_CFG_Car_Dynamic_ID->setMaxLength(5);
    Label_CFG_Car_ID_xxxx = Label(GroupBox_CFG_Car_ID, "Label_CFG_Car_ID_xxxx", 106, 41, 120);
    Label_CFG_Car_ID_xxxx->setText(QStringLiteral("1..65535"));
    y += 68 + 4;

    CheckBox_Internet = Check(p, "CheckBox_Internet", "Label_Internet", Label_Internet, 16, y, lw);
    y += Row_Height + 1;
    CheckBox_Receive_News = Check(p, "CheckBox_Receive_News", "Label_Receive_News", Label_Receive_News, 36, y, lw);
    y += Row_Height + 1;
    CheckBox_Receive_UpDate =
        Check(p, "CheckBox_Receive_UpDate", "Label_Receive_Update", Label_Receive_Update, 36, y, lw);
    y += Row_Height + 1;
    CheckBox_BLE_All_Ports = Check(p, "CheckBox_BLE_All_Ports", "Label_BLE_All_Ports", Label_BLE_All_Ports, 16, y, lw);

    GroupBox_Reply_Delay = Group(p, "GroupBox_Reply_Delay", 8, Form_Height - 72 - 4, lw, 72);
    Label_Reply_Delay = Label(GroupBox_Reply_Delay, "Label_Reply_Delay", 10, 20, 200);
    UpDown_Delay_Answer = Spin(GroupBox_Reply_Delay, "UpDown_Delay_Answer", lw - 82, 18, 1, 1000, 5);
    Label_Reply_Number = Label(GroupBox_Reply_Delay, "Label_Reply_Number", 10, 45, 200);
    UpDown_Reply_Number = Spin(GroupBox_Reply_Delay, "UpDown_Reply_Number", lw - 82, 43, 2, 50, 1);

    // Right column: colours, averaging, design, indicator column, calibration scripts, skins.
    const int rx = 8 + lw + 8;
    // With the column starting at 316, rw is 237 and half is 106. The second of two controls side
    // by side then starts at 122 and ends at 228, inside the group.
    const int rw = Form_Width - rx - 8;
    GroupBox_Colors = Group(p, "GroupBox_Colors", rx, 2, rw, 92);
    CheckBox_Colors = Check(GroupBox_Colors, "CheckBox_Colors", "Label_Colors", Label_Colors, 8, 18, rw - 6);
    CheckBox_Colors_Font =
        Check(GroupBox_Colors, "CheckBox_Colors_Font", "Label_Colors_Font", Label_Colors_Font, 8, 38, rw - 6);
    const int half = (rw - 24) / 2;
    Button_Colors_Setting = Button(GroupBox_Colors, "Button_Colors_Setting", 8, 61, half, 25);
    Button_Font_Setting = Button(GroupBox_Colors, "Button_Font_Setting", 16 + half, 61, half, 25);

    GroupBox_Averaging = Group(p, "GroupBox_Averaging", rx, 98, rw, 72);
    CheckBox_AVR_Inject_On = Check(GroupBox_Averaging, "CheckBox_AVR_Inject_On", "Label_AVR_Inject_On",
                                   Label_AVR_Inject_On, 8, 18, rw - 6);
    UpDown_AVR_Inject_On = Spin(GroupBox_Averaging, "UpDown_AVR_Inject_On", 28, 42, 1, 100, 1);

    GroupBox_Design = Group(p, "GroupBox_Design", rx, 174, rw, 62);
    CheckBox_Logo = Check(GroupBox_Design, "CheckBox_Logo", "Label_Logo", Label_Logo, 8, 18, rw - 6);
    CheckBox_F1_Design_Editor = Check(GroupBox_Design, "CheckBox_F1_Design_Editor", "Label_F1_Design_Editor",
                                      Label_F1_Design_Editor, 8, 38, rw - 6);

    GroupBox_IND = Group(p, "GroupBox_IND", rx, 240, rw, 44);
    RadioButton_IND_Left = new QRadioButton(GroupBox_IND);
    RadioButton_IND_Left->setObjectName(QStringLiteral("RadioButton_IND_Left"));
    RadioButton_IND_Left->setGeometry(8, 18, 18, Row_Height);
    Label_IND_Left = Label(GroupBox_IND, "Label_IND_Left", 28, 18, half - 20);
    RadioButton_IND_Right = new QRadioButton(GroupBox_IND);
    RadioButton_IND_Right->setObjectName(QStringLiteral("RadioButton_IND_Right"));
    RadioButton_IND_Right->setGeometry(16 + half, 18, 18, Row_Height);
    Label_IND_Right = Label(GroupBox_IND, "Label_IND_Right", 36 + half, 18, half - 20);

    GroupBox_ACB_ADJ = Group(p, "GroupBox_ACB_ADJ", rx, 288, rw, 50);
    Button_ACB_Script = Button(GroupBox_ACB_ADJ, "Button_ACB_Script", 8, 16, half, 27);
    Button_ADJ_Script = Button(GroupBox_ACB_ADJ, "Button_ADJ_Script", 16 + half, 16, half, 27);

    GroupBox_Skins = Group(p, "GroupBox_Skins", rx, 342, rw, 50);
    CheckBox_Skinned = Check(GroupBox_Skins, "CheckBox_Skinned", "Label_Skinned", Label_Skinned, 8, 20, 8 + half);
    ComboBox_Skins = new QComboBox(GroupBox_Skins);
    ComboBox_Skins->setObjectName(QStringLiteral("ComboBox_Skins"));
    ComboBox_Skins->setGeometry(16 + half, 18, half, 23);
    // The skin controls are built, connected and filled like the others, but their group starts
    // hidden and disabled.
    GroupBox_Skins->setVisible(false);
    GroupBox_Skins->setEnabled(false);

    // Handlers: clicks of the technician only (filling the controls runs none of them).
    const auto on = [this](QAbstractButton *b, void (TForm_SET::*handler)()) {
        // Qt emits clicked for a user's click and for click(), not for setChecked. Handlers can
        // therefore set each other's boxes without starting a chain, but must then write the
        // matching setting themselves.
        QObject::connect(b, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    on(CheckBox_CFG_Togetheer, &TForm_SET::CheckBox_CFG_TogetheerClick);
    on(CheckBox_CFG_Send_Immediately, &TForm_SET::CheckBox_CFG_Send_ImmediatelyClick);
    on(CheckBox_English_Menu, &TForm_SET::CheckBox_English_MenuClick);
    on(CheckBox_CheckPassword, &TForm_SET::CheckBox_CheckPasswordClick);
    on(CheckBox_Show_Tools, &TForm_SET::CheckBox_Show_ToolsClick);
    on(CheckBox_Check_ID, &TForm_SET::CheckBox_Check_IDClick);
    on(CheckBox_CFG_Car_Dynamic_ID, &TForm_SET::CheckBox_CFG_Car_Dynamic_IDClick);
    on(CheckBox_Receive_News, &TForm_SET::CheckBox_Receive_NewsClick);
    on(CheckBox_Receive_UpDate, &TForm_SET::CheckBox_Receive_UpDateClick);
    on(CheckBox_Internet, &TForm_SET::CheckBox_InternetClick);
    on(CheckBox_Colors, &TForm_SET::CheckBox_ColorsClick);
    on(CheckBox_Colors_Font, &TForm_SET::CheckBox_Colors_FontClick);
    on(Button_Colors_Setting, &TForm_SET::Button_Colors_SettingClick);
    on(Button_Font_Setting, &TForm_SET::Button_Font_SettingClick);
    on(CheckBox_AVR_Inject_On, &TForm_SET::CheckBox_AVR_Inject_OnClick);
    on(CheckBox_Logo, &TForm_SET::CheckBox_LogoClick);
    on(CheckBox_F1_Design_Editor, &TForm_SET::CheckBox_F1_Design_EditorClick);
    on(CheckBox_Skinned, &TForm_SET::CheckBox_SkinnedClick);
    on(Button_ACB_Script, &TForm_SET::Button_ACB_ScriptClick);
    on(Button_ADJ_Script, &TForm_SET::Button_ADJ_ScriptClick);
    on(RadioButton_IND_Left, &TForm_SET::RadioButton_INDClick);
    on(RadioButton_IND_Right, &TForm_SET::RadioButton_INDClick);
    on(CheckBox_ICO_AutoFormat, &TForm_SET::CheckBox_ICO_AutoFormatClick);
    on(CheckBox_BLE_All_Ports, &TForm_SET::CheckBox_BLE_All_PortsClick);
    // textEdited comes only from typing, so the handler may correct the text with setText without
    // calling itself.
    QObject::connect(Edit_CFG_Car_Dynamic_ID, &QLineEdit::textEdited, this, [this] { Edit_CFG_Car_Dynamic_IDChange(); });
    // The spin edits are connected through their change signal, not through a click. Their
    // handlers test Filling, so that setting a position in FormShow cannot write back into
    // Settings.
    QObject::connect(UpDown_Delay_Answer, &TSpinEditFloat::OnChange, this, [this] { UpDown_Delay_AnswerChange(); });
    QObject::connect(UpDown_Reply_Number, &TSpinEditFloat::OnChange, this, [this] { UpDown_Reply_NumberChange(); });
    QObject::connect(UpDown_AVR_Inject_On, &TSpinEditFloat::OnChange, this, [this] { UpDown_AVR_Inject_OnChange(); });
    // activated reports only a choice made by the user; clearing, filling and selecting in
    // FormShow do not reach the handler.
    QObject::connect(ComboBox_Skins, &QComboBox::activated, this, [this] { ComboBox_SkinsChange(); });

    // Clicking a label toggles its check box (or checks its radio button).
    for (QLabel *label : Panel_SET->findChildren<QLabel *>())
        if (Label_Target(label)) {
            // The search also goes into the group boxes. Labels without a partner, such as the one
            // giving the ID range, get neither the filter nor the hand cursor.
            label->installEventFilter(this);
            label->setCursor(Qt::PointingHandCursor);
        }
}

QWidget *TForm_SET::Label_Target(QObject *label) const
{
    // This table decides both which labels get the event filter and which button a click on them
    // reaches. A new check box or radio button needs its pair here, or its text will not react to
    // clicks. The table reads the member pointers, so it may be used only after the constructor
    // has made the controls.
    const std::pair<const QLabel *, QAbstractButton *> pairs[] = {
        {Label_CFG_Togetheer, CheckBox_CFG_Togetheer},
        {Label_CFG_Send_Immediately, CheckBox_CFG_Send_Immediately},
        {Label_English_Menu, CheckBox_English_Menu},
        {Label_checkPassword, CheckBox_CheckPassword},
        {Label_Show_Tools, CheckBox_Show_Tools},
        {Label_ICO_AutoFormat, CheckBox_ICO_AutoFormat},
        {Label_check_ID, CheckBox_Check_ID},
        {Label_CFG_Car_Dynamic_ID, CheckBox_CFG_Car_Dynamic_ID},
        {Label_Internet, CheckBox_Internet},
        {Label_Receive_News, CheckBox_Receive_News},
        {Label_Receive_Update, CheckBox_Receive_UpDate},
        {Label_BLE_All_Ports, CheckBox_BLE_All_Ports},
        {Label_Colors, CheckBox_Colors},
        {Label_Colors_Font, CheckBox_Colors_Font},
        {Label_AVR_Inject_On, CheckBox_AVR_Inject_On},
        {Label_Logo, CheckBox_Logo},
        {Label_F1_Design_Editor, CheckBox_F1_Design_Editor},
        {Label_Skinned, CheckBox_Skinned},
        {Label_IND_Left, RadioButton_IND_Left},
        {Label_IND_Right, RadioButton_IND_Right},
    };
    for (const auto &[l, b] : pairs)
        if (l == label)
            return b;
    return nullptr;
}

bool TForm_SET::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the event before the label does, so the enabled state of both label and
    // button has to be tested here; otherwise clicking the text could switch a disabled option.
    // Returning true ends the handling of a release that was used.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        if (auto *button = qobject_cast<QAbstractButton *>(Label_Target(watched)))
            if (button->isEnabled() && static_cast<QWidget *>(watched)->isEnabled()) {
                // Using click() instead of setChecked matters: it emits clicked, so the setting is
                // written just as if the box itself had been pressed.
                if (watched == Label_AVR_Inject_On)
                    Label_AVR_Inject_OnClick();
                else if (qobject_cast<QRadioButton *>(button))
                    button->click(); // checks it (a checked radio button stays checked)
                else
                    button->click();
                return true;
            }
    return TForm_Base::eventFilter(watched, event);
}

// ---- Showing, activation, closing ---------------------------------------------------------------

void TForm_SET::FormShow()
{
    // A reference to the live settings, not a copy: anything that changed a setting while the
    // window was closed shows up at this filling.
    const Settings_Class &s = Settings;
    // Stays set until all controls are filled; the value handlers return early meanwhile, so a
    // half-filled window cannot overwrite the settings it is being filled from.
    Filling = true;
    CheckBox_F1_Design_Editor->setEnabled(s.Service_Mode);
    Label_F1_Design_Editor->setEnabled(s.Service_Mode);

    CheckBox_CFG_Togetheer->setChecked(s.All_Togetheer);
    CheckBox_CFG_Send_Immediately->setChecked(s.Send_Immediately);
    CheckBox_English_Menu->setChecked(s.English_Menu);
    CheckBox_CheckPassword->setChecked(s.CheckPassword);
    CheckBox_Show_Tools->setChecked(s.GEN_Tools_Show);
    CheckBox_Check_ID->setChecked(s.Check_ID);
    CheckBox_CFG_Car_Dynamic_ID->setChecked(s.Dynamic_ID);
    CheckBox_Receive_News->setChecked(s.Receive_News);
    CheckBox_Receive_UpDate->setChecked(s.Receive_UpDate);
    CheckBox_Internet->setChecked(s.Internet_On);
    CheckBox_Colors->setChecked(s.Colors_ON);
    CheckBox_Colors_Font->setChecked(s.Colors_OFF);
    CheckBox_AVR_Inject_On->setChecked(s.AVR_Inject_On);
    CheckBox_Logo->setChecked(s.Logo_ON);
    CheckBox_F1_Design_Editor->setChecked(s.F1_Designer_On);
    CheckBox_Skinned->setChecked(s.Skin_On);
    RadioButton_IND_Left->setChecked(!s.IND_Location);
    RadioButton_IND_Right->setChecked(s.IND_Location);
    CheckBox_ICO_AutoFormat->setChecked(s.ICO_AutoFormat_On);
    CheckBox_BLE_All_Ports->setChecked(s.BLE_All_Ports);
    UpDown_Delay_Answer->Set_Position(s.Delay_Answer);
    UpDown_Reply_Number->Set_Position(s.Reply_Number);
    // Compares the stored settings with their defaults, not the edits, so it works although
    // Filling is set.
    Reply_Colours();

    UpDown_AVR_Inject_On->setEnabled(s.AVR_Inject_On);
    UpDown_AVR_Inject_On->MaxValue = 100;
    UpDown_AVR_Inject_On->Set_Position(s.AVR_Inject_Max);

    ComboBox_Skins->clear();
    if (Form_Orvix && Form_Orvix->sSkinManager)
        ComboBox_Skins->addItems(Form_Orvix->sSkinManager->Skin_Names());
    const QString skin = s.Skin_Data.trimmed();
    // The match ignores upper and lower case. A stored skin that the manager does not list is
    // added to the box so that it still shows as the selection; an empty name leaves the index at
    // -1 and nothing selected.
    int index = ComboBox_Skins->findText(skin, Qt::MatchFixedString);
    if (index < 0 && !skin.isEmpty()) {
        ComboBox_Skins->addItem(skin);
        index = ComboBox_Skins->count() - 1;
    }
    ComboBox_Skins->setCurrentIndex(index);

    Settings.ACB_Active = true;
    // The row appears only when the option was already on at opening. Switching it off leaves the
    // row in place until the next showing, so the click can still be taken back.
    CheckBox_BLE_All_Ports->setVisible(s.BLE_All_Ports);
    Label_BLE_All_Ports->setVisible(s.BLE_All_Ports);

    // The car ID edit: empty while the ID follows the car file, else the fixed ID.
    Car_ID_Enable();
    // The placeholder xxxx stands for a stored ID outside 1..65535. It is only text in the edit;
    // Word_ID keeps its value until the technician types.
    if (s.Dynamic_ID)
        Edit_CFG_Car_Dynamic_ID->clear();
    else if (s.Word_ID >= 1 && s.Word_ID <= 65535)
        Edit_CFG_Car_Dynamic_ID->setText(QString::number(s.Word_ID));
    else
        Edit_CFG_Car_Dynamic_ID->setText(QStringLiteral("xxxx"));
    Filling = false;
    Options_State.Options_Open = true;
}

void TForm_SET::FormActivate()
{
    // The font comes first because the hint test at the end measures each text in the label's
    // current font.
    Apply_User_Font(this, UF_All);
    // The setting is taken from the check box, not the other way round, so FormShow must have
    // filled the box before the first call.
    Settings.Colors_OFF = CheckBox_Colors_Font->isChecked();
    LNG_Load();
    // Looks a text up by its key. All lookups have to stay between LNG_Load and LNG_Free.
    const auto T = [](const char *key) { return LNG_Text_Or_Key(QString::fromLatin1(key)); };
    setWindowTitle(LNG_Menu_Text_Or_Key(QStringLiteral("TabSheet_Settings")));
    GroupBox_CFG_Data->setTitle(T("GroupBox_Config_Files"));
    Label_CFG_Togetheer->setText(T("CheckBox_SaveLoadData"));
    Label_Show_Tools->setText(T("CheckBox_Show_Tools"));
    Label_CFG_Send_Immediately->setText(T("CheckBox_Transmit_Now"));
    Label_English_Menu->setText(T("Label_English_Menu"));
    Label_checkPassword->setText(T("CheckBox_checkPassword"));
    GroupBox_Averaging->setTitle(T("Label_GEN_Averaging"));
    Label_AVR_Inject_On->setText(T("Label_GEN_PETROL") + QStringLiteral(", ") + T("Label_GEN_GAS"));
    GroupBox_Colors->setTitle(T("Color"));
    Label_Colors->setText(T("Turn_On_Off"));
    Label_Colors_Font->setText(T("Colors_Text_Font"));
    Button_Colors_Setting->setText(T("Color"));
    Button_Font_Setting->setText(T("Font"));
    GroupBox_Design->setTitle(T("GroupBox_Design"));
    Label_Logo->setText(T("Logo"));
    Label_F1_Design_Editor->setText(T("Label_F1_Design_Editor"));
    GroupBox_Skins->setTitle(T("GroupBox_Skins"));
    Label_Skinned->setText(T("Label_Skinned"));
    Button_ACB_Script->setText(T("TabSheet_ACB_AutoCalibration"));
    Button_ADJ_Script->setText(T("TabSheet_ACB_Adjustment"));
    GroupBox_IND->setTitle(T("GroupBox_IND"));
    Label_IND_Left->setText(T("Label_IND_Left"));
    Label_IND_Right->setText(T("Label_IND_Right"));
    Label_check_ID->setText(T("Label_check_ID"));
    Label_Receive_News->setText(T("FTP_News"));
    Label_Receive_Update->setText(T("FTP_UpDate"));
    Label_Internet->setText(T("Label_Internet"));
    GroupBox_Reply_Delay->setTitle(T("GroupBox_Setup_Ports") + QStringLiteral("-") + T("GroupBox_Reply_Delay"));
    Label_Reply_Number->setText(T("Number"));
    Label_Reply_Delay->setText(T("GroupBox_Reply_Delay"));
    Label_BLE_All_Ports->setText(T("Label_All_Ports") + QStringLiteral(" Bluetooth"));
    GroupBox_CFG_Car_ID->setTitle(T("GroupBox_CFG_Car_ID"));
    Label_CFG_Car_Dynamic_ID->setText(T("Label_CFG_Car_Dynamic_ID"));
    Label_ICO_AutoFormat->setText(T("Label_ICO_AutoFormat"));
    LNG_Free();
    // A text longer than its place shows whole as the hint.
    for (QLabel *label : Panel_SET->findChildren<QLabel *>())
        label->setToolTip(label->fontMetrics().horizontalAdvance(label->text()) > label->width() ? label->text()
                                                                                                : QString());
}

void TForm_SET::FormClose()
{
    Options_State.Options_Open = false;
}

void TForm_SET::showEvent(QShowEvent *event)
{
    // The order is needed: FormActivate writes the font colour switch back from its check box,
    // which holds the stored value only after FormShow has run.
    TForm_Base::showEvent(event);
    FormShow();
    FormActivate();
}

// The closing step hangs on the hide event, so the open flag is cleared whether the window is
// closed or merely hidden.
void TForm_SET::hideEvent(QHideEvent *event)
{
    FormClose();
    TForm_Base::hideEvent(event);
}

void TForm_SET::changeEvent(QEvent *event)
{
    TForm_Base::changeEvent(event);
    // The event also comes when the window loses activation; only gaining it refreshes the texts.
    // A language or font changed in another window is thus picked up on return.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// ---- Handlers -------------------------------------------------------------------------------------

void TForm_SET::CheckBox_CFG_TogetheerClick()
{
    Settings.All_Togetheer = CheckBox_CFG_Togetheer->isChecked();
}

void TForm_SET::CheckBox_CFG_Send_ImmediatelyClick()
{
    Settings.Send_Immediately = CheckBox_CFG_Send_Immediately->isChecked();
    // The tool window's transmit and receive buttons come and go with the setting at once.
    TLS_Arrange();
}

void TForm_SET::CheckBox_English_MenuClick()
{
    Settings.English_Menu = CheckBox_English_Menu->isChecked();
    // The menus are redone straight after the setting is stored, so the switch takes effect while
    // the program runs.
    LNG_Apply_Menus();
    GEN_Update_Caption();
}

void TForm_SET::CheckBox_CheckPasswordClick()
{
    Settings.CheckPassword = CheckBox_CheckPassword->isChecked();
}

void TForm_SET::CheckBox_Show_ToolsClick()
{
    Settings.GEN_Tools_Show = CheckBox_Show_Tools->isChecked();
    if (Settings.GEN_Tools_Show)
        Tools_Window_Show();
    else if (QWidget *tools = Window_By_Name(QStringLiteral("Form_Tools")); tools && tools->isVisible())
        tools->close();
}

// Two switches act together. Without Check_ID the whole group is disabled; with it, the number can
// be edited only while Dynamic_ID is off. The states are read from Settings, so a handler must
// store its switch before calling this.
void TForm_SET::Car_ID_Enable()
{
    const Settings_Class &s = Settings;
    CheckBox_CFG_Car_Dynamic_ID->setEnabled(s.Check_ID);
    Label_CFG_Car_Dynamic_ID->setEnabled(s.Check_ID);
    Edit_CFG_Car_Dynamic_ID->setEnabled(s.Check_ID && !s.Dynamic_ID);
    Label_CFG_Car_ID_xxxx->setEnabled(s.Check_ID && !s.Dynamic_ID);
}

void TForm_SET::CheckBox_Check_IDClick()
{
    Settings.Check_ID = CheckBox_Check_ID->isChecked();
    Car_ID_Enable();
}

void TForm_SET::CheckBox_CFG_Car_Dynamic_IDClick()
{
    Settings.Dynamic_ID = CheckBox_CFG_Car_Dynamic_ID->isChecked();
    Car_ID_Enable();
    // Leaving the dynamic mode puts the stored ID into an empty edit. Text already there is kept,
    // and an ID out of range leaves the edit empty.
    if (!Settings.Dynamic_ID && Settings.Word_ID >= 1 && Settings.Word_ID <= 65535
        && Edit_CFG_Car_Dynamic_ID->text().isEmpty())
        Edit_CFG_Car_Dynamic_ID->setText(QString::number(Settings.Word_ID));
}

void TForm_SET::Edit_CFG_Car_Dynamic_IDChange()
{
    // Typing counts only while a fixed ID is in use, the same condition under which Car_ID_Enable
    // enables the edit.
    if (Filling || !Settings.Check_ID || Settings.Dynamic_ID)
        return;
    const QString text = Edit_CFG_Car_Dynamic_ID->text();
    if (All_Digits(text)) {
        bool ok = false;
        const qlonglong value = text.toLongLong(&ok);
        // Each keystroke that leaves a valid number is stored at once: typing 123 stores 1, then
        // 12, then 123.
        if (ok && value >= 1 && value <= 65535) {
            Settings.Word_ID = std::int32_t(value);
            return;
        }
        // Digits out of range put back the last stored ID. Typing 65536 stores 6553 after the
        // fourth digit; the fifth makes the number too large, and the edit returns to 6553.
        Edit_CFG_Car_Dynamic_ID->setText(QString::number(Settings.Word_ID));
        return;
    }
    // Reached for an empty edit or a character that is not a digit. The ID then becomes
    // Word_ID_Fallback, unless it equals Controller_Car_ID, which is kept; the edit shows
    // whichever resulted. Deleting the last digit also ends up here.
    if (Settings.Word_ID != Controller_Car_ID)
        Settings.Word_ID = Word_ID_Fallback;
    Edit_CFG_Car_Dynamic_ID->setText(QString::number(Settings.Word_ID));
}

void TForm_SET::CheckBox_Receive_NewsClick()
{
    Settings.Receive_News = CheckBox_Receive_News->isChecked();
    // News needs the internet switch, so turning it on turns that on too. setChecked runs no click
    // handler, hence the setting is written beside the box. Turning news off leaves the internet
    // switch as it is.
    if (Settings.Receive_News) {
        CheckBox_Internet->setChecked(true);
        Settings.Internet_On = true;
    }
}

void TForm_SET::CheckBox_Receive_UpDateClick()
{
    Settings.Receive_UpDate = CheckBox_Receive_UpDate->isChecked();
    // Follows the same rule as the news switch. Together with CheckBox_InternetClick this keeps
    // either of the two from being on without the internet after a click.
    if (Settings.Receive_UpDate) {
        CheckBox_Internet->setChecked(true);
        Settings.Internet_On = true;
    }
}

void TForm_SET::CheckBox_InternetClick()
{
    Settings.Internet_On = CheckBox_Internet->isChecked();
    // The reverse direction: switching the internet off clears both dependent options, boxes and
    // settings alike. Switching it on again does not bring them back.
    if (!Settings.Internet_On) {
        CheckBox_Receive_News->setChecked(false);
        CheckBox_Receive_UpDate->setChecked(false);
        Settings.Receive_News = false;
        Settings.Receive_UpDate = false;
    }
}

// Marks a reply edit by its background while its setting differs from the default. Because it
// reads Settings, the handlers store the new value first and call this afterwards.
void TForm_SET::Reply_Colours()
{
    Base_Colour(UpDown_Delay_Answer, Settings.Delay_Answer != Delay_Answer_Default);
    Base_Colour(UpDown_Reply_Number, Settings.Reply_Number != Reply_Number_Default);
}

void TForm_SET::UpDown_Delay_AnswerChange()
{
    // An edit emptied during typing is no value yet; the last setting stays in force until digits
    // follow.
    if (Filling || UpDown_Delay_Answer->text().isEmpty())
        return;
    // The edit corrects a value outside its range itself; the setting never takes one.
    Settings.Delay_Answer = UpDown_Delay_Answer->SPF_Clamp(UpDown_Delay_Answer->Position());
    Reply_Colours();
}

void TForm_SET::UpDown_Reply_NumberChange()
{
    if (Filling)
        return;
    Settings.Reply_Number = UpDown_Reply_Number->SPF_Clamp(UpDown_Reply_Number->Position());
    Reply_Colours();
}

// Shared entry for the colour switch, usable without the options window. The check box is brought
// into line only when it differs, and setChecked emits no clicked, so this does not come back
// through CheckBox_ColorsClick.
void Options_Colors_Switch(bool on)
{
    Settings.Colors_ON = on;
    if (Form_SET && Form_SET->CheckBox_Colors->isChecked() != on)
        Form_SET->CheckBox_Colors->setChecked(on);
    // Recolouring the main window ends with the colour editor's refresh.
    Color_Apply_Main();
}

void TForm_SET::Colour_Switches_Changed()
{
    // The reply edits are marked after the main recolouring, so their colours are taken from the
    // application palette as it stands then.
    Color_Apply_Main();
    Reply_Colours();
}

void TForm_SET::CheckBox_ColorsClick()
{
    Options_Colors_Switch(CheckBox_Colors->isChecked());
    Reply_Colours();
}

void TForm_SET::CheckBox_Colors_FontClick()
{
    Settings.Colors_OFF = CheckBox_Colors_Font->isChecked();
    Colour_Switches_Changed();
}

void TForm_SET::Button_Colors_SettingClick()
{
    Show_Centred(Window_By_Name(QStringLiteral("Form_Color")));
}

void TForm_SET::Button_Font_SettingClick()
{
    // Goes through the main window's own menu action, so the button and the menu run the same
    // code. Without a main window the button does nothing.
    if (Form_Orvix && Form_Orvix->Menu_Tools_Font)
        Form_Orvix->Menu_Tools_Font->trigger();
}

void TForm_SET::CheckBox_AVR_Inject_OnClick()
{
    Settings.AVR_Inject_On = CheckBox_AVR_Inject_On->isChecked();
    // The limit can be edited only while averaging is on; its value in Settings is kept when
    // averaging is switched off.
    UpDown_AVR_Inject_On->setEnabled(Settings.AVR_Inject_On);
    // The averaging button of the main window shows the same switch.
    if (QWidget *button = Main_Control("Button_GEN_AVR"))
        if (auto *b = qobject_cast<QAbstractButton *>(button))
            b->setChecked(Settings.AVR_Inject_On);
}

void TForm_SET::Label_AVR_Inject_OnClick()
{
    // Clicking the box, instead of changing the setting here, lets CheckBox_AVR_Inject_OnClick
    // bring the limit edit and the main window's button along.
    CheckBox_AVR_Inject_On->click();
}

void TForm_SET::UpDown_AVR_Inject_OnChange()
{
    if (Filling)
        return;
    // The limit is passed through SPF_Clamp with the edit's own range, 1 to 100 as set in the
    // constructor and FormShow.
    Settings.AVR_Inject_Max = UpDown_AVR_Inject_On->SPF_Clamp(UpDown_AVR_Inject_On->Position());
}

void TForm_SET::CheckBox_LogoClick()
{
    Settings.Logo_ON = CheckBox_Logo->isChecked();
}

void TForm_SET::CheckBox_F1_Design_EditorClick()
{
    Settings.F1_Designer_On = CheckBox_F1_Design_Editor->isChecked();
    if (QWidget *save = Main_Control("Button_F1_Save")) {
        save->setVisible(Settings.F1_Designer_On);
        // The save button shows with the switch but can be pressed only when the main window is
        // not set to full screen.
        save->setEnabled(!Settings.Full_Screen);
    }
    // The edit panel is hidden on either change of the switch, so turning the editor on does not
    // leave an earlier panel showing.
    if (QWidget *edit = Main_Control("Panel_Gen_F1_Edit"))
        edit->hide();
}

void TForm_SET::CheckBox_SkinnedClick()
{
    QAction *action = Form_Orvix ? Form_Orvix->ActionSkinned : nullptr;
    // With a main window the new state is the opposite of its menu action, not the state of the
    // clicked box. If the action is on, Skin_On becomes false whatever the box shows, and the box
    // is then set to match. Without an action the box decides.
    Settings.Skin_On = action ? !action->isChecked() : CheckBox_Skinned->isChecked();
    if (action)
        action->setChecked(Settings.Skin_On);
    CheckBox_Skinned->setChecked(Settings.Skin_On);
    // Box and label stay disabled until Options_Skin_Enable is called, so a quick second click
    // cannot reverse the switch while the posted action is still to come.
    CheckBox_Skinned->setEnabled(false);
    Label_Skinned->setEnabled(false);
    UI_Action_Post(2, 500);
}

void TForm_SET::Options_Skin_Enable()
{
    CheckBox_Skinned->setEnabled(true);
    Label_Skinned->setEnabled(true);
}

void TForm_SET::ComboBox_SkinsChange()
{
    const QString name = ComboBox_Skins->currentText();
    const QString current = Form_Orvix && Form_Orvix->sSkinManager ? Form_Orvix->sSkinManager->SkinName() : QString();
    // Choosing the skin already in use changes nothing; both names are compared without
    // surrounding spaces. Without a skin manager the current name is empty, so a name other than
    // blanks goes on.
    if (name.isEmpty() || name.trimmed() == current.trimmed())
        return;
    Settings.Skin_Data = name;
    Skin_Manager_Skin(name);
    Calibration_UI_Actions().RPM_Reference_Colour_Remember();
    UI_Action_Post(4, 200);
}

void TForm_SET::Button_ACB_ScriptClick()
{
    // The two script windows exclude each other: the other one is closed before this one opens.
    // The options window closes last, which clears Options_Open through its hide event.
    if (QWidget *adj = Window_By_Name(QStringLiteral("Form_ADJ_Set")); adj && adj->isVisible())
        adj->close();
    Show_Centred(Window_By_Name(QStringLiteral("Form_ACB_Set")));
    close();
}

void TForm_SET::Button_ADJ_ScriptClick()
{
    // The mirror image of Button_ACB_ScriptClick, with the two windows exchanged.
    if (QWidget *acb = Window_By_Name(QStringLiteral("Form_ACB_Set")); acb && acb->isVisible())
        acb->close();
    Show_Centred(Window_By_Name(QStringLiteral("Form_ADJ_Set")));
    close();
}

void TForm_SET::RadioButton_INDClick()
{
    // Both radio buttons share this handler. They exclude each other because they have the same
    // parent, so the right one alone tells the side: checked means right, unchecked means left.
    Settings.IND_Location = RadioButton_IND_Right->isChecked();
    GEN_Place_Indicator_Column();
}

void TForm_SET::CheckBox_ICO_AutoFormatClick()
{
    Settings.ICO_AutoFormat_On = CheckBox_ICO_AutoFormat->isChecked();
    // The scales are worked out from the setting just stored, so the order of these two lines
    // matters.
    ICO_Set_Trace_Scales();
}

void TForm_SET::CheckBox_BLE_All_PortsClick()
{
    Settings.BLE_All_Ports = CheckBox_BLE_All_Ports->isChecked();
}

void TForm_SET::Car_ID_Check_Apply(const Car_ID_Check_State &state)
{
    // Takes over a state worked out elsewhere: the edit and its range label follow Edit_Enabled,
    // replacing what Car_ID_Enable last set. The text changes only when Edit_Set is true, so what
    // the technician typed is otherwise kept.
    Edit_CFG_Car_Dynamic_ID->setEnabled(state.Edit_Enabled);
    Label_CFG_Car_ID_xxxx->setEnabled(state.Edit_Enabled);
    if (state.Edit_Set) {
        // The former value is saved and restored instead of simply cleared, so that a call made
        // during a filling does not end that filling early.
        const bool filling = Filling;
        Filling = true;
        Edit_CFG_Car_Dynamic_ID->setText(state.Edit_Text);
        Filling = filling;
    }
}
