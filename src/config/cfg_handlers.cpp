// The connection of the configuration page handlers, the steps they share, the caption-label
// clicks, the mouse-over hints and the composed hints.

#include "config/cfg_handlers.h"
#include "config/cfg_rpm_source.h"
#include "config/cfg_control_table.h"
#include "config/cfg_handlers_rows.h"

#include "config/cfg_hints.h"
#include "config/cfg_live.h"
#include "config/cfg_page_controls.h"
#include "config/config_types.h"
#include "config/diagnostics_config_interface.h"
#include "core/lng.h"
#include "core/number_routines.h"
#include "core_ui/spin_edit_float.h"
#include "link/config_class.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/form_orvix.h"
#include "link/config_editor_data.h"
#include "core_ui/named_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <array>
#include <functional>
#include <unordered_map>

namespace {

// Mouse-over and click behaviour of labels and controls, by widget.
class CFG_Pointer_Filter : public QObject
{
public:
    using QObject::QObject;
    std::unordered_map<QObject *, std::function<void()>> Over;
    std::unordered_map<QObject *, std::function<void()>> Click;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
            auto it = Over.find(watched);
            if (it != Over.end())
                it->second();
        } else if (event->type() == QEvent::MouseButtonPress) {
            auto it = Click.find(watched);
            if (it != Click.end() && static_cast<QWidget *>(watched)->isEnabled())
                it->second();
        }
        return false;
    }
};

QPointer<CFG_Pointer_Filter> pointer_filter;

CFG_Pointer_Filter &Filter()
{
    return *pointer_filter;
}

void On_Over(QWidget *w, std::function<void()> f)
{
    if (!w)
        return;
    w->setMouseTracking(true);
    w->installEventFilter(pointer_filter);
    Filter().Over[w] = std::move(f);
}

void On_Click(QWidget *w, std::function<void()> f)
{
    if (!w)
        return;
    w->installEventFilter(pointer_filter);
    Filter().Click[w] = std::move(f);
}

// A label and the controls of its row show the label's hint.
void Over_Label(QLabel *label, std::initializer_list<QWidget *> controls = {})
{
    if (!label)
        return;
    On_Over(label, [label] { CFG_Hint_Mark(label); });
    for (QWidget *c : controls)
        On_Over(c, [label] { CFG_Hint_Mark(label); });
}

QWidget *Named(const char *name)
{
    return Form_Orvix ? Named_Widget<QWidget>(Form_Orvix, name) : nullptr;
}

QLabel *Named_Label(const char *name)
{
    return Form_Orvix ? Named_Widget<QLabel>(Form_Orvix, name) : nullptr;
}

// A caption that toggles its check box (which runs the box's handler).
void Caption_Toggles(QLabel *label, QCheckBox *box)
{
    if (label && box)
        On_Click(label, [box] { box->setChecked(!box->isChecked()); });
}

// A caption that ticks its radio button when it is not ticked (the button's click handler runs).
void Caption_Ticks(QLabel *label, QRadioButton *button)
{
    if (label && button)
        On_Click(label, [button] {
            if (!button->isChecked() && button->isEnabled())
                button->click();
        });
}

int GPG_RPM(int k)
{
    return Config_Editor_Data.GPG_PET_RPM_Table.RPM[std::clamp(k, 1, 8)];
}

int GPG_PI(int k)
{
    return Config_Editor_Data.GPG_PET_RPM_Table.Cyc[std::clamp(k, 1, 8)];
}

QString Hint_Of(QLabel *label, const char *key)
{
    // The label carries the language text as its hint; without the label, the text itself.
    if (label && !label->toolTip().isEmpty())
        return label->toolTip();
    return LNG_Text(QLatin1String(key));
}

QString Join(std::initializer_list<QString> parts)
{
    QStringList list(parts);
    return list.join(QLatin1Char(' '));
}

} // namespace

// ---- Composed hints -------------------------------------------------------------------------------

QString CFG_LS_Connect_Hint()
{
    CFG_Page_Controls *f = CFG_Pages();
    const QString own = f && f->Label_CFG_LS_Connect ? f->Label_CFG_LS_Connect->toolTip() : QString();
    return own + QStringLiteral("\n\r") + CFG_Lambda_Type_Hint();
}

QString CFG_GPG_Hint_Long(int k)
{
    CFG_Page_Controls *f = CFG_Pages();
    return Hint_Of(f ? f->Label_CFG_GPG_RPM_1 : nullptr, "CFG_GPG_RPM_1_Hint") + QLatin1Char(' ')
           + QString::number(GPG_RPM(k)) + QStringLiteral(". ")
           + Join({Hint_Of(f ? f->Label_CFG_GPG_PI_Hint : nullptr, "CFG_GPG_PI_Hint"), QString::number(GPG_PI(k)),
                   Hint_Of(f ? f->Label_CFG_GPG_GI_Hint : nullptr, "CFG_GPG_GI_Hint"), QString::number(GPG_RPM(k))});
}

QString CFG_GPG_Hint_Short(int k)
{
    CFG_Page_Controls *f = CFG_Pages();
    return Join({Hint_Of(f ? f->Label_CFG_GPG_PI_Hint : nullptr, "CFG_GPG_PI_Hint"), QString::number(GPG_PI(k)),
                 Hint_Of(f ? f->Label_CFG_GPG_GI_Hint : nullptr, "CFG_GPG_GI_Hint"), QString::number(GPG_RPM(k))});
}

QString CFG_GPG_Hint_RPM_8()
{
    CFG_Page_Controls *f = CFG_Pages();
    return Join({Hint_Of(f ? f->Label_CFG_GPG_RPM_8 : nullptr, "CFG_GPG_RPM_8_Hint"), QString::number(GPG_RPM(7))});
}

QString CFG_GPG_Hint_RPM_1()
{
    CFG_Page_Controls *f = CFG_Pages();
    return Join({Hint_Of(f ? f->Label_CFG_GPG_RPM_1 : nullptr, "CFG_GPG_RPM_1_Hint"), QString::number(GPG_RPM(1))});
}

QString CFG_Lambda_Type_Hint()
{
    // The number of the lambda type in the list (1..), 0 when it is not there.
    const int i = LS_Type_Names.mid(1).indexOf(Config_Object.Liambda_Type) + 1;
    return LNG_Text(QStringLiteral("CFG_Lambda_Type_Hint_%1").arg(i));
}

void CFG_Over_Label(QLabel *label, std::initializer_list<QWidget *> controls)
{
    if (pointer_filter)
        Over_Label(label, controls);
}

void CFG_On_Click(QWidget *w, std::function<void()> f)
{
    if (pointer_filter)
        On_Click(w, std::move(f));
}

void CFG_Over_Own_Hint(QWidget *w)
{
    if (pointer_filter && w)
        On_Over(w, [w] { Hint_Show_Text(w->toolTip()); });
}

void CFG_Hint_Mark(QLabel *label)
{
    Hint_Show_Label(label);
}

void CFG_Hint_Mark_Text(const QString &text, QLabel *a, QLabel *b)
{
    Hint_Show_Text(text);
    for (QLabel *label : {a, b})
        if (label)
            Color_Transparent_Set(label, false);
}

// ---- Conversions --------------------------------------------------------------------------------

int GLS_Full_Cylinder_Etalon(int v)
{
    if (v <= 0)
        return 0;
    int e = Real_To_Int(v * 0.53644);
    while (Real_To_Int(e * 1.864135) < v)
        ++e;
    return e & 0xFFFF;
}

int CFG_Cylinders_Typed(int typed, int previous)
{
    if (typed != 7)
        return typed;
    return previous == 6 ? 8 : 6;
}

// ---- Connection -----------------------------------------------------------------------------------

void CFG_Handlers_Connect()
{
    TForm_Orvix *fp = Form_Orvix;
    if (!fp || !CFG_Pages() || fp->property("CFG_Handlers_Connected").toBool())
        return;
    fp->setProperty("CFG_Handlers_Connected", true);
    CFG_Page_Controls &f = *CFG_Pages();
    pointer_filter = new CFG_Pointer_Filter(fp);

    CFG_Rows_Connect(f);
    // The sticky "Auto detect" button opens and closes the injection-type detection.
    QObject::connect(f.Button_CFG_PI_Detected, &QPushButton::clicked, fp,
                     [](bool down) { Diagnostics_Config_Page().Inject_Detect_Button(down); });

    // The captions of the control table's rows: the pointer over a caption or its control shows the
    // caption's hint; a click on a box's caption toggles the box, on a radio button's ticks it.
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        QLabel *caption = CFG_Row_Caption(row);
        QWidget *control = CFG_Row_Widget(row);
        if (!row.Caption_Passive) {
            Caption_Toggles(caption, qobject_cast<QCheckBox *>(control));
            Caption_Ticks(caption, qobject_cast<QRadioButton *>(control));
        }
        if (row.Pointer_Passive)
            continue;
        if (row.Pointer_Caption) {
            Over_Label(f.*row.Pointer_Caption, {control});
            continue;
        }
        Over_Label(caption, {row.Pointer_Own ? nullptr : control});
        if (row.Hint_Text)
            for (QWidget *w : {static_cast<QWidget *>(caption), control})
                On_Over(w, [&row, caption] { CFG_Hint_Mark_Text(row.Hint_Text(), caption); });
    }
    CheckBox_CFG_PDiffHighOnGPPointer(On_Click);

    // Mouse over a label or its control: that label's hint.
    CheckBox_CFG_PrechOnPGPointer(On_Over);
    Over_Label(f.Label_CFG_DividerRPM);
    Over_Label(f.Label_CFG_GI_Ratio);
    Over_Label(f.Label_CFG_GI_Block);
    Over_Label(f.Label_CFG_Map_RPM_Range);
    CFG_Live_Hints_Connect();
    // Labels of the level-sensor group and the correction factors, made by their own units.
    for (const char *name : {"Label_CFG_GLS_Sound", "Label_CFG_GLS_Invert", "Label_CFG_GLS_Low", "Label_CFG_GLS_DIN",
                             "Label_CFG_GLS_SW_Mode", "Label_CFG_GLS_SW_Curr", "Label_CFG_GLS_SW_Stand",
                             "Label_CFG_Fac_ND_Smaller", "Label_CFG_Fac_ND_Bigger", "Label_CFG_Fac_ND_Support",
                             "Label_CFG_Fac_ND_Turbo"})
        Over_Label(Named_Label(name));
    if (QLabel *volt = Named_Label("Label_CFG_GLS_CurrVolt")) {
        QLabel *fon = Named_Label("Label_CFG_GLS_CurrFon");
        On_Over(volt, [volt, fon] {
            CFG_Hint_Mark(volt);
            if (fon)
                CFG_Hint_Mark_Text(volt->toolTip(), volt, fon);
        });
    }
    for (const char *name : {"Label_CFG_Fac_ND_DiffPressSupp", "Label_CFG_Fac_ND_TempGasSupp", "Label_CFG_Fac_ND_PowerSupp"})
        if (QLabel *supp = Named_Label(name)) {
            QLabel *support = Named_Label("Label_CFG_Fac_ND_Support");
            On_Over(supp, [supp, support] { CFG_Hint_Mark_Text(supp->toolTip(), support); });
        }
    // Buttons that show their own hint.
    for (QWidget *b : {static_cast<QWidget *>(f.RPM_Signal_Tool_Button()), static_cast<QWidget *>(f.Button_CFG_PI_Detected),
                       Named("Button_CFG_GLS_SW_Clear"),
                       Named("Button_CFG_GLS_SW_Stand"), Named("Button_CFG_Fac_Clear"), Named("Button_CFG_Fac_Default")})
        if (b)
            On_Over(b, [b] { Hint_Show_Text(b->toolTip()); });

    // Composed hints.
    On_Over(f.Button_CFG_DividerRPM, [] { Hint_Show_Text(LNG_Text(QStringLiteral("RPM_Scaler_V_Hint"))); });
    On_Over(f.Label_CFG_YWfuncPG, [&f] {
        CFG_Hint_Mark_Text(f.Label_CFG_YWfuncPG->toolTip() + QStringLiteral(". ")
                               + YW_Function_Hint(Config_Object.PG_Yellow_Wire),
                           f.Label_CFG_YWfuncPG);
    });
    // The RPM signal group: its handlers, and the source's composed hint.
    RPM_Source_Connect(On_Over);
    const auto rpm = f.GPG_RPM_Edits();
    const auto pi = f.GPG_PI_Edits();
    On_Over(rpm[1], [] { Hint_Show_Text(CFG_GPG_Hint_Long(1)); });
    On_Over(pi[1], [] { Hint_Show_Text(CFG_GPG_Hint_Long(1)); });
    for (int k = 2; k <= 7; ++k) {
        On_Over(rpm[k], [k] { Hint_Show_Text(CFG_GPG_Hint_Short(k)); });
        On_Over(pi[k], [k] { Hint_Show_Text(CFG_GPG_Hint_Short(k)); });
    }
    On_Over(rpm[8], [] { Hint_Show_Text(CFG_GPG_Hint_RPM_8()); });
    On_Over(f.Label_CFG_GPG_only_Petrol, [&f] { CFG_Hint_Mark_Text(CFG_GPG_Hint_RPM_8(), f.Label_CFG_GPG_only_Petrol); });
    On_Over(f.Label_CFG_GPG_only_Gas, [&f] { CFG_Hint_Mark_Text(CFG_GPG_Hint_RPM_1(), f.Label_CFG_GPG_only_Gas); });

    CFG_Labels_Colour();
    CFG_Labels_Transparent();
}

void CFG_PI_Detected_Release()
{
    if (CFG_Page_Controls *f = CFG_Pages(); f && f->Button_CFG_PI_Detected) {
        const QSignalBlocker block(f->Button_CFG_PI_Detected);
        f->Button_CFG_PI_Detected->setChecked(false);
    }
}
