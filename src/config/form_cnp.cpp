/*
 * Runs the gas consumption window: it edits the consumption fields of Config_Object, shows the
 * live values and paints previews of the switch and the DIN display. The handlers write each
 * change into Config_Object at once, and Button_CNP_SetClick then reports the parameter as
 * changed. CNP_Form_Fill goes the other way, with State.CNP_Filling set so that the handlers store
 * nothing. CNP_Live_Show brings new status values to the labels and previews. CNP_Show_Level_Start
 * opens a count-down which the window's timer runs to zero. The routines find the window through
 * Form_CNP, and the preview layouts have to exist before anything is drawn.
 */
#include "config/form_cnp.h"
#include "config/cfg_page_controls.h"
#include "config/config_implementation_class.h"

#include "config/config_routines.h"

#include "core/globals.h"
#include "core/lng.h"
#include "mainwindow/color_apply.h"
#include "core_ui/spin_edit_float.h"
#include "core_ui/user_font.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/f1_view.h"
#include "mainwindow/form_ico.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/small_dialogs.h"
#include "link/config_editor_data.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>

TForm_CNP *Form_CNP = nullptr;

namespace {

constexpr int Form_Width = 468;
constexpr int Form_Height = 292;
// CNP_Live_Show puts the consumption on the previews only when the live work mode and level mode
// equal these two values.
constexpr int Work_Mode_Gas = 4;
constexpr int Level_Mode_Work = 8;
constexpr std::uint8_t CNP_Parameter = 181;
constexpr std::uint8_t Switch_Button_Action = 1;
// Numbers given to ICO_Show when one of the two live value labels is pressed.
constexpr int ICO_Per_Hour = 18;
constexpr int ICO_Per_Distance = 19;

// Colour items of the lamps: lit green, yellow, red, dark.
constexpr Color_Item_Id Lamp_Green_Item = Color_CFG_Level_Led_Gas;
constexpr Color_Item_Id Lamp_Yellow_Item = Color_CFG_Level_Led_Pet;
constexpr Color_Item_Id Lamp_Red_Item = Color_CFG_Level_Reserve;
constexpr Color_Item_Id Lamp_Off_Item = Color_CFG_Level_Led_Off;

QLabel *New_Label(QWidget *parent, const char *name, QRect place, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text keeps Qt from reading a translated text with angle brackets as markup.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    label->setAlignment(align);
    return label;
}

// The box carries no text of its own. A separate label stands beside it, and eventFilter turns
// clicks on that label into clicks on the box.
QCheckBox *New_Check(QWidget *parent, const char *name, int left, int top)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(left, top, 18, 18);
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

// Qt makes radio buttons with the same parent exclude each other, so the two that form a choice
// must be created in the same group box.
QRadioButton *New_Radio(QWidget *parent, const char *name, int left, int top)
{
    auto *radio = new QRadioButton(parent);
    radio->setObjectName(QString::fromLatin1(name));
    radio->setGeometry(left, top, 18, 18);
    radio->setCursor(Qt::PointingHandCursor);
    return radio;
}

TSpinEditFloat *New_Spin(QWidget *parent, const char *name, QRect place, int min, int max, int step)
{
    auto *spin = new TSpinEditFloat(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->Precision = 0;
    spin->MinValue = min;
    spin->MaxValue = max;
    spin->Increment = step;
    spin->setGeometry(place);
    return spin;
}

QColor Item_Colour(Color_Item_Id item)
{
    return Color_To_QColor(Color_Get(item));
}

QColor Face_Colour()
{
    return Color_To_QColor(Color_Button_Face);
}

// False without a window as well as while it is hidden. FormShow and FormClose keep the flag.
bool Open()
{
    return Form_CNP && Form_CNP->State.CNP_Form_Open;
}

// The text the DIN display of the interactive view shows now.
QString F1_Din_Text()
{
    if (!Form_Orvix)
        return QString();
    // The label is found by its object name: if that name changes in the main window, this returns
    // an empty text and no error appears.
    const auto *label = Form_Orvix->findChild<QLabel *>(QStringLiteral("Label_Gen_F1_Din1"));
    return label ? label->text() : QString();
}

void Show_Picture(QLabel *picture, const QImage &image)
{
    if (picture)
        picture->setPixmap(QPixmap::fromImage(image));
}

// The count-down label and gauge for the tag as it stands.
void Count_Down_Show(TForm_CNP &f)
{
    // QProgressBar ignores a value outside its range, so a negative tag is raised to 0. The range
    // must already fit the tag when this runs.
    f.Gauge_CNP_Show_Level->setValue(std::max(0, f.Timer_Tag));
    f.Label_CNP_Show_Level->setText(
        CNP_Count_Down_Text(f.State.CNP_Show_Level_Text_1, f.Timer_Tag, f.State.CNP_Show_Level_Text_2));
}

} // namespace

// Builds the controls at fixed pixel places, connects them and loads the texts. The settings are
// not read here, as that waits for FormShow. Form_CNP is not set here either: whoever creates the
// window assigns it, and until then the routines below return without doing anything.
TForm_CNP::TForm_CNP(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_CNP"), QStringLiteral("Form_CNP"), QString(), parent)
{
    // CustomizeWindowHint drops the default title bar buttons, so only those listed appear. There
    // is no maximise button, which suits the fixed size.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(Form_Width, Form_Height);
    Panel_CNP = new QFrame(this);
    Panel_CNP->setObjectName(QStringLiteral("Panel_CNP"));
    Panel_CNP->setGeometry(0, 0, Form_Width, Form_Height);
    QWidget *p = Panel_CNP;

    // Left column: on/off, what is shown, the live values and the measurement settings.
    CheckBox_CNP_On = New_Check(p, "CheckBox_CNP_On", 10, 12);
    Label_CNP_On = New_Label(p, "Label_CNP_On", QRect(30, 10, 200, 22));

    GroupBox_CNP_Show_Mode = new QGroupBox(p);
    GroupBox_CNP_Show_Mode->setObjectName(QStringLiteral("GroupBox_CNP_Show_Mode"));
    GroupBox_CNP_Show_Mode->setGeometry(8, 38, 222, 78);
    RadioButton_CNP_Hours = New_Radio(GroupBox_CNP_Show_Mode, "RadioButton_CNP_Hours", 10, 24);
    Label_CNP_Hours = New_Label(GroupBox_CNP_Show_Mode, "Label_CNP_Hours", QRect(30, 22, 96, 22));
    Label_CNP_Hours_Data = New_Label(GroupBox_CNP_Show_Mode, "Label_CNP_Hours_Data", QRect(130, 22, 82, 22),
                                     Qt::AlignRight | Qt::AlignVCenter);
    RadioButton_CNP_Km = New_Radio(GroupBox_CNP_Show_Mode, "RadioButton_CNP_Km", 10, 50);
    Label_CNP_KM = New_Label(GroupBox_CNP_Show_Mode, "Label_CNP_KM", QRect(30, 48, 96, 22));
    Label_CNP_KM_Data = New_Label(GroupBox_CNP_Show_Mode, "Label_CNP_KM_Data", QRect(130, 48, 82, 22),
                                  Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel *data : {Label_CNP_Hours_Data, Label_CNP_KM_Data}) {
        data->setFrameShape(QFrame::StyledPanel);
        data->setFrameShadow(QFrame::Sunken);
        data->setCursor(Qt::PointingHandCursor);
        QFont bold = data->font();
        bold.setBold(true);
        data->setFont(bold);
    }

    // Top edges shared by each label and its edit, 28 pixels apart.
    const int rows[] = {124, 152, 180, 208};
    Label_CNP_RPM = New_Label(p, "Label_CNP_RPM", QRect(8, rows[0], 128, 22));
    SpinEditFloat_CNP_RPM = New_Spin(p, "SpinEditFloat_CNP_RPM", QRect(140, rows[0], 90, 22), 0, 9900, 100);
    Label_CNP_Liters = New_Label(p, "Label_CNP_Liters", QRect(8, rows[1], 128, 22));
    SpinEditFloat_CNP_Liters = New_Spin(p, "SpinEditFloat_CNP_Liters", QRect(140, rows[1], 90, 22), 0, 255, 1);
    Label_CNP_Timer = New_Label(p, "Label_CNP_Timer", QRect(8, rows[2], 128, 22));
    SpinEditFloat_CNP_Timer = New_Spin(p, "SpinEditFloat_CNP_Timer", QRect(140, rows[2], 90, 22), 0, 255, 1);
    Label_CNP_ShowLevel = New_Label(p, "Label_CNP_ShowLevel", QRect(8, rows[3], 128, 22));
    SpinEditFloat_CNP_ShowLevel =
        New_Spin(p, "SpinEditFloat_CNP_ShowLevel", QRect(140, rows[3], 90, 22), 0, 255, 1);

    Button_CNP_Set = new QPushButton(p);
    Button_CNP_Set->setObjectName(QStringLiteral("Button_CNP_Set"));
    Button_CNP_Set->setGeometry(8, 248, 222, 32);
    Button_CNP_Set->setCursor(Qt::PointingHandCursor);

    // Right column: where it is shown, with the two previews.
    GroupBox_CNP_Show_ON = new QGroupBox(p);
    GroupBox_CNP_Show_ON->setObjectName(QStringLiteral("GroupBox_CNP_Show_ON"));
    GroupBox_CNP_Show_ON->setGeometry(240, 8, 220, 276);
    QWidget *g = GroupBox_CNP_Show_ON;
    CheckBox_CNP_RC = New_Check(g, "CheckBox_CNP_RC", 10, 24);
    Label_CNP_RC = New_Label(g, "Label_CNP_RC", QRect(30, 22, 182, 22));
    CheckBox_CNP_DIN = New_Check(g, "CheckBox_CNP_DIN", 10, 48);
    Label_CNP_DIN = New_Label(g, "Label_CNP_DIN", QRect(30, 46, 182, 22));
    Image_RC = New_Label(g, "Image_RC", QRect(10, 76, 110, 190), Qt::AlignCenter);
    Image_RC->setCursor(Qt::PointingHandCursor);
    Image_DIN = New_Label(g, "Image_DIN", QRect(128, 76, 82, 60), Qt::AlignCenter);

    // The count-down covers the two check boxes above the previews.
    Panel_CNP_Show_Level = new QFrame(g);
    Panel_CNP_Show_Level->setObjectName(QStringLiteral("Panel_CNP_Show_Level"));
    // QRect::right() is left + width - 1, so 1 is added to get the edge: 128 + 82 = 210. The panel
    // then starts at x 10 and is 200 wide. Its height is 76 - 18 = 58, so from 16 it ends at 74,
    // just above the pictures.
    const int right = Image_DIN->geometry().right() + 1;
    Panel_CNP_Show_Level->setGeometry(Image_RC->x(), 16, right - Image_RC->x(), Image_RC->y() - 18);
    Panel_CNP_Show_Level->setVisible(false);
    const int pw = Panel_CNP_Show_Level->width();
    Label_CNP_Show_Level = New_Label(Panel_CNP_Show_Level, "Label_CNP_Show_Level", QRect(0, 4, pw, 22), Qt::AlignCenter);
    Gauge_CNP_Show_Level = new QProgressBar(Panel_CNP_Show_Level);
    Gauge_CNP_Show_Level->setObjectName(QStringLiteral("Gauge_CNP_Show_Level"));
    Gauge_CNP_Show_Level->setGeometry(4, 30, pw - 8, 18);
    Gauge_CNP_Show_Level->setTextVisible(false);
    // A range of 0 to 0 would turn the bar into Qt's moving busy indicator, so the maximum is at
    // least 1 even before the first count-down.
    Gauge_CNP_Show_Level->setRange(0, 1);

    // Created idle; CNP_Show_Level_Mode starts and stops it.
    Timer_CNP_Show_Level = new QTimer(this);
    Timer_CNP_Show_Level->setObjectName(QStringLiteral("Timer_CNP_Show_Level"));
    Timer_CNP_Show_Level->setInterval(100);

    // Qt sends clicked for the user's clicks and for click(), but not for setChecked(). Filling
    // the boxes, or one handler ticking the other box, therefore does not set off a second
    // handler.
    connect(CheckBox_CNP_On, &QCheckBox::clicked, this, [this] { CheckBox_CNP_OnClick(); });
    connect(CheckBox_CNP_RC, &QCheckBox::clicked, this, [this] { CheckBox_CNP_RCClick(); });
    connect(CheckBox_CNP_DIN, &QCheckBox::clicked, this, [this] { CheckBox_CNP_DINClick(); });
    connect(RadioButton_CNP_Hours, &QRadioButton::clicked, this, [this] { RadioButton_CNP_Click(); });
    connect(RadioButton_CNP_Km, &QRadioButton::clicked, this, [this] { RadioButton_CNP_Click(); });
    for (TSpinEditFloat *spin : {SpinEditFloat_CNP_RPM, SpinEditFloat_CNP_Liters, SpinEditFloat_CNP_Timer,
                                 SpinEditFloat_CNP_ShowLevel})
        connect(spin, &TSpinEditFloat::OnChange, this, [this] { SpinEditFloat_CNP_Change(); });
    connect(Button_CNP_Set, &QPushButton::clicked, this, [this] { Button_CNP_SetClick(); });
    connect(Timer_CNP_Show_Level, &QTimer::timeout, this, [this] { Timer_CNP_Show_LevelTimer(); });
    // QLabel has no clicked signal, so this window watches the mouse events of these labels and
    // acts on them in eventFilter.
    for (QWidget *w : {static_cast<QWidget *>(Label_CNP_On), static_cast<QWidget *>(Label_CNP_RC),
                       static_cast<QWidget *>(Label_CNP_DIN), static_cast<QWidget *>(Label_CNP_Hours),
                       static_cast<QWidget *>(Label_CNP_KM), static_cast<QWidget *>(Image_RC),
                       static_cast<QWidget *>(Label_CNP_Hours_Data), static_cast<QWidget *>(Label_CNP_KM_Data)}) {
        w->installEventFilter(this);
        // The three left out received their pointing hand when they were created.
        if (qobject_cast<QLabel *>(w) && w != Image_RC && w != Label_CNP_Hours_Data && w != Label_CNP_KM_Data)
            w->setCursor(Qt::PointingHandCursor);
    }
    FormActivate();
}

TForm_CNP::~TForm_CNP()
{
    if (Form_CNP == this)
        Form_CNP = nullptr;
}

// Runs at construction and again each time the window becomes active, so a font or language
// changed meanwhile is picked up when the user returns to it.
void TForm_CNP::FormActivate()
{
    Apply_User_Font(this, UF_All);
    // The texts are looked up between LNG_Load and LNG_Free; a new lookup belongs inside this
    // pair.
    LNG_Load();
    Apply_Caption();
    const auto text = [](const char *key) { return LNG_Text_Or_Key(QString::fromLatin1(key)); };
    Label_CNP_On->setText(text("Label_CNP_On"));
    GroupBox_CNP_Show_ON->setTitle(text("GroupBox_CNP_Show_ON"));
    Label_CNP_RC->setText(QStringLiteral("RC ") + text("Label_CNP_RC"));
    Label_CNP_DIN->setText(QStringLiteral("DIN ") + text("Label_CNP_DIN"));
    GroupBox_CNP_Show_Mode->setTitle(text("GroupBox_CNP_Show_Mode"));
    Label_CNP_Hours->setText(text("Label_CNP_Hours"));
    Label_CNP_KM->setText(text("Label_CNP_KM"));
    Label_CNP_RPM->setText(text("Label_CNP_RPM"));
    Label_CNP_Liters->setText(text("Label_CNP_Liters"));
    Label_CNP_Timer->setText(text("Label_CNP_Timer"));
    Label_CNP_ShowLevel->setText(text("Label_CNP_ShowLevel"));
    Button_CNP_Set->setText(text("Button_CFG_LevelSensor_Set"));
    // Kept as copies because the count-down label is put together anew on every tick, long after
    // LNG_Free.
    State.CNP_Show_Level_Text_1 = text("Label_CNP_Show_Level_1");
    State.CNP_Show_Level_Text_2 = text("Label_CNP_Show_Level_2");
    LNG_Free();
}

void TForm_CNP::FormShow()
{
    State.CNP_Form_Open = true;
    // The layouts come first, since both drawing calls at the end use the geometry stored here.
    CNP_RC_Layout();
    CNP_DIN_Layout();
    CNP_Form_Fill();
    // Something to look at before the first status reply.
    CNP_Preview_Lamps();
    // Draws the text kept from the last status reply seen while the window was open, or nothing
    // but an empty text on the first showing.
    CNP_DIN_Draw();
}

void TForm_CNP::FormClose()
{
    // Only the flag changes. A running count-down is not stopped by hiding the window and still
    // finishes on its timer.
    State.CNP_Form_Open = false;
}

void TForm_CNP::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    FormShow();
}

void TForm_CNP::hideEvent(QHideEvent *event)
{
    FormClose();
    TForm_Base::hideEvent(event);
}

void TForm_CNP::changeEvent(QEvent *event)
{
    TForm_Base::changeEvent(event);
    // Qt sends ActivationChange both when the window gains and when it loses activation; the
    // second test keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

bool TForm_CNP::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested first because the cast to QMouseEvent is valid only for mouse events. The
    // two value labels react to the press, everything else to the release.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == Label_CNP_Hours_Data)
            Label_CNP_Hours_DataMouseDown();
        else if (watched == Label_CNP_KM_Data)
            Label_CNP_KM_DataMouseDown();
    }
    // The handlers are reached through click() and not called directly, so the box or button
    // changes its state first and the handler then reads the new one.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The labels beside the boxes and buttons act as clicks on them.
        if (watched == Label_CNP_On && CheckBox_CNP_On->isEnabled())
            CheckBox_CNP_On->click();
        else if (watched == Label_CNP_RC && CheckBox_CNP_RC->isEnabled())
            CheckBox_CNP_RC->click();
        else if (watched == Label_CNP_DIN && CheckBox_CNP_DIN->isEnabled())
            CheckBox_CNP_DIN->click();
        else if (watched == Label_CNP_Hours && RadioButton_CNP_Hours->isEnabled())
            RadioButton_CNP_Hours->click();
        else if (watched == Label_CNP_KM && RadioButton_CNP_Km->isEnabled())
            RadioButton_CNP_Km->click();
        else if (watched == Image_RC)
            Image_RCClick();
    }
    // Nothing is swallowed here; whether the event goes on to the label is left to the base class.
    return TForm_Base::eventFilter(watched, event);
}

void TForm_CNP::Label_CNP_RPM_Enable()
{
    // The RPM edit is usable only while the per-distance button is chosen; for the per-hour
    // display it is greyed together with its label.
    const bool per_distance = RadioButton_CNP_Km->isChecked();
    Label_CNP_RPM->setEnabled(per_distance);
    SpinEditFloat_CNP_RPM->setEnabled(per_distance);
}

void TForm_CNP::CheckBox_CNP_OnClick()
{
    if (State.CNP_Filling)
        return;
    Config_Object.GLS_Consumption_On = CheckBox_CNP_On->isChecked();
}

// One of the two places to show the consumption always stays ticked.
void TForm_CNP::CheckBox_CNP_RCClick()
{
    if (State.CNP_Filling)
        return;
    // Example: only the RC box is ticked and the user clears it. Both are now off, so DIN is
    // ticked, and the fields become RC false and DIN true.
    if (!CheckBox_CNP_RC->isChecked() && !CheckBox_CNP_DIN->isChecked())
        CheckBox_CNP_DIN->setChecked(true);
    // Both fields are stored, because ticking the other box from code does not run that box's own
    // handler.
    Config_Object.GLS_CNP_Show_RC_On = CheckBox_CNP_RC->isChecked();
    Config_Object.GLS_CNP_Show_DIN_On = CheckBox_CNP_DIN->isChecked();
}

void TForm_CNP::CheckBox_CNP_DINClick()
{
    if (State.CNP_Filling)
        return;
    // The mirror case: clearing DIN as the last ticked box brings RC back.
    if (!CheckBox_CNP_RC->isChecked() && !CheckBox_CNP_DIN->isChecked())
        CheckBox_CNP_RC->setChecked(true);
    Config_Object.GLS_CNP_Show_RC_On = CheckBox_CNP_RC->isChecked();
    Config_Object.GLS_CNP_Show_DIN_On = CheckBox_CNP_DIN->isChecked();
}

void TForm_CNP::RadioButton_CNP_Click()
{
    // Comes before the guard on purpose: CNP_Form_Fill calls this handler while filling, just to
    // bring the RPM edit into line with the chosen button.
    Label_CNP_RPM_Enable();
    if (State.CNP_Filling)
        return;
    // The mode is true for per distance and false for per hour.
    Config_Object.GLS_CNP_Show_Mode = RadioButton_CNP_Km->isChecked();
}

void TForm_CNP::SpinEditFloat_CNP_Change()
{
    if (State.CNP_Filling)
        return;
    // Each as its parameter carries it: the edit shows what the controller will read (an RPM with no
    // period of its own goes as the one its period reads), and a value held stays as held.
    const auto sent = [](TSpinEditFloat *spin, int id, qint32 Config_Class::*field) {
        // The value held so far is passed in along with the edit, and the result replaces it.
        Config_Object.*field = CFG_Control_Values::V_Sent(spin, Config_Object.*field, id, field);
    };
    // A change in one edit stores all four. Liters and Timer go under the same parameter number,
    // 181.
    sent(SpinEditFloat_CNP_RPM, 182, &Config_Class::GLS_CNP_RPM);
    sent(SpinEditFloat_CNP_Liters, 181, &Config_Class::GLS_CNP_Liters);
    sent(SpinEditFloat_CNP_Timer, 181, &Config_Class::GLS_CNP_Timer);
    sent(SpinEditFloat_CNP_ShowLevel, 180, &Config_Class::GLS_CNP_Show_Level);
}

void TForm_CNP::Button_CNP_SetClick()
{
    // The handlers above only store into Config_Object. This reports one number, 181, whichever of
    // the fields was edited.
    CFG_Param_Changed_Group(CNP_Parameter);
}

void TForm_CNP::Image_RCClick()
{
    // The preview doubles as the switch's button. Without a connection the click is dropped. The
    // picture is not redrawn here; it follows the lamps at a later CNP_Live_Show.
    if (Link_Connected)
        Action_Queue_Add(Switch_Button_Action);
}

void TForm_CNP::Label_CNP_Hours_DataMouseDown()
{
    ICO_Show(ICO_Per_Hour);
}

void TForm_CNP::Label_CNP_KM_DataMouseDown()
{
    ICO_Show(ICO_Per_Distance);
}

void TForm_CNP::Timer_CNP_Show_LevelTimer()
{
    // The test comes before the decrement, so 0 stays on show for one tick. A tag of 50 takes 50
    // ticks to reach 0, and the 51st brings back the options view, after about 5.1 seconds.
    if (Timer_Tag < 1) {
        CNP_Show_Level_Mode(true);
        return;
    }
    --Timer_Tag;
    Count_Down_Show(*this);
}

// ---- Routines ------------------------------------------------------------------------------------------

void CNP_Show()
{
    Show_Centred(Form_CNP);
}

void CNP_Form_Fill()
{
    TForm_CNP *f = Form_CNP;
    if (!f)
        return;
    const Config_Class &c = Config_Object;
    // Guards against handlers that run while the controls are being set; without it, a half-filled
    // window could be written back over Config_Object.
    f->State.CNP_Filling = true;
    f->CheckBox_CNP_On->setChecked(c.GLS_Consumption_On);
    f->CheckBox_CNP_RC->setChecked(c.GLS_CNP_Show_RC_On);
    f->CheckBox_CNP_DIN->setChecked(c.GLS_CNP_Show_DIN_On);
    // Qt does not let the checked button of an exclusive pair be unchecked directly. The button
    // that receives true clears the other, so both lines are needed to cover either mode.
    f->RadioButton_CNP_Hours->setChecked(!c.GLS_CNP_Show_Mode);
    f->RadioButton_CNP_Km->setChecked(c.GLS_CNP_Show_Mode);
    f->SpinEditFloat_CNP_RPM->Set_Position(c.GLS_CNP_RPM);
    f->SpinEditFloat_CNP_Liters->Set_Position(c.GLS_CNP_Liters);
    f->SpinEditFloat_CNP_Timer->Set_Position(c.GLS_CNP_Timer);
    f->SpinEditFloat_CNP_ShowLevel->Set_Position(c.GLS_CNP_Show_Level);
    // setChecked sends no clicked signal, so the RPM edit has to be updated by this call. It must
    // stay before the flag is cleared, or the handler would store the mode.
    f->RadioButton_CNP_Click();
    f->State.CNP_Filling = false;
}

// Once per decoded status reply: the values kept for the floating indicators always; the labels
// and both previews while the window is open.
void Config_Editor_Implementation::CNP_Live_Show()
{
    Config_Editor_State &kept = Config_Editor_Data;
    // Stored before the check for an open window, since the floating indicators need these values
    // while the window is hidden too.
    kept.CNP_Per_Hour = Live.Live_Consumption_Rate;
    kept.CNP_Per_Distance = Live.Live_Consumption;
    if (!Open())
        return;
    TForm_CNP &f = *Form_CNP;
    f.Label_CNP_Hours_Data->setText(CNP_Value_Text(Live.Live_Consumption_Rate));
    f.Label_CNP_KM_Data->setText(CNP_Value_Text(Live.Live_Consumption));
    const Config_Class &c = Config_Object;
    // One value serves both previews: per distance or per hour, according to the stored mode.
    const std::int32_t v = c.GLS_CNP_Show_Mode ? Live.Live_Consumption : Live.Live_Consumption_Rate;
    // The starting point is the text of the interactive view; it is replaced below only when the
    // consumption is to be shown on the DIN display.
    f.State.CNP_DIN_Text = F1_Din_Text();
    // Consumption appears only when no count-down is running, the car is on gas, the display is
    // switched on and the level mode is the working one. If one of these fails, both previews copy
    // the interactive view.
    if (!f.Timer_CNP_Show_Level->isActive() && Live.Live_Work_Mode == Work_Mode_Gas && c.GLS_Consumption_On
        && Live.Live_Level_Mode == Level_Mode_Work) {
        if (c.GLS_CNP_Show_DIN_On)
            f.State.CNP_DIN_Text = CNP_Value_Text(v);
        if (c.GLS_CNP_Show_RC_On) {
            // Red and yellow as the level lamps show them now; the greens as the consumption bar.
            const auto &led = F1_View.F1_Led_State;
            // Elements 1 to 5 are used for the green lamps; element 0 is not read here.
            const std::array<bool, 6> bar = CNP_Lamp_Bar(v);
            std::array<TColor, CNP_Lamps> colours{};
            colours[CNP_Red] = Color_Get(led[0] ? Lamp_Red_Item : Lamp_Off_Item);
            for (int k = 1; k <= 5; ++k)
                colours[size_t(k)] = Color_Get(bar[size_t(k)] ? Lamp_Green_Item : Lamp_Off_Item);
            colours[CNP_Yellow] = Color_Get(led[6] ? Lamp_Yellow_Item : Lamp_Off_Item);
            CNP_RC_Draw(colours);
        } else {
            // With consumption shown on the DIN display alone, the switch preview keeps showing
            // the ordinary level lamps.
            CNP_Preview_Lamps();
        }
    } else {
        CNP_Preview_Lamps();
    }
    CNP_DIN_Draw();
}

// Switches between the check boxes and the count-down panel, which share the same place, so one is
// hidden whenever the other is shown. The timer goes along with the panel: CNP_Live_Show takes an
// active timer as the sign that a count-down is running and keeps consumption off the previews.
void Config_Editor_Implementation::CNP_Show_Level_Mode(bool options)
{
    TForm_CNP *f = Form_CNP;
    if (!f)
        return;
    if (options)
        f->Timer_CNP_Show_Level->stop();
    else
        f->Timer_CNP_Show_Level->start();
    f->Panel_CNP_Show_Level->setVisible(!options);
    for (QWidget *w : {static_cast<QWidget *>(f->CheckBox_CNP_RC), static_cast<QWidget *>(f->Label_CNP_RC),
                       static_cast<QWidget *>(f->CheckBox_CNP_DIN), static_cast<QWidget *>(f->Label_CNP_DIN)})
        w->setVisible(options);
}

// Lets code outside the implementation class, such as the window's timer handler, reach the member
// through the single instance.
void CNP_Show_Level_Mode(bool options) { Config_Editor_Implementation::Instance().CNP_Show_Level_Mode(options); }

void Config_Editor_Implementation::CNP_Show_Level_Start()
{
    TForm_CNP *f = Form_CNP;
    // In other level modes no count-down is opened, and the window stays as it is.
    if (!f || Live.Live_Level_Mode != Level_Mode_Work)
        return;
    // Ten ticks of 100 ms for each unit of the setting: 5 gives a tag of 50. A setting of 0 gives
    // 0, and the first tick already closes the count-down. A new call during a count-down begins
    // again from the full value.
    f->Timer_Tag = std::max(0, Config_Object.GLS_CNP_Show_Level) * 10;
    f->Timer_CNP_Show_Level->setInterval(100);
    // Set before the value, so that the full tag lies inside the range. The minimum of 1 keeps a
    // tag of 0 from giving a busy indicator.
    f->Gauge_CNP_Show_Level->setRange(0, std::max(1, f->Timer_Tag));
    // Label and gauge are brought up to date before the panel appears, so no figures left from an
    // earlier count-down are seen.
    Count_Down_Show(*f);
    CNP_Show_Level_Mode(false);
}

// Closes the window (a controller without the consumption display).
void Config_Editor_Implementation::CNP_Close()
{
    // Closing a visible window hides it, and hideEvent then clears the open flag, so live drawing
    // stops.
    if (Form_CNP)
        Form_CNP->close();
}

void CNP_RC_Layout()
{
    if (Form_CNP)
        Form_CNP->State.RC = CNP_RC_Layout(Form_CNP->Image_RC->width(), Form_CNP->Image_RC->height());
}

void CNP_DIN_Layout()
{
    if (Form_CNP)
        Form_CNP->State.DIN = CNP_DIN_Layout(Form_CNP->Image_DIN->width(), Form_CNP->Image_DIN->height());
}

void CNP_RC_Draw(const std::array<TColor, CNP_Lamps> &colours)
{
    TForm_CNP *f = Form_CNP;
    if (!f)
        return;
    std::array<QColor, CNP_Lamps> shown;
    // Scheme colours are TColor values, while the drawing routine takes QColor, so each lamp is
    // converted first.
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i] = Color_To_QColor(colours[i]);
    Show_Picture(f->Image_RC, CNP_RC_Image(f->State.RC, shown, Face_Colour()));
}

void CNP_Preview_Lamps()
{
    // Lamp i takes its state from element i, so the order of F1_Led_State and the lamp numbers
    // must stay the same.
    const auto &led = F1_View.F1_Led_State;
    std::array<TColor, CNP_Lamps> colours{};
    for (int i = 0; i < CNP_Lamps; ++i) {
        const Color_Item_Id on = i == CNP_Red ? Lamp_Red_Item : i == CNP_Yellow ? Lamp_Yellow_Item : Lamp_Green_Item;
        colours[size_t(i)] = Color_Get(led[size_t(i)] ? on : Lamp_Off_Item);
    }
    CNP_RC_Draw(colours);
}

void CNP_DIN_Draw()
{
    TForm_CNP *f = Form_CNP;
    if (!f)
        return;
    // The running segment is kept in State and not in a local variable, so it lasts from one
    // drawing to the next.
    const CNP_DIN_Digits digits = CNP_DIN_Read(f->State.CNP_DIN_Text, f->State.CNP_Running_Segment);
    Show_Picture(f->Image_DIN, CNP_DIN_Image(f->State.DIN, digits, Item_Colour(Lamp_Off_Item), Face_Colour()));
}
