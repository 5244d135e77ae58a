/*
 * Carries the firmware's feature switches over to the main window and to the configuration,
 * calibration and OBD pages, and performs the visible steps of the update check. Form_Orvix, the
 * page builders and the single controls are tested for null at each call, so a page that is not
 * built yet is simply passed over.
 */
#include "link_ui/firmware_switches.h"
#include "mainwindow/page_builders.h"

#include "core/msg.h"
#include "core/settings.h"
#include "core_ui/desktop_open.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link_ui/cfg_page_link_interface.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

template <class W>
void Enable(W *control, bool on)
{
    if (control)
        control->setEnabled(on);
}

template <class W>
void Show(W *control, bool on)
{
    if (control)
        control->setVisible(on);
}

}   // namespace

void FW_Switches_Show(const FW_Feature_Switches &sw)
{
    // Without the main window nothing is applied, the pages included, so the switches have to be
    // applied again once it exists.
    if (!Form_Orvix)
        return;
    TForm_Orvix &f = *Form_Orvix;

    // Menus.
    Enable(f.Menu_Tools_Valve, sw.Menu_Tools_Valve);
    // The maintenance item is only ever switched on here (small family from 360, the variant):
    // the byte-order family keeps it as it stands and has its own service-timer layout.
    if (sw.Menu_Tools_TS)
        Enable(f.Menu_Tools_TS, true);

    // The configuration pages' groups.
    CFG_Page_Link().FW_Switches_Show(sw);
    if (Calibration_Pages_Builder *pages = Page_Builders.CLB_Pages) {
        // The tick is only removed here, not set: with Fac_Diagram_Untick false the box keeps its
        // state.
        if (sw.Fac_Diagram_Untick)
            pages->FAC_Diagram_Check(false);
        pages->FAC_Diagram_Enable(sw.Fac_Diagram_Enabled);
    }
    if (OBD_Page_Builder *obd = Page_Builders.OBD)
        obd->Factors_Clear_Enable(sw.OBD_On_Enabled);

    // Indicator column.
    Show(f.Panel_GEN_Range, sw.Panel_GEN_Range);
    // One-way like the timer below: a false switch neither releases the button nor stops the
    // timer.
    if (f.Button_GEN_ID && sw.Button_GEN_ID_Down)
        f.Button_GEN_ID->setChecked(true);
    if (f.Timer_Injection_Diagram && sw.Injection_Diagram_Timer)
        f.Timer_Injection_Diagram->start();
}

void FW_About_Firmware_Enable(bool on)
{
    if (Form_Orvix)
        Enable(Form_Orvix->Menu_About_FirmWare, on);
}

void FW_Update_Message(MSG_Kinds kind)
{
    MSG_Show(kind, kind == MSG_Kinds::Incompatible ? Config_Object.Program_Name : QString(), clBlack);
}

void FW_Download_Page_Open()
{
    // StrictMode turns a malformed address into an invalid QUrl instead of quietly correcting it.
    if (!Settings.Internet_Download.trimmed().isEmpty())
        Desktop_Open_Url(QUrl(FW_Download_Url(Settings.Internet_Download), QUrl::StrictMode));
}

void FW_Main_Window_Enable(bool on)
{
    if (Form_Orvix)
        Form_Orvix->setEnabled(on);
}
