// The page switch of the main window: every page button, menu item, hot key and remote command
// shows its page through it, with the interactive view, the Tools window's switch and the page
// buttons' colours following.

#include "mainwindow/page_switch.h"

#include "core/calibration_interface.h"
#include "core/settings.h"
#include "core_ui/general_ui.h"
#include "mainwindow/calibration_window_interface.h"
#include "mainwindow/f1_view.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_tools.h"
#include "mainwindow/layout.h"
#include "mainwindow/page_builders.h"
#include "mainwindow/startup_deferral.h"

#include <QAction>
#include <QFrame>
#include <QPalette>
#include <QPushButton>
#include <QWindow>

namespace {

void Caption_Color(QPushButton *button, const QColor &color)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, color);
    button->setPalette(palette);
}

QAction *View_Item(int j)
{
    return Form_Orvix->Menu_Sub_Item(2, j);
}

void Check_View_Item(int j, bool checked)
{
    if (QAction *item = View_Item(j)) {
        item->setCheckable(true);
        item->setChecked(checked);
    }
}

} // namespace

// ---- Page switch -------------------------------------------------------------------------------

std::uint8_t GEN_First_Available_Page()
{
    for (int k = 0; k < 6; ++k)
        if (Page_Available[k])
            return std::uint8_t(k);
    return 0; // no page flagged: the calibration diagram stays the page of last resort
}

void GEN_Page_Panels_Show(std::uint8_t n)
{
    for (int k = 0; k < 6; ++k) {
        if (k == n)
            GEN_Layout_Owed_Page(k);
        GEN_Page_Panel(k)->setVisible(k == n);
        if (k == n && Page_Available[k])
            Settings.Page_Number = k;
    }
}

void GEN_Page_Show(std::uint8_t n)
{
    if (!Form_Orvix)
        return;
    TForm_Orvix &f = *Form_Orvix;
    Settings.Page_Number = -1;
    if (n > 5)
        n = GEN_First_Available_Page();
    GEN_Page_Panels_Show(n);
    if (Settings.Page_Number == -1)
        GEN_Page_Panels_Show(GEN_First_Available_Page());
    if (Settings.Page_Number == -1) { // nothing flagged at all
        Settings.Page_Number = 0;
        GEN_Layout_Owed_Page(0);
        GEN_Page_Panel(0)->show();
    }
    Calibration_Layout().TAB_Show(Settings.Page_Number == 2);
    f.Panel_GEN_ACB->setVisible(Settings.Page_Number == 0 && !Settings.GEN_Extended);
    Check_View_Item(0, Settings.F1_Design);
    F1_Design_Before_Show();
    f.Panel_GEN->setVisible(Settings.F1_Design);
    Check_View_Item(1, Settings.GEN_Extended);
    if (!f.Panel_GEN->isHidden())
        Caption_Color(f.Button_GEN, Color_Value_To_QColor(clRed));
    TLS_Interactive_Show(Settings.F1_Design);
}

void GEN_Page_Buttons_Color()
{
    if (!Form_Orvix)
        return;
    TForm_Orvix &f = *Form_Orvix;
    const QColor normal = Color_Value_To_QColor(Settings.Font_Color), red = Color_Value_To_QColor(clRed);
    Caption_Color(f.Button_GEN, normal);
    for (int k = 0; k < 6; ++k)
        if (k != 2)
            Caption_Color(static_cast<QPushButton *>(GEN_Page_Button(k)), normal);
    Caption_Color(f.Button_TAB, Settings.Page_Number == 2 ? red : normal);
    Calibration_Prompt_Answers().TAB_Color();
    if (Settings.Page_Number == 0)
        Caption_Color(f.Panel_GEN->isHidden() ? f.Button_CLB : f.Button_GEN, red);
    else if (Settings.Page_Number >= 1 && Settings.Page_Number <= 5)
        Caption_Color(static_cast<QPushButton *>(GEN_Page_Button(Settings.Page_Number)), red);
}

void GEN_Select_Page(std::uint8_t n)
{
    if (!Form_Orvix)
        return;
    TForm_Orvix &f = *Form_Orvix;
    // A page asked for on the window on the screen has what start-up left for later built first;
    // not one asked for before the window's first paint (a timer of the start), which waits with
    // the rest.
    if (Startup_Waiting() && f.isVisible() && f.windowHandle() && f.windowHandle()->isExposed())
        Startup_Deferral::Instance().Release();
    if (Settings.F1_Design) {
        // Page 0 toggles between the interactive view and the diagram; any other page hides it.
        const bool was_showing = !f.Panel_GEN->isHidden();
        Settings.F1_Design = false;
        GEN_Page_Show(n);
        Settings.F1_Design = true;
        Check_View_Item(0, true);
        if (n == 0)
            f.Panel_GEN->setVisible(!was_showing);
    } else {
        GEN_Page_Show(n);
    }
    GEN_Page_Buttons_Color();
    if (n != 3 && Page_Builders.OSC)
        Page_Builders.OSC->Measure_Off();
}

void GEN_Next_Page()
{
    if (!Form_Orvix)
        return;
    const TForm_Orvix &f = *Form_Orvix;
    int n = Settings.Page_Number;
    if (!(n == 0 && Settings.F1_Design && !f.Panel_GEN->isHidden())) {
        // The next page whose flag is set; past the last one, the first available page.
        do
            ++n;
        while (n <= 5 && !Page_Available[n]);
    }
    if (n > 5 || n < 0)
        n = GEN_First_Available_Page();
    GEN_Select_Page(std::uint8_t(n));
}
