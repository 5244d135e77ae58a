/*
 * Compares configuration fields with their factory defaults and colours the controls by the
 * result. CFG_Defaults_Highlight is the full pass: it paints a handful of controls by name, then
 * walks the control table, where each row's rule decides whether the comparison counts. Both
 * routes end in Painter::Paint, which accepts a null widget, so a control that isn't found is
 * passed over. The CFG_Paint_ functions offer the same colouring one control at a time, and
 * Edit_CFG_GI_ImpFreqPaint uses them as well as being part of the full pass.
 */
#include "config/cfg_highlight.h"

#include "config/cfg_page_controls.h"
#include "config/cfg_control_table.h"
#include "core_ui/spin_edit_float.h"
#include "link/cfg_default_values.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/f1_view.h"
#include "mainwindow/form_orvix.h"
#include "core_ui/named_widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>

namespace {

struct Painter
{
    // Read once when a Painter is constructed, so one pass uses a single highlight colour, while a
    // later Painter picks up a changed colour setting.
    TColor highlight = Color_Get(Color_MSG_NotDefault_CFG);

    // An edit: the window colour at its default, else the highlight.
    void Edit(QWidget *w, bool at_default) const { Paint(w, at_default ? Color_Window_System : highlight); }
    // A check box or radio button: the button face at its default, else the highlight.
    void Box(QWidget *w, bool at_default) const { Paint(w, at_default ? Color_Button_Face : highlight); }
    static void Window(QWidget *w) { Paint(w, Color_Window_System); }
    static void Face(QWidget *w) { Paint(w, Color_Button_Face); }
    // The window role for every control; an edit shows its background in the base role, a check
    // box or radio button only when it fills its background.
    static void Paint(QWidget *w, TColor c)
    {
        if (!w)
            return;
        Color_Back_Set(w, c);
        if (qobject_cast<QLineEdit *>(w)) {
            // The palette is copied after Color_Back_Set, so writing it back keeps what that call
            // put there and changes only the base role.
            QPalette palette = w->palette();
            palette.setColor(QPalette::Base, Color_To_QColor(c));
            Color_Palette_Set(w, palette);
        } else if (qobject_cast<QAbstractButton *>(w)) {
            w->setAutoFillBackground(true);
        }
    }
};

// Qt's isEnabled is also false when a parent widget is disabled, so a control on a greyed group
// counts as off; null counts as off too.
bool On(const QWidget *w)
{
    return w && w->isEnabled();
}

using CFG_Control_Values::Ticked;

// A control of another group of the pages, found by name.
QWidget *Named(const char *name)
{
    return Form_Orvix ? Named_Widget<QWidget>(Form_Orvix, name) : nullptr;
}

// The table's rows with a highlight rule: painted against their default while the rule holds, else
// in the plain colour of their kind.
void Rows_Paint(const Painter &p)
{
    for (const CFG_Control_Row &row : CFG_Control_Table()) {
        // A rule that doesn't hold leaves this false and the control is reset to its plain colour,
        // which removes an earlier highlight. The None and Own cases use continue instead, so this
        // loop doesn't touch their widget's colour.
        bool paint = false;
        switch (row.Highlight) {
        case CFG_Highlight_Rule::None: continue;
        case CFG_Highlight_Rule::Own:
            if (row.Paint)
                row.Paint();
            continue;
        case CFG_Highlight_Rule::Always: paint = true; break;
        case CFG_Highlight_Rule::While_Caption: paint = On(CFG_Row_Caption(row)); break;
        // A row without a feature test counts as having the feature.
        case CFG_Highlight_Rule::While_Feature: paint = !row.Feature || row.Feature(); break;
        case CFG_Highlight_Rule::While_Enabled: paint = On(CFG_Row_Widget(row)); break;
        case CFG_Highlight_Rule::While_Ticked: {
            CFG_Page_Controls *pages = CFG_Pages();
            QCheckBox *box = pages && row.Governor ? pages->*row.Governor : nullptr;
            // The governing box must be both usable and ticked: ticked but greyed gives the plain
            // colour, as does a missing box.
            paint = On(box) && Ticked(box);
            break;
        }
        }
        QWidget *w = CFG_Row_Widget(row);
        const bool at_default = CFG_Row_Value(row) == row.Default;
        // The cast yields null for a null widget too, so such a row falls through to the edit
        // branches, where Paint ignores it.
        if (qobject_cast<QAbstractButton *>(w)) {
            if (paint)
                p.Box(w, at_default);
            else
                Painter::Face(w);
        } else if (paint) {
            p.Edit(w, at_default);
        } else {
            Painter::Window(w);
        }
    }
}

} // namespace

void CFG_Paint_Edit(QWidget *w, bool at_default)
{
    Painter().Edit(w, at_default);
}

void CFG_Paint_Box(QWidget *w, bool at_default)
{
    Painter().Box(w, at_default);
}

void CFG_Paint_Window(QWidget *w)
{
    Painter::Window(w);
}

void CFG_Paint_Face(QWidget *w)
{
    Painter::Face(w);
}

void CFG_Defaults_Highlight()
{
    // Leaving here also skips the rows' own Paint routines and F1_Apply_Conditions.
    if (Settings.Skin_On || !Form_Orvix || !CFG_Pages())
        return;
    const Config_Class &c = Config_Object;
    const Painter p;
    namespace D = CFG_Default;

    Edit_CFG_GI_ImpFreqPaint();
    p.Edit(Named("EditFloat_CFG_Fac_ND_DiffPressB"), c.Infl_DiffPress_B == D::Infl_DiffPress_B);
    p.Edit(Named("EditFloat_CFG_Fac_ND_DiffPressS"), c.Infl_DiffPress_S == D::Infl_DiffPress_S);
    p.Edit(Named("EditFloat_CFG_Fac_ND_TempGasB"), c.Infl_TempGas_B == D::Infl_TempGas_B);
    p.Edit(Named("EditFloat_CFG_Fac_ND_TempGasS"), c.Infl_TempGas_S == D::Infl_TempGas_S);
    p.Edit(Named("EditFloat_CFG_Fac_ND_Power"), c.Infl_Power == D::Infl_Power);
    // Below this firmware level the field isn't compared, and the edit goes back to the window
    // colour even if its value differs from the default.
    if (FW_Level_64())
        p.Edit(Named("EditFloat_CFG_Fac_ND_Turbo"), c.Infl_Turbo == D::Infl_Turbo);
    else
        Painter::Window(Named("EditFloat_CFG_Fac_ND_Turbo"));
    Rows_Paint(p);

    F1_Apply_Conditions();

}

void Edit_CFG_GI_ImpFreqPaint()
{
    CFG_Page_Controls *f = CFG_Pages();
    if (!f || !f->Label_CFG_GI_ImpPWM || !f->Label_CFG_GI_ImpPWM->isEnabled())
        return;
    // The same Inject_Period can be at default for one byte order and highlighted for the other,
    // so the flag must be known before the comparison means anything.
    const bool big = FW_Ident.FW_Byte_Order_Flag;
    CFG_Paint_Edit(f->Edit_CFG_GI_ImpFreq, Config_Object.Inject_Period
                                               == (big ? CFG_Default::Inject_Period_Big : CFG_Default::Inject_Period_Small));
}
