/*
 * Passes calls on to the sensitivity window (Form_RPM) and the divider window (Form_DIV). The free
 * functions go through Calibration_Implementation::Instance(), whose methods test the window
 * pointer, and for some calls its mode or visibility, before they use it. Without the window a
 * call does nothing, or returns false or 0. RPM_Tools_Connect stands apart: it wires two page
 * buttons and needs the main window to exist first.
 */
#include "calibration/rpm_tools_ui.h"
#include "calibration/calibration_implementation_class.h"

#include "calibration/form_div.h"
#include "calibration/form_rpm.h"
#include "config/cfg_page_controls.h"
#include "config/cfg_rpm_mirror.h"
#include "core_ui/spin_edit_float.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/startup_deferral.h"

#include <QPushButton>
#include <QSignalBlocker>

void RPM_Tools_Connect()
{
    if (!Form_Orvix)
        return;
    // The configuration pages' controls that wait while the program starts are connected once they
    // are built.
    static bool pending = false;
    if (!CFG_Pages_Built() && Startup_Build_Later(pending, &RPM_Tools_Connect))
        return;
    CFG_Page_Controls &f = *CFG_Pages();
    // Each run that gets this far adds connections, so a second one would make a click act twice.
    // The button is also the context object, so its connection ends with it.
    if (QPushButton *divider = f.RPM_Divider_Tool_Button())
        QObject::connect(divider, &QPushButton::clicked, divider, [] {
            // Form_DIV is looked up at the click, so the window may be created after the
            // connection is made.
            if (Form_DIV)
                Form_DIV->show();
        });
    if (QPushButton *set = f.RPM_Signal_Tool_Button())
        QObject::connect(set, &QPushButton::clicked, set, [] { Button_CFG_DiagnosticsRPMClick(); });
}

void Calibration_Implementation::RPM_Diagnostics_Reply()
{
    if (Form_RPM)
        Form_RPM->RPM_Diagnostics_Reply();
}

void RPM_Tools_Diagnostics_Reply() { Calibration_Implementation::Instance().RPM_Diagnostics_Reply(); }

bool Calibration_Implementation::RPM_Start_Down()
{
    return Form_RPM && Form_RPM->Diagnostics_Mode && Form_RPM->Button_RPM_StartStop->isChecked();
}

bool RPM_Tools_Start_Down() { return Calibration_Implementation::Instance().RPM_Start_Down(); }

void Calibration_Implementation::RPM_Form_Translate()
{
    // Only while the page's "Set" button holds the window open.
    if (Form_RPM && RPM_Form_Open())
        Form_RPM->RPM_Form_Translate();
}

void RPM_Tools_Form_Translate() { Calibration_Implementation::Instance().RPM_Form_Translate(); }

// 0 doubles as the answer while there is no window to ask.
int Calibration_Implementation::RPM_Level_Index(int level)
{
    return Form_RPM ? Form_RPM->RPM_Level_Index(level) : 0;
}

int RPM_Tools_Level_Index(int level) { return Calibration_Implementation::Instance().RPM_Level_Index(level); }

void Calibration_Implementation::RPM_Histogram_Draw()
{
    if (Form_RPM)
        Form_RPM->RPM_Histogram_Draw();
}

void RPM_Tools_Histogram_Draw() { Calibration_Implementation::Instance().RPM_Histogram_Draw(); }

void Calibration_Implementation::RPM_Diagnostics_Live()
{
    if (Form_RPM && Form_RPM->Diagnostics_Mode)
        Form_RPM->RPM_Live_Show();
}

void RPM_Tools_Diagnostics_Live() { Calibration_Implementation::Instance().RPM_Diagnostics_Live(); }

void Calibration_Implementation::RPM_Div_Live()
{
    if (Form_DIV && Form_DIV->isVisible())
        Form_DIV->RPM_Div_Live();
}

void RPM_Tools_Div_Live() { Calibration_Implementation::Instance().RPM_Div_Live(); }

void Calibration_Implementation::RPM_Div_Close()
{
    if (Form_DIV && Form_DIV->isVisible())
        Form_DIV->close();
}

void RPM_Tools_Div_Close() { Calibration_Implementation::Instance().RPM_Div_Close(); }

void Calibration_Implementation::RPM_Timer_Set(int ms)
{
    if (Form_RPM && Form_RPM->UpDown_RPM_Timer) {
        // Keeps the control's change signal from firing for a value set by the program; signals
        // return when the block ends.
        const QSignalBlocker quiet(Form_RPM->UpDown_RPM_Timer);
        Form_RPM->UpDown_RPM_Timer->Set_Position(ms);
    }
}
