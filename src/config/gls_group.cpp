/*
 * Connects the level sensor group of the configuration page with the level fields of Config_Object
 * and draws its lamps and voltage marker. GLS_Controls_Fill carries the fields into the controls
 * with their signals blocked; the handlers carry changes the other way. Choosing a type loads that
 * type's preset fields and then refills the group. The software type replaces voltages by hours
 * and has its own panel, and type 0 shows neither. A lamp is redrawn when its colour differs from
 * the one remembered in GLS_Group, so code that replaces a lamp's picture must clear that cache.
 */
#include "config/gls_group.h"
#include "config/config_implementation_class.h"
#include "config/form_cnp.h"

#include "config/config_types.h"
#include "config/form_gls.h"
#include "config/gls_model.h"
#include "config/gls_group_controls.h"
#include "config/cfg_hints.h"

#include "core/globals.h"
#include "core/lng.h"
#include "core_ui/spin_edit_float.h"
#include "core_ui/user_font.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/frames.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/f1_view.h"
#include "mainwindow/layout.h"
#include "mainwindow/small_dialogs.h"
#include "config/cfg_highlight.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

GLS_Group_State GLS_Group;

namespace {

constexpr int Software_Type = 5;

bool Type_Is(const QString &name, int index)
{
    return name == GLS_Type_Name(index);
}

QString Box_Text()
{
    GLS_Group_Controls *const g = GLS_Group_Page();
    return g && g->ComboBox_CFG_GLS_Type ? g->ComboBox_CFG_GLS_Type->currentText() : Config_Object.Level_Type;
}

// The box shows a type without running its handler.
void Box_Show(const QString &name)
{
    GLS_Group_Controls *const g = GLS_Group_Page();
    QComboBox *box = g ? g->ComboBox_CFG_GLS_Type : nullptr;
    if (!box)
        return;
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(box->findText(name));
}

void Set_Text(QLabel *label, const QString &text)
{
    if (label)
        label->setText(text);
}

void Set_Text(QLineEdit *edit, const QString &text)
{
    if (edit)
        edit->setText(text);
}

// Returns a reference so the same lookup serves reading and writing. Numbers other than 1..4 land
// on Level5, so callers must keep to 1..5 themselves.
qint32 &Level_Field(Config_Class &c, int n)
{
    switch (n) {
    case 1: return c.Level1;
    case 2: return c.Level2;
    case 3: return c.Level3;
    case 4: return c.Level4;
    default: return c.Level5;
    }
}

// The design size of a picture box (its pictures are drawn at that size and shown stretched).
QSize Design_Size(const QWidget *w)
{
    const QSize size = GEN_Design_Rect(w).size();
    return size.isValid() && !size.isEmpty() ? size : w->size();
}

QColor Button_Face()
{
    return TColor_To_QColor(Color_Button_Face);
}

// The mouse over a control of a row shows the hint of the row's label in the help line and marks
// the label (and the second label of the row, when there is one).
class Row_Hint final : public QObject
{
public:
    // Owned by the control, so it goes when the control does. The labels are held by QPointer and
    // turn null if they are deleted earlier.
    Row_Hint(QWidget *control, QLabel *label, QLabel *also) : QObject(control), Label(label), Also(also)
    {
        // Without tracking, move events would arrive only with a mouse button held.
        control->setMouseTracking(true);
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if ((event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) && Label) {
            Hint_Show_Label(Label);
            if (Also)
                Color_Transparent_Set(Also, false);
        }
        return false;
    }

private:
    QPointer<QLabel> Label, Also;
};

void Row_Hint_Add(QWidget *control, QLabel *label, QLabel *also = nullptr)
{
    // GLS_Hints_Connect runs again with each rebuild of the type list; the property stops a second
    // filter from being put on the same control.
    if (!control || !label || control->property("GLS_Row_Hint").toBool())
        return;
    control->setProperty("GLS_Row_Hint", true);
    new Row_Hint(control, label, also);
}

} // namespace

void GLS_Types_Build_Box()
{
    GLS_Group_Controls *const g = GLS_Group_Page();
    ::GLS_Types_Build();
    GLS_Hints_Connect();
    QComboBox *box = g ? g->ComboBox_CFG_GLS_Type : nullptr;
    if (!box)
        return;
    // Blocked because clearing and refilling moves the current entry, and the change handler could
    // then take the first type as the user's choice and overwrite the stored one.
    const QSignalBlocker quiet(box);
    box->clear();
    for (const GLS_Type_Record &t : GLS_Types)
        box->addItem(t.Name);
    box->setCurrentIndex(box->findText(Config_Object.Level_Type));
}

void GLS_Hints_Connect()
{
    GLS_Group_Controls *f = GLS_Group_Page();
    if (!f)
        return;
    // The labels show their own hints through the page's hint handlers; here their controls.
    Row_Hint_Add(f->CheckBox_CFG_GLS_Invert_On, f->Label_CFG_GLS_Invert);
    Row_Hint_Add(f->CheckBox_CFG_GLS_Low_On, f->Label_CFG_GLS_Low);
    Row_Hint_Add(f->CheckBox_CFG_GLS_Sound_On, f->Label_CFG_GLS_Sound);
    Row_Hint_Add(f->CheckBox_CFG_GLS_DIN_On, f->Label_CFG_GLS_DIN);
    Row_Hint_Add(f->Edit_CFG_GLS_CurrVolt, f->Label_CFG_GLS_CurrVolt, f->Label_CFG_GLS_CurrFon);
    Row_Hint_Add(f->Label_CFG_GLS_CurrFon, f->Label_CFG_GLS_CurrVolt, f->Label_CFG_GLS_CurrFon);
    Row_Hint_Add(f->Button_CFG_GLS_SW_Mode, f->Label_CFG_GLS_SW_Mode);
    Row_Hint_Add(f->EditFloat_CFG_GLS_SW_Stand, f->Label_CFG_GLS_SW_Stand);
}

// ---- Handlers ------------------------------------------------------------------------------------

void Config_Editor_Implementation::ComboBox_CFG_GLS_TypeChange()
{
    const QString text = Box_Text();
    const bool known = std::any_of(GLS_Types.cbegin(), GLS_Types.cend(),
                                   [&](const GLS_Type_Record &t) { return t.Name == text; });
    if (!known) {
        // Refused: the box shows the stored type again and nothing else changes (the stored
        // thresholds and tank readings stay).
        Box_Show(Config_Object.Level_Type);
        return;
    }
    // The name is stored before the refill, since GLS_Controls_Fill sets the box from
    // Config_Object. GLS_Type_Changed sits between them so that the refill shows the new preset.
    Config_Object.Level_Type = text;
    GLS_Type_Changed();
    GLS_Controls_Fill();
    CFG_Param_Changed(83);
    // 255 matches none of the modes tested here (1, 4 and 8). While it stands, a fill shows no
    // software thresholds and the mode button does nothing.
    if (Type_Is(Box_Text(), Software_Type))
        Live.Live_Level_Mode = 255;
}

void ComboBox_CFG_GLS_TypeChange() { Config_Editor_Implementation::Instance().ComboBox_CFG_GLS_TypeChange(); }

// Loads the inversion, the low-ohm option and the five thresholds from the type's record; the
// fields behind the sound and DIN boxes are not part of it and stay. A name that is not found
// changes no field, yet the calibration reset is still called.
void GLS_Type_Changed()
{
    GLS_Group_Controls *const g = GLS_Group_Page();
    Config_Class &c = Config_Object;
    const int index = GLS_Type_Index(Box_Text());
    if (index >= 0 && index < GLS_Types.size()) {
        const GLS_Type_Record &t = GLS_Types[index];
        c.Level_Invert = t.Invert;
        c.Level_90 = t.Low_Ohm;
        for (int n = 1; n <= 5; ++n)
            Level_Field(c, n) = t.Level[n - 1];
        if (index == Software_Type) {
            c.Software_ETALON = 0;
            if (TSpinEditFloat *stand = g ? g->EditFloat_CFG_GLS_SW_Stand : nullptr) {
                const QSignalBlocker quiet(stand);
                stand->Set_Position(0);
            }
        }
    }
    GLS_Calibration_Reset();
}

void TrackBar_CFG_GLS_PosChange(int n)
{
    GLS_Group_Controls *const g = GLS_Group_Page();
    // The software type works without voltage thresholds, so a bar's change must not reach the
    // stored levels while it is selected.
    if (n < 1 || n > 5 || !g || Type_Is(Config_Object.Level_Type, Software_Type))
        return;
    QSlider *bar = g->GLS_Bar(n);
    if (!bar)
        return;
    Level_Field(Config_Object, n) = bar->value();
    Set_Text(g->GLS_Bar_Edit(n), DATA_Text_Volts(bar->value()));
    GLS_Leds_Refresh();
    // The thresholds report 84 to 88: bar 1 gives 83 + 1 = 84, bar 5 gives 88.
    CFG_Param_Changed(std::uint8_t(83 + n));
}

void CheckBox_CFG_GLS_Invert_OnClick()
{
    GLS_Group_Controls *const g = GLS_Group_Page();
    if (!g || !g->CheckBox_CFG_GLS_Invert_On)
        return;
    // The lamps take the inversion from the box itself, not from Config_Object, so this may run
    // before the store.
    GLS_Leds_Refresh();
    Config_Object.Level_Invert = g->CheckBox_CFG_GLS_Invert_On->isChecked();
    CFG_Param_Changed(84);
}

void CheckBox_CFG_GLS_Low_OnClick()
{
    GLS_Group_Controls *const g = GLS_Group_Page();
    if (!g || !g->CheckBox_CFG_GLS_Low_On)
        return;
    Config_Object.Level_90 = g->CheckBox_CFG_GLS_Low_On->isChecked();
    CFG_Param_Changed(84);
}

void CheckBox_CFG_GLS_Sound_OnClick()
{
    GLS_Group_Controls *const g = GLS_Group_Page();
    if (!g || !g->CheckBox_CFG_GLS_Sound_On)
        return;
    Config_Object.Level_Low = g->CheckBox_CFG_GLS_Sound_On->isChecked();
    CFG_Param_Changed(84);
}

void CheckBox_CFG_GLS_DIN_OnClick()
{
    GLS_Group_Controls *const g = GLS_Group_Page();
    if (!g || !g->CheckBox_CFG_GLS_DIN_On)
        return;
    Config_Object.Level_DIN1 = g->CheckBox_CFG_GLS_DIN_On->isChecked();
    CFG_Defaults_Highlight();
}

void EditFloat_CFG_GLS_SW_StandChange()
{
    GLS_Group_Controls *const g = GLS_Group_Page();
    if (!g || !g->EditFloat_CFG_GLS_SW_Stand)
        return;
    // The edit holds hours and Config_Object a converted value; GLS_Controls_Fill turns it back
    // with GLS_Etalon_Hours. The change is stored and highlighted here, and reported when
    // Button_CFG_GLS_SW_StandClick runs.
    Config_Object.Software_ETALON = GLS_Etalon_Of_Hours(g->EditFloat_CFG_GLS_SW_Stand->Position());
    CFG_Defaults_Highlight();
    Hint_Show_Label(g->Label_CFG_GLS_SW_Stand);
}

void Button_CFG_GLS_SW_StandClick()
{
    CFG_Param_Changed_Group(83);
    GLS_Controls_Fill();
}

// Works in two ways, by firmware. From level 73 the request goes out as a control word with action
// 33, and the label shows 0 at once without awaiting a reply. Below that the stored reference is
// zeroed and parameter group 83 is reported instead. Offline nothing happens.
void Button_CFG_GLS_SW_ClearClick()
{
    GLS_Group_Controls *const g = GLS_Group_Page();
    if (!Link_Connected)
        return;
    if (FW_Level_73()) {
        if (g)
            Set_Text(g->Label_CFG_GLS_SW_Curr, LNG_Text(QStringLiteral("Label_CFG_Level_Current"))
                                                             + QStringLiteral(" 0 ")
                                                             + LNG_Text(QStringLiteral("Dim_Hour_Short")));
        // Set before the action is queued. Button_CFG_GLS_SW_ModeClick uses the same action 33
        // with 0x20, so this word is what tells the two requests apart.
        Link_Frames.Link_Control_Word = 64;
        Action_Queue_Add(33);
    } else {
        Config_Object.Software_ETALON = 0;
        if (TSpinEditFloat *stand = g ? g->EditFloat_CFG_GLS_SW_Stand : nullptr) {
            const QSignalBlocker quiet(stand);
            stand->Set_Position(0);
        }
        CFG_Param_Changed_Group(83);
    }
}

void Button_CFG_GLS_SW_ModeClick()
{
    if (!Link_Connected || !FW_Level_73())
        return;
    const int mode = Live.Live_Level_Mode;
    if (mode != 1 && mode != 4)
        return;
    Link_Frames.Link_Control_Word = 0x20;
    Action_Queue_Add(33);
}

void Button_CFG_GLS_CNPClick()
{
    CNP_Show();
}

// ---- Filling the group ---------------------------------------------------------------------------

void GLS_Software_Panel_Show(bool on)
{
    GLS_Group_Controls *f = GLS_Group_Page();
    if (!f)
        return;
    // The argument means that no voltage is measured, which covers two types. For the software
    // type it brings up the software panel; for type 0 it still hides the voltages and disables
    // the bars, but the option panel stays. With false, the bars and the 2.5 and 5.0 scale marks
    // return.
    const bool software_panel = on && !Type_Is(Box_Text(), 0);
    if (f->Panel_CFG_GLS_SoftWare)
        f->Panel_CFG_GLS_SoftWare->setVisible(software_panel);
    if (f->Panel_CFG_GLS_Option)
        f->Panel_CFG_GLS_Option->setVisible(!software_panel);
    if (f->Button_CFG_GLS_CNP)
        f->Button_CFG_GLS_CNP->setEnabled(FW_Level_87() && software_panel);
    for (QWidget *w : {static_cast<QWidget *>(f->Label_CFG_GLS_CurrVolt), static_cast<QWidget *>(f->Edit_CFG_GLS_CurrVolt),
                       static_cast<QWidget *>(f->Label_CFG_GLS_CurrFon), static_cast<QWidget *>(f->Label_CFG_GLS_Level_Min)})
        if (w)
            w->setVisible(!on);
    for (int n = 1; n <= 5; ++n)
        if (QSlider *bar = f->GLS_Bar(n))
            bar->setEnabled(!on);
    if (!on) {
        Set_Text(f->Label_CFG_GLS_Level_Half, QStringLiteral("2.5"));
        Set_Text(f->Label_CFG_GLS_Level_Max, QStringLiteral("5.0"));
    } else {
        // The threshold texts are emptied here but not restored in the other branch:
        // GLS_Controls_Fill writes the voltages before it calls this function and the software
        // texts after it. That order must be kept.
        Set_Text(f->Edit_CFG_GLS_CurrVolt, QString());
        for (int n = 1; n <= 5; ++n)
            Set_Text(f->GLS_Bar_Edit(n), QString());
        Set_Text(f->Label_CFG_GLS_Level_Half, QString());
        Set_Text(f->Label_CFG_GLS_Level_Max, QString());
    }
}

// Works in layers: first the boxes, bars and voltage texts from Config_Object, then the choice of
// panel, then the hour texts for the software type. Type 0 passes through the voltage branch first
// and is switched over by the last call.
void Config_Editor_Implementation::GLS_Controls_Fill()
{
    GLS_Group_Controls *f = GLS_Group_Page();
    if (!f || !f->ComboBox_CFG_GLS_Type)
        return;
    if (!GLS_Group.Leds_Initialised)
        GLS_Leds_Init();
    const Config_Class &c = Config_Object;
    Set_Text(f->Label_CFG_GLS_DIN, LNG_Text(QStringLiteral("Label_CFG_GLS_DIN")));
    // The DIN label carries the hint of its box (the language gives the hint to the box only).
    if (f->Label_CFG_GLS_DIN && f->CheckBox_CFG_GLS_DIN_On)
        f->Label_CFG_GLS_DIN->setToolTip(f->CheckBox_CFG_GLS_DIN_On->toolTip());
    Box_Show(c.Level_Type);
    for (QCheckBox *box : {f->CheckBox_CFG_GLS_Low_On, f->CheckBox_CFG_GLS_Invert_On, f->CheckBox_CFG_GLS_Sound_On,
                           f->CheckBox_CFG_GLS_DIN_On}) {
        if (!box)
            continue;
        const QSignalBlocker quiet(box);
        box->setChecked(box == f->CheckBox_CFG_GLS_Low_On      ? c.Level_90
                        : box == f->CheckBox_CFG_GLS_Invert_On ? c.Level_Invert
                        : box == f->CheckBox_CFG_GLS_Sound_On  ? c.Level_Low
                                                               : c.Level_DIN1);
    }
    for (int n = 1; n <= 5; ++n) {
        QSlider *bar = f->GLS_Bar(n);
        if (!bar)
            continue;
        // With the signal passing, the bar's handler could store the value again and report a
        // parameter change that nobody made.
        const QSignalBlocker quiet(bar);
        bar->setValue(Level_Field(Config_Object, n));
        // The text is taken from the bar, which limits the value to its own range, so bar and text
        // agree even when the stored level lies outside.
        Set_Text(f->GLS_Bar_Edit(n), DATA_Text_Volts(bar->value()));
    }

    const QString type = Box_Text();
    if (!Type_Is(type, Software_Type)) {
        GLS_Software_Panel_Show(false);
    } else {
        GLS_Software_Panel_Show(true);
        const int reference = GLS_Etalon_Hours(c.Software_ETALON);
        if (TSpinEditFloat *stand = f->EditFloat_CFG_GLS_SW_Stand) {
            const QSignalBlocker quiet(stand);
            stand->Set_Position(reference);
        }
        const int shown = f->EditFloat_CFG_GLS_SW_Stand ? f->EditFloat_CFG_GLS_SW_Stand->Position() : reference;
        // Threshold texts come with mode 8 alone; in other modes the edits stay empty, as
        // GLS_Software_Panel_Show left them. The half mark repeats the third threshold, and the
        // minimum label, hidden by that call, is brought back.
        if (Live.Live_Level_Mode == 8) {
            const QStringList texts = GLS_Software_Threshold_Texts(shown);
            for (int n = 1; n <= 5; ++n)
                Set_Text(f->GLS_Bar_Edit(n), texts[n - 1]);
            Set_Text(f->Label_CFG_GLS_Level_Half, texts[2]);
            Set_Text(f->Label_CFG_GLS_Level_Max, GLS_Software_Max_Text(shown));
            if (f->Label_CFG_GLS_Level_Min)
                f->Label_CFG_GLS_Level_Min->setVisible(true);
        } else if (f->Label_CFG_GLS_Level_Min) {
            f->Label_CFG_GLS_Level_Min->setVisible(false);
        }
        Set_Text(f->Label_CFG_GLS_SW_Curr, LNG_Text(QStringLiteral("Label_CFG_Level_Current")) + u' '
                                               + GLS_Software_Hours_Text(Live.Live_Soft_Level_Value) + u' '
                                               + LNG_Text(QStringLiteral("Dim_Hour_Short")));
    }
    // DISABLED: no bars and no voltage, the SOFTWARE panel stays hidden (the options show).
    if (Type_Is(type, 0))
        GLS_Software_Panel_Show(true);
}

void GLS_Controls_Fill() { Config_Editor_Implementation::Instance().GLS_Controls_Fill(); }

// ---- Lamps and marker ------------------------------------------------------------------------------

QImage GLS_Lamp_Picture(QSize size, const QColor &colour)
{
    QImage picture(size, QImage::Format_RGB32);
    // RGB32 has no transparency and a new QImage is uninitialised, so the area around the lamp has
    // to be filled with the button face.
    picture.fill(Button_Face());
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    // A circle inset by a quarter of the lamp width, drawn with a pen of half the lamp width.
    QPen pen(colour);
    // For a lamp of 16 by 16 the circle has radius 4 and the pen is 8 wide, so it paints from the
    // centre out to 8: a full disc that touches the edges.
    pen.setWidthF(w / 2);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(w / 4, h / 4, w / 2, h / 2));
    return picture;
}

QImage GLS_Marker_Picture(QSize size, qint32 reading, qint32 full_scale)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Button_Face());
    const int y = GLS_Marker_Y(size.height(), reading, full_scale);
    // A negative row means there is no marker to draw; the caller gets the plain background.
    if (y < 0)
        return picture;
    QPainter p(&picture);
    QPen pen(QColor(0, 255, 0));
    pen.setWidth(3);
    p.setPen(pen);
    p.drawLine(0, y, size.width(), y);
    p.drawLine(0, y, 9, y - 3);
    p.drawLine(0, y, 9, y + 3);
    return picture;
}

void GLS_Leds_Init()
{
    GLS_Group_Controls *const g = GLS_Group_Page();
    GLS_Group.Leds_Initialised = true;
    if (!g)
        return;
    for (QLabel *lamp : g->GLS_Lamps())
        if (lamp) {
            QImage face(Design_Size(lamp), QImage::Format_RGB32);
            face.fill(Button_Face());
            lamp->setPixmap(QPixmap::fromImage(face));
        }
    // The lamps now hold plain pictures, so the remembered colours no longer apply; without this
    // GLS_Leds_Set would skip lamps whose colour seems unchanged.
    GLS_Leds_Cache_Clear();
    GLS_Voltage_Marker_Draw(1023);
    GLS_Leds_Set(true, true, true, true, true, true, true);
}

void GLS_Led_Draw(QObject *picture, TColor colour, int led)
{
    if (led < 0 || led > 6)
        return;
    auto *lamp = qobject_cast<QLabel *>(picture);
    // The cache goes by led number, not by label. When the label is missing nothing is remembered,
    // so the lamp is painted once it exists. F1_Pult_Set_Led is called either way, even when the
    // picture is left alone.
    if (lamp && !(GLS_Group.Lamp_Drawn[size_t(led)] && GLS_Group.Lamp_Color[size_t(led)] == colour)) {
        lamp->setPixmap(QPixmap::fromImage(GLS_Lamp_Picture(Design_Size(lamp), TColor_To_QColor(colour))));
        GLS_Group.Lamp_Color[size_t(led)] = colour;
        GLS_Group.Lamp_Drawn[size_t(led)] = true;
    }
    F1_Pult_Set_Led(led, colour);
}

void Config_Editor_Implementation::GLS_Leds_Set(bool red, bool g1, bool g2, bool g3, bool g4, bool g5, bool yellow)
{
    GLS_Group_Controls *const g = GLS_Group_Page();
    if (!g)
        return;
    const std::array<QLabel *, 7> lamps = g->GLS_Lamps();
    // Slot 0 is red, 1 to 5 are green and 6 is yellow; GLS_Lamps() must give the labels in this
    // same order, and the lit colour is picked by it below.
    const std::array<bool, 7> on = {red, g1, g2, g3, g4, g5, yellow};
    const TColor off = Color_Get(Color_CFG_Level_Led_Off);
    for (int led = 0; led < 7; ++led) {
        const Color_Item_Id lit_item = led == 0 ? Color_CFG_Level_Reserve : led == 6 ? Color_CFG_Level_Led_Pet : Color_CFG_Level_Led_Gas;
        GLS_Led_Draw(lamps[size_t(led)], on[size_t(led)] ? Color_Get(lit_item) : off, led);
    }
}

void GLS_Leds_Set(bool red, bool g1, bool g2, bool g3, bool g4, bool g5, bool yellow) { Config_Editor_Implementation::Instance().GLS_Leds_Set(red, g1, g2, g3, g4, g5, yellow); }

void Config_Editor_Implementation::GLS_Leds_Refresh()
{
    GLS_Group_Controls *const g = GLS_Group_Page();
    // Outside work mode 4 the lamps keep what they show.
    if (Live.Live_Work_Mode != 4 || !g)
        return;
    std::array<qint32, 5> thresholds{};
    for (int n = 1; n <= 5; ++n) {
        QSlider *bar = g->GLS_Bar(n);
        // Thresholds come from the bars first, so the lamps follow what the bars show; the stored
        // level serves where a bar is missing.
        thresholds[size_t(n - 1)] = bar ? bar->value() : Level_Field(Config_Object, n);
    }
    const bool inverted = g->CheckBox_CFG_GLS_Invert_On ? g->CheckBox_CFG_GLS_Invert_On->isChecked()
                                                        : Config_Object.Level_Invert;
    const GLS_Lamp_States l = GLS_Lamps_Of(Type_Is(Box_Text(), 0), inverted, Live.Live_Level, thresholds);
    const std::array<QLabel *, 7> lamps = g->GLS_Lamps();
    const TColor off = Color_Get(Color_CFG_Level_Led_Off);
    GLS_Led_Draw(lamps[0], l.Red ? Color_Get(Color_CFG_Level_Reserve) : off, 0);
    // Green lamp k sits in slot k + 1: the first in slot 1, the fifth in slot 5. Slot 6, the
    // yellow one, is not touched here.
    for (int k = 0; k < 5; ++k)
        GLS_Led_Draw(lamps[size_t(k + 1)], l.Green[size_t(k)] ? Color_Get(Color_CFG_Level_Led_Gas) : off, k + 1);
}

void GLS_Leds_Refresh() { Config_Editor_Implementation::Instance().GLS_Leds_Refresh(); }

// Forgets but does not repaint: the next GLS_Led_Draw for a lamp paints it afresh even in the same
// colour.
void Config_Editor_Implementation::GLS_Leds_Cache_Clear()
{
    GLS_Group.Lamp_Drawn.fill(false);
}

void GLS_Leds_Cache_Clear() { Config_Editor_Implementation::Instance().GLS_Leds_Cache_Clear(); }

void Config_Editor_Implementation::GLS_Voltage_Marker_Draw(int full_scale)
{
    GLS_Group_Controls *const g = GLS_Group_Page();
    QLabel *image = g ? g->Image_CFG_GLS_CurrVolt : nullptr;
    if (!image)
        return;
    // Unlike the lamps, the marker has no cache: its picture is built anew from the live reading
    // at each call.
    image->setPixmap(QPixmap::fromImage(GLS_Marker_Picture(Design_Size(image), Live.Live_Level, full_scale)));
}

void GLS_Voltage_Marker_Draw(int full_scale) { Config_Editor_Implementation::Instance().GLS_Voltage_Marker_Draw(full_scale); }
