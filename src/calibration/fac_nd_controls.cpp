/*
 * Builds the numeric correction-factor page as widgets on the main window's Panel_CFG_Fac and
 * gives the rest of the program a way to find it. A builder registered at start-up creates the
 * page object, whose constructor lays out the rows and sets starting positions. FAC_ND_Page then
 * looks the object up through the widget tree on each call, so no separate pointer can outlive the
 * window.
 */
#include "calibration/fac_nd_controls.h"

#include "core_ui/spin_edit_float.h"
#include "mainwindow/control_make.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/page_builders.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

using Design_Controls::Make;
using Design_Controls::Label;

// Positions and limits are whole numbers scaled by the precision: with precision 2, a range of -95
// to 95 reads as -0.95 to 0.95. For the supports and the turbo factor, fac_numeric.cpp takes the
// limits set here as the range the user may choose from; those of the other factors are replaced
// as their supports change.
TSpinEditFloat *Edit(QWidget *parent, const char *name, int left, int top, int width, int min, int max,
                     int precision, int increment = 1)
{
    auto *edit = Make<TSpinEditFloat>(parent, name, left, top, width, 21);
    edit->Precision = precision;
    edit->MinValue = min;
    edit->MaxValue = max;
    edit->Increment = increment;
    return edit;
}

class FAC_ND_Builder final : public Page_Builder
{
public:
    void Build(TForm_Orvix &f) override
    {
        // The object isn't leaked: its constructor makes it a child of the panel it creates.
        // Without Panel_CFG_Fac nothing is built, and FAC_ND_Page returns nullptr.
        if (f.Panel_CFG_Fac)
            new FAC_ND_Controls(f);
    }
};

} // namespace

FAC_ND_Controls::FAC_ND_Controls(TForm_Orvix &f)
{
    auto *panel = Make<QFrame>(f.Panel_CFG_Fac, "Panel_CFG_Fac_Numeric", 2, 2, 440, 320);
    panel->setFrameStyle(QFrame::NoFrame);
    panel->setAutoFillBackground(true);
    Panel_CFG_Fac_Numeric = panel;
    // The page goes with its panel.
    setParent(panel);

    // The column heads over the smaller, bigger and support edits.
    constexpr int S = 112, B = 222, P = 332; // columns
    // The groups start at x = 0 of the panel, so the same column offsets serve here and inside
    // them. The head spans 102 to 210, centred on 156 like the edit at 112 to 200.
    Label_CFG_Fac_ND_Smaller = Label(panel, "Label_CFG_Fac_ND_Smaller", S - 10, 6, 108, 17, Qt::AlignCenter);
    Label_CFG_Fac_ND_Bigger = Label(panel, "Label_CFG_Fac_ND_Bigger", B - 10, 6, 108, 17, Qt::AlignCenter);
    Label_CFG_Fac_ND_Support = Label(panel, "Label_CFG_Fac_ND_Support", P - 10, 6, 100, 17, Qt::AlignCenter);

    const auto group = [panel](const char *name, int top) {
        return Make<QGroupBox>(panel, name, 0, top, 436, 52);
    };
    // Each row: the factor edits in their value labels' places, the support with its unit.
    GroupBox_CFG_Fac_ND_DiffPress = group("GroupBox_CFG_Fac_ND_DiffPress", 26);
    QWidget *g = GroupBox_CFG_Fac_ND_DiffPress;
    // Created before the edits because later siblings stack on top in Qt; the label shows as a
    // 4-pixel margin left and right of its edit.
    Label_CFG_Fac_ND_DiffPressS = Label(g, "Label_CFG_Fac_ND_DiffPressS", S - 4, 18, 96, 25);
    Label_CFG_Fac_ND_DiffPressB = Label(g, "Label_CFG_Fac_ND_DiffPressB", B - 4, 18, 96, 25);
    EditFloat_CFG_Fac_ND_DiffPressS = Edit(g, "EditFloat_CFG_Fac_ND_DiffPressS", S, 20, 88, -95, 95, 2);
    EditFloat_CFG_Fac_ND_DiffPressB = Edit(g, "EditFloat_CFG_Fac_ND_DiffPressB", B, 20, 88, -95, 95, 2);
    EditFloat_CFG_Fac_ND_DiffPressSupp = Edit(g, "EditFloat_CFG_Fac_ND_DiffPressSupp", P, 20, 64, 1, 250, 2);
    Label_CFG_Fac_ND_DiffPressSupp = Label(g, "Label_CFG_Fac_ND_DiffPressSupp", P + 68, 22, 34, 17);

    GroupBox_CFG_Fac_ND_TempGas = group("GroupBox_CFG_Fac_ND_TempGas", 84);
    g = GroupBox_CFG_Fac_ND_TempGas;
    Label_CFG_Fac_ND_TempGasS = Label(g, "Label_CFG_Fac_ND_TempGasS", S - 4, 18, 96, 25);
    Label_CFG_Fac_ND_TempGasB = Label(g, "Label_CFG_Fac_ND_TempGasB", B - 4, 18, 96, 25);
    EditFloat_CFG_Fac_ND_TempGasS = Edit(g, "EditFloat_CFG_Fac_ND_TempGasS", S, 20, 88, -95, 95, 2);
    EditFloat_CFG_Fac_ND_TempGasB = Edit(g, "EditFloat_CFG_Fac_ND_TempGasB", B, 20, 88, -95, 95, 2);
    EditFloat_CFG_Fac_ND_TempGasSupp = Edit(g, "EditFloat_CFG_Fac_ND_TempGasSupp", P, 20, 64, 1, 120, 0);
    Label_CFG_Fac_ND_TempGasSupp = Label(g, "Label_CFG_Fac_ND_TempGasSupp", P + 68, 22, 34, 17);

    GroupBox_CFG_Fac_ND_Power = group("GroupBox_CFG_Fac_ND_Power", 142);
    g = GroupBox_CFG_Fac_ND_Power;
    Label_CFG_Fac_ND_Power = Label(g, "Label_CFG_Fac_ND_Power", S - 4, 18, 96, 25);
    EditFloat_CFG_Fac_ND_Power = Edit(g, "EditFloat_CFG_Fac_ND_Power", S, 20, 88, 0, 95, 2);
    // Steps by 5, so one click moves the support by 0.05 V.
    EditFloat_CFG_Fac_ND_PowerSupp = Edit(g, "EditFloat_CFG_Fac_ND_PowerSupp", P, 20, 64, 10, 2000, 2, 5);
    Label_CFG_Fac_ND_PowerSupp = Label(g, "Label_CFG_Fac_ND_PowerSupp", P + 68, 22, 34, 17);

    // The turbo factor works when the manifold pressure is above 1 bar.
    GroupBox_CFG_Fac_ND_Turbo = group("GroupBox_CFG_Fac_ND_Turbo", 200);
    g = GroupBox_CFG_Fac_ND_Turbo;
    EditFloat_CFG_Fac_ND_Turbo = Edit(g, "EditFloat_CFG_Fac_ND_Turbo", B, 20, 88, -95, 95, 2);
    Label_CFG_Fac_ND_Turbo = Label(g, "Label_CFG_Fac_ND_Turbo", 10, 22, 200, 17);

    auto *clear = Make<QPushButton>(panel, "Button_CFG_Fac_Clear", 0, 262, 80, 25);
    clear->setFocusPolicy(Qt::TabFocus);
    Button_CFG_Fac_Clear = clear;

    // Form defaults: supports 1.00 bar, 90 degrees, 12.00 V; factors 0.10.
    EditFloat_CFG_Fac_ND_DiffPressSupp->Set_Position(100);
    // Precision 0 here, so 90 is plain degrees, while 1200 below means 12.00.
    EditFloat_CFG_Fac_ND_TempGasSupp->Set_Position(90);
    EditFloat_CFG_Fac_ND_PowerSupp->Set_Position(1200);
    for (TSpinEditFloat *e : {EditFloat_CFG_Fac_ND_DiffPressS, EditFloat_CFG_Fac_ND_DiffPressB,
                              EditFloat_CFG_Fac_ND_TempGasS, EditFloat_CFG_Fac_ND_TempGasB, EditFloat_CFG_Fac_ND_Power,
                              EditFloat_CFG_Fac_ND_Turbo})
        e->Set_Position(10);
}

FAC_ND_Controls *FAC_ND_Page()
{
    if (!Form_Orvix || !Form_Orvix->Panel_CFG_Fac)
        return nullptr;
    // The search has to be recursive, as it is by default: the object hangs on
    // Panel_CFG_Fac_Numeric, one level below this panel.
    return Form_Orvix->Panel_CFG_Fac->findChild<FAC_ND_Controls *>();
}

void FAC_ND_Page_Register()
{
    // Static because only its address is registered; repeated calls store the same pointer.
    static FAC_ND_Builder builder;
    Page_Builders.FAC_Numeric = &builder;
}
