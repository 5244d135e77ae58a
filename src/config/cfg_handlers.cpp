// The steps the configuration page handlers share, the caption-label clicks, the mouse-over hints
// and the composed hints (connecting them all: config/cfg_handlers_connect.h).

#include "config/cfg_handlers.h"

#include "config/cfg_hints.h"
#include "config/cfg_page_controls.h"
#include "config/config_types.h"
#include "config/diagnostics_config_interface.h"
#include "core/lng.h"
#include "core/number_routines.h"
#include "core_ui/spin_edit_float.h"
#include "link/config_class.h"
#include "link/config_defaults.h"
#include "link/ident.h"
#include "link/wire_format.h"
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
#include <initializer_list>
#include <unordered_map>

namespace {

// Mouse-over and click behaviour of labels and controls, by widget.
class CFG_Pointer_Filter : public QObject
{
public:
    using QObject::QObject;
    // A widget has one action here: registering it again replaces the earlier one, so where
    // several calls name the same widget the last call decides what is shown.
    std::unordered_map<QObject *, std::function<void()>> Over;
    std::unordered_map<QObject *, std::function<void()>> Click;

    // Sees a widget's events before the widget does. A widget may be in one map and not in the
    // other; an event without an entry passes with no effect.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Moves count as well as entering, so an action runs again and again while the pointer
        // stays on the widget: it must be cheap and harmless to repeat.
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
            auto it = Over.find(watched);
            if (it != Over.end())
                it->second();
        } else if (event->type() == QEvent::MouseButtonPress) {
            // A press of any mouse button counts. The enabled state is tested here because a
            // filter still receives the presses a disabled widget would ignore; the pointer
            // actions above have no such test, so a greyed control still shows its hint.
            auto it = Click.find(watched);
            if (it != Click.end() && static_cast<QWidget *>(watched)->isEnabled())
                it->second();
        }
        // False lets the event go on to the widget: a press that runs an action here also does its
        // normal work there.
        return false;
    }
};

// Becomes null by itself when the window deletes the filter, which turns the guarded routines
// below into no-ops again.
QPointer<CFG_Pointer_Filter> pointer_filter;

// Dereferences without a test: callers check pointer_filter first, as the CFG_ routines below do.
CFG_Pointer_Filter &Filter()
{
    return *pointer_filter;
}

void On_Over(QWidget *w, std::function<void()> f)
{
    if (!w)
        return;
    // Without tracking, Qt reports moves only while a mouse button is held down.
    w->setMouseTracking(true);
    // Qt keeps a filter installed once per object, so a widget with both a pointer and a click
    // action still gets each event here a single time.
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

// The table is read from index 1; k is brought into 1..8, so 0 reads point 1 and 9 reads point 8.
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

// mid(1) leaves out the list's first entry and the +1 restores the index: a type at index 3 is
// found at 2 and gives key number 3, while a type not found gives -1 + 1 = 0.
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

// The tooltip is read when the pointer arrives, not when this is called, so a text changed later
// is the one shown.
void CFG_Over_Own_Hint(QWidget *w)
{
    if (pointer_filter && w)
        On_Over(w, [w] { Hint_Show_Text(w->toolTip()); });
}

void CFG_Hint_Mark(QLabel *label)
{
    Hint_Show_Label(label);
}

// For a text that differs from the label's own hint; either label may be null.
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
    // 0.53644 is about 1 / 1.864135, so this estimate is close and the loop only lifts it until
    // the count converts back to at least v. For v = 100 the result is 54: 53 gives about 98.8,
    // too little, and 54 about 100.7.
    int e = Real_To_Int(v * 0.53644);
    while (Real_To_Int(e * 1.864135) < v)
        ++e;
    // Only the low 16 bits are kept: a count of 65536 would come out as 0.
    return e & 0xFFFF;
}

int CFG_Cylinders_Read()
{
    // The count is the low byte of the word, so 0x0304 gives 4; -1 cannot be mistaken for a count,
    // which lies in 0..255.
    const qint32 read = Config_Object.Wire_Read.Param[70];
    return read == CFG_Wire_Bytes::None ? -1 : int(read & 0xFF);
}

int CFG_Cylinders_Typed(int typed, int previous)
{
    // The count held (the edit showing it) and the count the controller gave stay as they are: a
    // count set back goes out as read.
    if (typed == previous || typed == CFG_Cylinders_Read())
        return typed;
    // A step passes over 7 in both directions: up from 6 gives 8, down from 8 gives 6. A 7 that is
    // already held or was read has returned above. With firmware version 0 the family's limit is
    // not applied.
    const int n = typed != 7 ? typed : previous == 6 ? 8 : 6;
    return n == previous || FW_Ident.FW_Version_Number == 0 ? n : CFG_Cylinders_Allowed(n);
}

void CFG_Cylinder_Range_Reaching(TSpinEditFloat *edit, int held)
{
    if (!edit)
        return;
    edit->SPF_Range_Reaching_Held(FW_Ident.FW_Cylinders_Min, FW_Ident.FW_Cylinders_Max, held);
}

// ---- The pointer filter ---------------------------------------------------------------------------

void CFG_Pointer_Hints_Begin(QWidget *window)
{
    // The window owns the filter and deletes it. Actions registered before this call are dropped,
    // not kept for later, so it has to come first.
    pointer_filter = new CFG_Pointer_Filter(window);
}

void CFG_On_Over(QWidget *w, std::function<void()> f)
{
    if (pointer_filter)
        On_Over(w, std::move(f));
}

// `down` is the button's checked state after the click. The connection ends when `context` is
// destroyed.
void CFG_PI_Detected_Connect(CFG_Page_Controls &f, QObject *context)
{
    // The sticky "Auto detect" button opens and closes the injection-type detection, and shows its
    // own hint.
    QObject::connect(f.Button_CFG_PI_Detected, &QPushButton::clicked, context,
                     [](bool down) { Diagnostics_Config_Page().Inject_Detect_Button(down); });
    if (QPushButton *button = f.Button_CFG_PI_Detected)
        CFG_On_Over(button, [button] { Hint_Show_Text(button->toolTip()); });
}

void CFG_PI_Detected_Release()
{
    if (CFG_Page_Controls *f = CFG_Pages(); f && f->Button_CFG_PI_Detected) {
        // Holds back the signals of the state change until the end of this block; the detection
        // handler listens to clicked, which setChecked does not emit.
        const QSignalBlocker block(f->Button_CFG_PI_Detected);
        f->Button_CFG_PI_Detected->setChecked(false);
    }
}
