/*
 * Builds the service-time window and moves values between its edits and the service-time fields of
 * Config_Object. User changes go from an edit's handler into Config_Object, and TS_Form_Fill
 * brings the fields back into the window; hours and mileage are tied together through the speed.
 * TS_Filling guards the program's own writes, so a value it shows does not come back as if typed.
 * Set and Clear change the fields first, refill the window from them and then queue the write to
 * the controller.
 */
#include "config/form_ts.h"
#include "config/config_implementation_class.h"

#include "config/ts_model.h"

#include "core/lng.h"
#include "mainwindow/color_apply.h"
#include "core_ui/spin_edit_float.h"
#include "core_ui/user_font.h"
#include "link/action_queue.h"
#include "link/config_class.h"
#include "link/link_window_interface.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/small_dialogs.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVariant>

#include <algorithm>

TForm_TS *Form_TS = nullptr;

namespace {

constexpr int Form_Width = 417;
constexpr int Form_Height = 181;
constexpr std::uint8_t Service_Timer_Write = 23;
constexpr std::uint8_t Service_Timer_Read = 24;
constexpr Color_Item_Id Service_Message_Item = Color_MSG_Service_BG; // its text in Color_MSG_Service_TXT
constexpr Color_Item_Id Not_Default_Item = Color_MSG_NotDefault_CFG;
constexpr Color_Item_Id Marked_Label_Item = Color_MSG_Selected_CFG;
const char *const Hint_Property = "Hint";

QString Din_Message()
{
    return LNG_Text(QStringLiteral("ST_Message_Din_Indic"));
}

QString Block_Message()
{
    return LNG_Text(QStringLiteral("ST_Message_Block_Indic"));
}

QLabel *New_Label(QWidget *parent, const char *name, QRect place, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(place);
    label->setAlignment(align);
    return label;
}

TSpinEditFloat *New_Spin(QWidget *parent, const char *name, QRect place, int min, int max, int step, int preset)
{
    auto *spin = new TSpinEditFloat(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->Precision = 0;
    spin->MinValue = min;
    spin->MaxValue = max;
    spin->Increment = step;
    spin->setGeometry(place);
    spin->Set_Position(preset);
    return spin;
}

QToolButton *New_Button(QWidget *parent, const char *name, QRect place)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// An edit's value as it is shown: a text that is no number reads as the minimum, the rest is
// clamped to the edit's range.
int Shown_Value(const TSpinEditFloat *spin)
{
    return spin->SPF_Clamp(spin->Position());
}

// Writes an edit without running its change handler's effects.
void Program_Set(TForm_TS &f, TSpinEditFloat *spin, int value)
{
    // The former state is put back instead of a plain false: when a caller already holds the
    // guard, it must still be held after this write.
    const bool filling = f.TS_Filling;
    f.TS_Filling = true;
    spin->Set_Position(value);
    f.TS_Filling = filling;
}

void Label_Mark(QLabel *label, bool marked)
{
    // Unmarking just switches the background fill off; the marked colour stays in the palette
    // unseen. The colour is fetched again at each marking, so a changed colour scheme shows from
    // the next mark on.
    label->setAutoFillBackground(marked);
    if (marked) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, Color_To_QColor(Color_Get(Marked_Label_Item)));
        label->setPalette(palette);
    }
}

QList<QLabel *> Window_Labels(TForm_TS &f)
{
    // The labels that can carry a mark. The hint routines clear exactly this list first, so a new
    // label that gets marked must be added here or its mark would stay.
    return {f.Label_CFG_ST_Block_Gas, f.Label_CFG_ST_Mileage, f.Label_CFG_ST_Speed, f.Label_CFG_ST_Set,
            f.Label_CFG_ST_Remains};
}

} // namespace

TForm_TS::TForm_TS(QWidget *parent)
    : TForm_Base(QStringLiteral("Form_TS"), QString(), QString(), parent)
{
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(Form_Width, Form_Height);
    QFont font = this->font();
    font.setPixelSize(13);
    font.setBold(true);
    setFont(font);

    Panel_TS = new QFrame(this);
    Panel_TS->setObjectName(QStringLiteral("Panel_TS"));
    Panel_TS->setGeometry(0, 0, Form_Width, Form_Height);
    QWidget *p = Panel_TS;

    CheckBox_CFG_ST_Block_Gas = new QCheckBox(p);
    CheckBox_CFG_ST_Block_Gas->setObjectName(QStringLiteral("CheckBox_CFG_ST_Block_Gas"));
    CheckBox_CFG_ST_Block_Gas->setGeometry(8, 8, 20, 20);
    CheckBox_CFG_ST_Block_Gas->setCursor(Qt::PointingHandCursor);
    // Needed for TS_Block_Color: without the fill, the palette colour it sets would not be painted
    // behind the box.
    CheckBox_CFG_ST_Block_Gas->setAutoFillBackground(true);
    Label_CFG_ST_Block_Gas = New_Label(p, "Label_CFG_ST_Block_Gas", QRect(32, 7, 377, 22));
    Label_CFG_ST_Block_Gas->setCursor(Qt::PointingHandCursor);

    Label_CFG_ST_Mileage = New_Label(p, "Label_CFG_ST_Mileage", QRect(8, 32, 124, 22));
    UpDown_CFG_ST_Mileage = New_Spin(p, "UpDown_CFG_ST_Mileage", QRect(134, 32, 74, 22), 0, TS_Mileage_Max,
                                     TS_Mileage_Step, TS_Mileage_Preset);
    Label_CFG_ST_Speed = New_Label(p, "Label_CFG_ST_Speed", QRect(8, 57, 124, 22));
    UpDown_CFG_ST_Speed = New_Spin(p, "UpDown_CFG_ST_Speed", QRect(134, 57, 74, 22), TS_Speed_Min_Design,
                                   TS_Speed_Max, 1, TS_Speed_Preset);
    Label_CFG_ST_Set = New_Label(p, "Label_CFG_ST_Set", QRect(218, 32, 113, 22));
    UpDown_CFG_ST_Set = New_Spin(p, "UpDown_CFG_ST_Set", QRect(335, 32, 74, 22), 0, TS_Hours_Max, 1, TS_Hours_Preset);
    Label_CFG_ST_Remains = New_Label(p, "Label_CFG_ST_Remains", QRect(218, 57, 191, 22), Qt::AlignCenter);

    Button_CFG_ST_Refresh = New_Button(p, "Button_CFG_ST_Refresh", QRect(8, 82, 129, 25));
    Button_CFG_ST_Clr = New_Button(p, "Button_CFG_ST_Clr", QRect(144, 82, 129, 25));
    Button_CFG_ST_Set = New_Button(p, "Button_CFG_ST_Set", QRect(280, 82, 129, 25));

    Label_TS_Help = New_Label(p, "Label_TS_Help", QRect(10, 110, 397, 69), Qt::AlignCenter);
    Label_TS_Help->setWordWrap(true);
    Label_TS_Help->setFrameShape(QFrame::StyledPanel);
    Label_TS_Help->setFrameShadow(QFrame::Sunken);

    // Connected after the presets are written, so a change raised while building reaches no
    // handler and cannot overwrite Config_Object. The check box uses clicked, which setChecked
    // does not emit; TS_Form_Fill therefore calls its handler itself.
    connect(CheckBox_CFG_ST_Block_Gas, &QCheckBox::clicked, this, [this] { CheckBox_CFG_ST_Block_GasClick(); });
    connect(UpDown_CFG_ST_Mileage, &TSpinEditFloat::OnChange, this, [this] { UpDown_CFG_ST_MileageChange(); });
    connect(UpDown_CFG_ST_Speed, &TSpinEditFloat::OnChange, this, [this] { UpDown_CFG_ST_SpeedChange(); });
    connect(UpDown_CFG_ST_Set, &TSpinEditFloat::OnChange, this, [this] { UpDown_CFG_ST_SetChange(); });
    connect(Button_CFG_ST_Set, &QToolButton::clicked, this, [this] { Button_CFG_ST_SetClick(); });
    connect(Button_CFG_ST_Clr, &QToolButton::clicked, this, [this] { Button_CFG_ST_ClrClick(); });
    connect(Button_CFG_ST_Refresh, &QToolButton::clicked, this, [this] { Button_CFG_ST_RefreshClick(); });
    for (QWidget *w : {static_cast<QWidget *>(Label_CFG_ST_Block_Gas), static_cast<QWidget *>(Label_CFG_ST_Remains),
                       static_cast<QWidget *>(Label_CFG_ST_Set), static_cast<QWidget *>(UpDown_CFG_ST_Set),
                       static_cast<QWidget *>(Label_CFG_ST_Mileage), static_cast<QWidget *>(Label_CFG_ST_Speed),
                       static_cast<QWidget *>(UpDown_CFG_ST_Mileage), static_cast<QWidget *>(UpDown_CFG_ST_Speed),
                       static_cast<QWidget *>(Button_CFG_ST_Refresh), static_cast<QWidget *>(Button_CFG_ST_Clr),
                       static_cast<QWidget *>(Button_CFG_ST_Set)})
        w->installEventFilter(this);
    TS_Texts_Load();
    TS_Block_Color();
}

TForm_TS::~TForm_TS()
{
    if (Form_TS == this)
        Form_TS = nullptr;
}

// Reads the texts between LNG_Load and LNG_Free, so new lookups belong inside that pair. It runs
// in the constructor and again at each activation, which refreshes both the wording and the
// remaining time.
void TForm_TS::TS_Texts_Load()
{
    LNG_Load();
    setWindowTitle(LNG_Menu_Text_Or_Key(QStringLiteral("GroupBox_CFG_Service_Time")));
    const auto text = [](const char *key) { return LNG_Text_Or_Key(QString::fromLatin1(key)); };
    Label_CFG_ST_Block_Gas->setText(text("Label_CFG_ST_Block_Gas"));
    Label_CFG_ST_Mileage->setText(text("Label_CFG_ST_Mileage"));
    Label_CFG_ST_Speed->setText(text("Label_CFG_ST_Speed"));
    Label_CFG_ST_Set->setText(text("Label_CFG_ST_Set"));
    Label_CFG_ST_Remains->setText(TS_Remains_Text(text("Label_CFG_ST_Remains"), Config_Object.Service_Time_Cnt));
    Button_CFG_ST_Clr->setText(text("Button_CFG_ST_Clr"));
    Button_CFG_ST_Set->setText(text("Button_CFG_ST_Set"));
    Button_CFG_ST_Refresh->setText(text("Button_CFG_ST_Refresh"));
    const auto hint = [&](QWidget *w, const char *key) { w->setProperty(Hint_Property, text(key)); };
    hint(Label_CFG_ST_Set, "ST_Hour_Hint");
    hint(UpDown_CFG_ST_Set, "ST_Hour_Hint");
    hint(Label_CFG_ST_Remains, "ST_Remains_Hint");
    hint(Button_CFG_ST_Clr, "ST_Clr_Hint");
    hint(Button_CFG_ST_Set, "ST_Set_Hint");
    hint(Button_CFG_ST_Refresh, "ST_Refresh_Hint");
    hint(Label_CFG_ST_Block_Gas, "ST_Block_Hint");
    hint(Label_CFG_ST_Mileage, "ST_Calc_Hint");
    LNG_Free();
}

void TForm_TS::FormActivate()
{
    Apply_User_Font(this, UF_All);
    TS_Texts_Load();
}

void TForm_TS::FormShow()
{
    // Once shown, a speed of 0 is taken (the hours then stay as they are).
    UpDown_CFG_ST_Speed->MinValue = 0;
    // The fill must follow the lowered minimum: a stored speed of 0 would otherwise lie outside
    // the edit's range, and Shown_Value would read it as the design minimum.
    TS_Form_Fill();
}

void TForm_TS::showEvent(QShowEvent *event)
{
    TForm_Base::showEvent(event);
    FormShow();
}

void TForm_TS::changeEvent(QEvent *event)
{
    TForm_Base::changeEvent(event);
    // Qt reports gaining and losing activation with the same event; the second test keeps the
    // gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// Watches without consuming: it does not return true by itself, so the widgets still get their
// events. An edit under the mouse is turned into the label that holds its hint, while the buttons
// show their text alone, as they have no label to mark.
bool TForm_TS::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter) {
        if (watched == Label_CFG_ST_Block_Gas || watched == Label_CFG_ST_Remains || watched == Label_CFG_ST_Set)
            TS_Hint_Show_Label(static_cast<QLabel *>(watched));
        else if (watched == UpDown_CFG_ST_Set)
            TS_Hint_Show_Label(Label_CFG_ST_Set);
        else if (watched == Label_CFG_ST_Mileage || watched == Label_CFG_ST_Speed || watched == UpDown_CFG_ST_Mileage
                 || watched == UpDown_CFG_ST_Speed)
            Mileage_Hint();
        else if (watched == Button_CFG_ST_Refresh || watched == Button_CFG_ST_Clr || watched == Button_CFG_ST_Set)
            TS_Hint_Show_Text(watched->property(Hint_Property).toString());
    } else if (event->type() == QEvent::MouseButtonRelease && watched == Label_CFG_ST_Block_Gas
               && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Label_CFG_ST_Block_GasClick();
    }
    return TForm_Base::eventFilter(watched, event);
}

// The mileage label's hint, with the speed label marked beside it.
void TForm_TS::Mileage_Hint()
{
    // Has to come first: it clears all marks before setting its own, so a speed mark made earlier
    // would be lost.
    TS_Hint_Show_Label(Label_CFG_ST_Mileage);
    Label_Mark(Label_CFG_ST_Speed, true);
}

// Stores the option before the two refreshes, which read it from Config_Object. Nothing is queued
// here; sending is left to Set.
void TForm_TS::CheckBox_CFG_ST_Block_GasClick()
{
    Config_Object.Service_Time_Block = CheckBox_CFG_ST_Block_Gas->isChecked();
    TS_Block_Message();
    TS_Block_Color();
}

void TForm_TS::Label_CFG_ST_Block_GasClick()
{
    CheckBox_CFG_ST_Block_Gas->click();
}

// Typed mileage becomes hours through the speed in its edit, and that speed is stored along with
// them. The present hours go in as the third value, because a speed of 0 gives no new hours and
// leaves them as they are.
void TForm_TS::UpDown_CFG_ST_MileageChange()
{
    if (TS_Filling)
        return;
    const int speed = Shown_Value(UpDown_CFG_ST_Speed);
    const int hours = TS_Hours_From_Mileage(Shown_Value(UpDown_CFG_ST_Mileage), speed, Shown_Value(UpDown_CFG_ST_Set));
    // Written under the guard: otherwise the hours handler would run, recompute the mileage and
    // change the number the user is typing.
    Program_Set(*this, UpDown_CFG_ST_Set, hours);
    Config_Object.Service_Time_Speed = speed;
    // Read back through Shown_Value, so the stored hours are the clamped ones: a result above
    // TS_Hours_Max is stored as TS_Hours_Max.
    Config_Object.Service_Time = Shown_Value(UpDown_CFG_ST_Set);
    Mileage_Hint();
}

// A new speed alone stores nothing and moves neither mileage nor hours. It takes effect when the
// mileage is changed next; a TS_Form_Fill before that puts the stored speed back.
void TForm_TS::UpDown_CFG_ST_SpeedChange()
{
    if (TS_Filling)
        return;
    Mileage_Hint();
}

void TForm_TS::UpDown_CFG_ST_SetChange()
{
    if (TS_Filling)
        return;
    // Stored first, because TS_Mileage_Show works from Config_Object. It takes the stored speed
    // there, not one just typed into the speed edit.
    Config_Object.Service_Time = Shown_Value(UpDown_CFG_ST_Set);
    TS_Mileage_Show();
    TS_Hint_Show_Label(Label_CFG_ST_Set);
}

void TForm_TS::Button_CFG_ST_SetClick()
{
    // The setting is in hours and the counter in minutes: 250 hours start the countdown at 15000.
    Config_Object.Service_Time_Cnt = Config_Object.Service_Time * 60;
    TS_Form_Fill();
    Action_Queue_Add(Service_Timer_Write);
    // TS_Block_Message leaves the status line alone while time remains, so old messages have to be
    // taken off here. Doing it after the fill also removes a block message the fill itself may
    // have added.
    Link_Status_Line().IND_Remove_Message(Din_Message());
    Link_Status_Line().IND_Remove_Message(Block_Message());
}

// Clears the hours, the counter and the block option together but keeps the average speed. The
// fields are zeroed before the fill, which then unticks the box through its handler if it was
// ticked.
void TForm_TS::Button_CFG_ST_ClrClick()
{
    Config_Object.Service_Time = 0;
    Config_Object.Service_Time_Cnt = 0;
    Config_Object.Service_Time_Block = false;
    TS_Form_Fill();
    Action_Queue_Add(Service_Timer_Write);
    Link_Status_Line().IND_Remove_Message(Din_Message());
    Link_Status_Line().IND_Remove_Message(Block_Message());
}

void TForm_TS::Button_CFG_ST_RefreshClick()
{
    Action_Queue_Add(Service_Timer_Read);
}

// ---- Routines ------------------------------------------------------------------------------------------

// Shows the window centred on the main window (Tools menu).
void Config_Editor_Implementation::TS_Show()
{
    Show_Centred(Form_TS);
}

// Brings the fields into the window, with the edits written under the guard. The mileage has no
// field of its own: it is derived near the end from the stored speed and hours.
void Config_Editor_Implementation::TS_Form_Fill()
{
    TForm_TS *f = Form_TS;
    if (!f) {
        TS_Block_Message(); // the status line does not depend on the window
        return;
    }
    const Config_Class &c = Config_Object;
    const bool filling = f->TS_Filling;
    f->TS_Filling = true;
    f->UpDown_CFG_ST_Set->Set_Position(c.Service_Time);
    f->Label_CFG_ST_Remains->setText(
        TS_Remains_Text(LNG_Text_Or_Key(QStringLiteral("Label_CFG_ST_Remains")), c.Service_Time_Cnt));
    f->UpDown_CFG_ST_Speed->Set_Position(c.Service_Time_Speed);
    f->TS_Filling = filling;
    // setChecked emits no clicked, so the handler is called by hand, and just when the tick really
    // changes. It writes back the same value that was taken from Config_Object.
    if (f->CheckBox_CFG_ST_Block_Gas->isChecked() != c.Service_Time_Block) {
        f->CheckBox_CFG_ST_Block_Gas->setChecked(c.Service_Time_Block);
        f->CheckBox_CFG_ST_Block_GasClick();
    }
    TS_Block_Color();
    TS_Mileage_Show();
    TS_Block_Message();
}

void TS_Form_Fill() { Config_Editor_Implementation::Instance().TS_Form_Fill(); }

void TS_Mileage_Show()
{
    // Under the guard, since the mileage handler would compute hours from this number and store
    // them over the typed ones.
    if (Form_TS)
        Program_Set(*Form_TS, Form_TS->UpDown_CFG_ST_Mileage,
                    TS_Mileage_Of(Config_Object.Service_Time_Speed, Config_Object.Service_Time));
}

void TS_Block_Message()
{
    // While time remains this returns before either branch, so an earlier message is not removed
    // here; the Set and Clear handlers do that.
    if (!TS_Time_Run_Out(Config_Object))
        return;
    if (Config_Object.Service_Time_Block)
        Link_Status_Line().IND_Add_Message(Block_Message(), Service_Message_Item);
    else
        Link_Status_Line().IND_Remove_Message(Block_Message());
}

void TS_Block_Color()
{
    if (!Form_TS)
        return;
    QCheckBox *box = Form_TS->CheckBox_CFG_ST_Block_Gas;
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, Color_To_QColor(Config_Object.Service_Time_Block
                                                                 ? Color_Get(Not_Default_Item)
                                                                 : Color_Button_Face));
    box->setPalette(palette);
}

void TS_Hint_Show_Label(QLabel *label)
{
    if (!Form_TS)
        return;
    for (QLabel *each : Window_Labels(*Form_TS))
        Label_Mark(each, false);
    // A null label is allowed: all marks are cleared and the help text stays as it was.
    if (!label)
        return;
    Label_Mark(label, true);
    Form_TS->Label_TS_Help->setText(label->property(Hint_Property).toString());
}

void TS_Hint_Show_Text(const QString &text)
{
    if (!Form_TS)
        return;
    for (QLabel *each : Window_Labels(*Form_TS))
        Label_Mark(each, false);
    Form_TS->Label_TS_Help->setText(text);
}
