/*
 * Moves the main window between its connected and disconnected states. The two routines are
 * counterparts: both switch the controls through Connected_Controls_Enable and exchange the port
 * button for the traffic lamp. Either may be called without a window and then does only the steps
 * that need none.
 */
#include "link_ui/connection_windows.h"
#include "link_ui/cfg_page_link_interface.h"
#include "mainwindow/page_builders.h"

#include "link/config_class.h"
#include "link/link_engine.h"
#include "link/link_window_interface.h"
#include "link/port_search.h"
#include "link_ui/form_port.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_orvix_lifecycle.h"
#include "mainwindow/form_psw.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

// The button and the lamp get opposite visibility, so one replaces the other.
void Select_Port_Button_Show(TForm_Orvix *form, bool show)
{
    if (!form)
        return;
    if (form->Button_INF_SelectPort)
        form->Button_INF_SelectPort->setVisible(show);
    if (form->Label_INF_Status)
        form->Label_INF_Status->setVisible(!show);
}

void Link_Connected_Windows(TForm_Orvix *form)
{
    // The search has found its controller.
    if (Port_Search.Port_Form_Shown)
        Port_Form_Close();
    if (!form)
        return;
    if (QLabel *name = form->Label_INF_Error) {
        name->setText(Config_Object.Program_Name);
    }
    Connected_Controls_Enable(true);
    Select_Port_Button_Show(form, false);
    // A connection alone is not enough for the loader entry; it follows App_Answering.
    if (form->Menu_Tools_Loader)
        form->Menu_Tools_Loader->setEnabled(Link_Engine.App_Answering);
    // The password reply came before this point: its lock goes over what was just enabled, and the
    // caption names the owner now that the controller counts as connected.
    PSW_Lock_Controls();
}

void Link_Disconnected_Windows(TForm_Orvix *form)
{
    if (form) {
        // The calibration pages' builder may be absent, and then there is no idle run to update.
        if (Calibration_Pages_Builder *pages = Page_Builders.CLB_Pages)
            pages->Idle_Run_Check(false);
        if (form->Label_ERR_FrequencyCPU_Data)
            form->Label_ERR_FrequencyCPU_Data->setText(QStringLiteral("0"));
        if (form->Label_ERR_FrequencyCPU_Err)
            form->Label_ERR_FrequencyCPU_Err->hide();
    }
    // Runs without a window too, so it stands outside the block above.
    Connected_Controls_Enable(false);
    if (!form)
        return;
    CFG_Page_Link().Cylinder_Range_Free();
    Select_Port_Button_Show(form, true);
    // Averaging ends with the link: its timer halts and the button returns to "A", as after
    // DATA_Avg_Stop.
    if (form->Timer_AVR)
        form->Timer_AVR->stop();
    if (form->Button_GEN_AVR)
        form->Button_GEN_AVR->setText(QStringLiteral("A"));
}
