/*
 * Builds the numeric part of the factor page by hand: a panel with column heads, four rows of
 * edits in group boxes and a clear button, with each pointer stored in the form.
 * Create_FAC_ND_Controls makes a parent before its children, and Edit gives a field its range and
 * precision before the last block sets its starting position. Positions are whole numbers scaled
 * by the precision, so 1200 at two decimals reads 12.00. No signals are connected here.
 */
#include "mainwindow/fac_nd_controls.h"

#include "core_ui/spin_edit_float.h"
#include "mainwindow/control_make.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

using Design_Controls::Make;
using Design_Controls::Label;

// Precision is the number of decimals shown, so the same position reads differently per field: 90
// is 90 at precision 0 but would be 0.90 at precision 2. The height is fixed at 21 to fit the
// rows.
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

} // namespace

void Create_FAC_ND_Controls(TForm_Orvix &f)
{
    // Without the parent panel nothing is created and the form's pointers stay as they were, so
    // code that uses these controls depends on the panel existing first.
    if (!f.Panel_CFG_Fac)
        return;
    auto *panel = Make<QFrame>(f.Panel_CFG_Fac, "Panel_CFG_Fac_Numeric", 2, 2, 440, 320);
    panel->setFrameStyle(QFrame::NoFrame);
    // The panel paints its own background, so whatever lies beneath it in the parent does not show
    // through.
    panel->setAutoFillBackground(true);
    f.Panel_CFG_Fac_Numeric = panel;

    // The column heads over the smaller, bigger and support edits.
    constexpr int S = 112, B = 222, P = 332; // columns
    f.Label_CFG_Fac_ND_Smaller = Label(panel, "Label_CFG_Fac_ND_Smaller", S - 10, 6, 108, 17, Qt::AlignCenter);
    f.Label_CFG_Fac_ND_Bigger = Label(panel, "Label_CFG_Fac_ND_Bigger", B - 10, 6, 108, 17, Qt::AlignCenter);
    f.Label_CFG_Fac_ND_Support = Label(panel, "Label_CFG_Fac_ND_Support", P - 10, 6, 100, 17, Qt::AlignCenter);

    // Boxes start at left 0 of the panel, which lets the column constants serve both the heads and
    // the edits inside the boxes. Tops go up by 58, leaving 6 pixels between boxes 52 high.
    const auto group = [panel](const char *name, int top) {
        return Make<QGroupBox>(panel, name, 0, top, 436, 52);
    };
    // Each row: the factor edits in their value labels' places, the support with its unit.
    f.GroupBox_CFG_Fac_ND_DiffPress = group("GroupBox_CFG_Fac_ND_DiffPress", 26);
    QWidget *g = f.GroupBox_CFG_Fac_ND_DiffPress;
    // The label is created before its edit because Qt stacks later siblings on top. It spans 108
    // to 204 and the edit 112 to 200, so the label reaches 4 pixels past each side.
    f.Label_CFG_Fac_ND_DiffPressS = Label(g, "Label_CFG_Fac_ND_DiffPressS", S - 4, 18, 96, 25);
    f.Label_CFG_Fac_ND_DiffPressB = Label(g, "Label_CFG_Fac_ND_DiffPressB", B - 4, 18, 96, 25);
    f.EditFloat_CFG_Fac_ND_DiffPressS = Edit(g, "EditFloat_CFG_Fac_ND_DiffPressS", S, 20, 88, -95, 95, 2);
    f.EditFloat_CFG_Fac_ND_DiffPressB = Edit(g, "EditFloat_CFG_Fac_ND_DiffPressB", B, 20, 88, -95, 95, 2);
    f.EditFloat_CFG_Fac_ND_DiffPressSupp = Edit(g, "EditFloat_CFG_Fac_ND_DiffPressSupp", P, 20, 64, 1, 250, 2);
    f.Label_CFG_Fac_ND_DiffPressSupp = Label(g, "Label_CFG_Fac_ND_DiffPressSupp", P + 68, 22, 34, 17);

    f.GroupBox_CFG_Fac_ND_TempGas = group("GroupBox_CFG_Fac_ND_TempGas", 84);
    // g must move to the new box before the row's controls are made, or they would land in the
    // previous row.
    g = f.GroupBox_CFG_Fac_ND_TempGas;
    f.Label_CFG_Fac_ND_TempGasS = Label(g, "Label_CFG_Fac_ND_TempGasS", S - 4, 18, 96, 25);
    f.Label_CFG_Fac_ND_TempGasB = Label(g, "Label_CFG_Fac_ND_TempGasB", B - 4, 18, 96, 25);
    f.EditFloat_CFG_Fac_ND_TempGasS = Edit(g, "EditFloat_CFG_Fac_ND_TempGasS", S, 20, 88, -95, 95, 2);
    f.EditFloat_CFG_Fac_ND_TempGasB = Edit(g, "EditFloat_CFG_Fac_ND_TempGasB", B, 20, 88, -95, 95, 2);
    f.EditFloat_CFG_Fac_ND_TempGasSupp = Edit(g, "EditFloat_CFG_Fac_ND_TempGasSupp", P, 20, 64, 1, 120, 0);
    f.Label_CFG_Fac_ND_TempGasSupp = Label(g, "Label_CFG_Fac_ND_TempGasSupp", P + 68, 22, 34, 17);

    f.GroupBox_CFG_Fac_ND_Power = group("GroupBox_CFG_Fac_ND_Power", 142);
    g = f.GroupBox_CFG_Fac_ND_Power;
    f.Label_CFG_Fac_ND_Power = Label(g, "Label_CFG_Fac_ND_Power", S - 4, 18, 96, 25);
    f.EditFloat_CFG_Fac_ND_Power = Edit(g, "EditFloat_CFG_Fac_ND_Power", S, 20, 88, 0, 95, 2);
    // This edit alone passes an increment, 5; the others keep the default of 1.
    f.EditFloat_CFG_Fac_ND_PowerSupp = Edit(g, "EditFloat_CFG_Fac_ND_PowerSupp", P, 20, 64, 10, 2000, 2, 5);
    f.Label_CFG_Fac_ND_PowerSupp = Label(g, "Label_CFG_Fac_ND_PowerSupp", P + 68, 22, 34, 17);

    // The turbo factor works when the manifold pressure is above 1 bar.
    f.GroupBox_CFG_Fac_ND_Turbo = group("GroupBox_CFG_Fac_ND_Turbo", 200);
    g = f.GroupBox_CFG_Fac_ND_Turbo;
    f.EditFloat_CFG_Fac_ND_Turbo = Edit(g, "EditFloat_CFG_Fac_ND_Turbo", B, 20, 88, -95, 95, 2);
    f.Label_CFG_Fac_ND_Turbo = Label(g, "Label_CFG_Fac_ND_Turbo", 10, 22, 200, 17);

    auto *clear = Make<QPushButton>(panel, "Button_CFG_Fac_Clear", 0, 262, 80, 25);
    // Focus comes by Tab and not by mouse, so clicking the button leaves the focus where it was.
    clear->setFocusPolicy(Qt::TabFocus);
    f.Button_CFG_Fac_Clear = clear;

    // Form defaults: supports 1.00 bar, 90 degrees, 12.00 V; factors 0.10.
    f.EditFloat_CFG_Fac_ND_DiffPressSupp->Set_Position(100);
    f.EditFloat_CFG_Fac_ND_TempGasSupp->Set_Position(90);
    f.EditFloat_CFG_Fac_ND_PowerSupp->Set_Position(1200);
    // All six factor edits have precision 2, so position 10 reads 0.10 in each.
    for (TSpinEditFloat *e : {f.EditFloat_CFG_Fac_ND_DiffPressS, f.EditFloat_CFG_Fac_ND_DiffPressB,
                              f.EditFloat_CFG_Fac_ND_TempGasS, f.EditFloat_CFG_Fac_ND_TempGasB,
                              f.EditFloat_CFG_Fac_ND_Power, f.EditFloat_CFG_Fac_ND_Turbo})
        e->Set_Position(10);
}
