// The diagnostics as the layers below them see them: one implementation of every interface they
// declare for them, registered in each slot. Its members are defined in the units that own the work;
// here are only those of no single unit: a window shown, a routine of a window guarded by its being
// there, a box read.

#include "diagnostics/diagnostics_implementation.h"
#include "diagnostics/diagnostics_implementation_class.h"

#include "core/general.h"
#include "config/diagnostics_config_interface.h"
#include "core/diagnostics_interface.h"
#include "core_ui/diagnostics_language_interface.h"
#include "link/diagnostics_link_interface.h"
#include "link_ui/diagnostics_live_interface.h"
#include "mainwindow/diagnostics_window_interface.h"
#include "diagnostics/diagnostics_forms.h"
#include "diagnostics/form_obd_err_set.h"
#include "link/config_class.h"
#include "diagnostics/obd_clearing.h"
#include "diagnostics/obd_page.h"
#include "diagnostics/obd_page_controls.h"
#include "diagnostics/obd_scan_rows.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/small_dialogs.h"
#include "link/decoders.h"
#include "link/diagnostics_data.h"
#include "mainwindow/diagnostics_window_interface.h"

#include <QCheckBox>
#include <QLabel>

std::array<OBD_Scan_Row, 9> OBD_Scan_Rows{};

bool Diagnostics_Implementation::OBD_On_Checked()
{
    // A missing page or a missing box counts as unchecked. The order of the tests matters, since
    // each one guards the next dereference.
    const OBD_Page_Controls *page = OBD_Page_Controls_Get();
    return page && page->CheckBox_OBD_On && page->CheckBox_OBD_On->isChecked();
}

void Diagnostics_Implementation::OBD_Err_Clear_Form_Fill()
{
    // With Set_Filled false the call is ignored, so this refreshes a form that is already filled
    // and does not start a first fill.
    if (Form_OBD_Err_Set && OBD_Err_State.Set_Filled)
        Form_OBD_Err_Set->Form_Fill();
}

void Diagnostics_Implementation::Drive_Test_Show() { Show_Centred(Form_Bv_Drive); }

void Diagnostics_Implementation::RxTx_Data_Show() { Show_Centred(Form_RxTx_Data); }

void Diagnostics_Implementation::PV_Show() { Show_Centred(Form_PV); }

void Diagnostics_Implementation::MAP_Temper_Show() { Show_Centred(Form_MAP_Temper); }

void Diagnostics_Implementation::OBD_Err_Counter_Show()
{
    // Nothing is kept for later: a call while the window is hidden leaves the label as it was, so
    // another call is needed once the window shows.
    if (Form_OBD_Err_Set && Form_OBD_Err_Set->isVisible() && Form_OBD_Err_Set->Label_OBD_Err_CNT_Data)
        Form_OBD_Err_Set->Label_OBD_Err_CNT_Data->setText(QString::number(Config_Object.OBD_ERR_Counter));
}

void Diagnostics_Implementation::Drive_Test_Update()
{
    // Only existence is tested here, not visibility, so a hidden window is updated as well.
    if (Form_Bv_Drive)
        Form_Bv_Drive->Drive_Test_Update();
}

void Diagnostics_Implementation::PV_Ratio_Update()
{
    if (Form_PV)
        Form_PV->PV_Ratio_Update();
}

void Diagnostics_Implementation::RxTx_Data_Add_Line(const QString &line)
{
    // A line that comes while the window is absent or hidden is dropped, not queued.
    if (Form_RxTx_Data && Form_RxTx_Data->isVisible())
        Form_RxTx_Data->RxTx_Data_Add_Line(line);
}

void Diagnostics_Implementation::RxTx_Eeprom_Show()
{
    // The block length is taken from the decoders at the moment of the call, so it must still
    // belong to the block being shown.
    if (Form_RxTx_Data && Form_RxTx_Data->isVisible())
        Form_RxTx_Data->RxTx_Eeprom_Show(Decoders.NUM_Block_Bytes);
}

void Diagnostics_Implementation::RxTx_Frame_Show(RxTx_Frame_Kind kind, const QByteArray &bytes)
{
    if (Form_RxTx_Data && Form_RxTx_Data->isVisible())
        Form_RxTx_Data->RxTx_Frame_Show(kind, bytes);
}

bool Diagnostics_Implementation::MapT_Refresh_Checked()
{
    // Without the window the answer is false, the same as for an unchecked box.
    return Form_MAP_Temper && Form_MAP_Temper->CheckBox_MapT_Refresh->isChecked();
}

void Diagnostics_Implementation::MAP_Temper_List_Fill()
{
    if (Form_MAP_Temper)
        Form_MAP_Temper->MAP_Temper_List_Fill();
}

// This goes through the class and not through Form_Inject_Detect, so it is called even when that
// pointer is null.
void Diagnostics_Implementation::Inject_Detect_Button(bool down) { TForm_Inject_Detect::Button_Click(down); }

void Diagnostics_Implementation::Inject_Detect_Animate()
{
    if (Form_Inject_Detect)
        Form_Inject_Detect->Inject_Detect_Animate();
}

void Diagnostics_Implementation::Inject_Detect_Result()
{
    // With a window, the flag is left to its result routine. Without one, no such routine runs, so
    // the flag is dropped here and does not stay set.
    if (Form_Inject_Detect)
        Form_Inject_Detect->Inject_Detect_Result();
    else
        Diagnostics_Data.Inject_Detect_Flag = false;
}

Diagnostics_Implementation &Diagnostics_Implementation::Instance()
{
    // Built on the first call and kept until the program ends, so the pointers handed to the slots
    // stay valid for the whole run.
    static Diagnostics_Implementation implementation;
    return implementation;
}

void Diagnostics_Register_All()
{
    // All twelve slots get the same object, each as the base class it asks for, so state kept in
    // the object would be common to them. A further interface needs both a base in the class
    // declaration and a Register line here.
    Diagnostics_Implementation &implementation = Diagnostics_Implementation::Instance();
    Diagnostics_Settings.Register(&implementation);
    Diagnostics_UI_Actions.Register(&implementation);
    Diagnostics_Script_Steps.Register(&implementation);
    Diagnostics_Link_Events.Register(&implementation);
    Diagnostics_Reply_Views.Register(&implementation);
    Diagnostics_Language.Register(&implementation);
    Diagnostics_Fonts.Register(&implementation);
    Diagnostics_Windows.Register(&implementation);
    Diagnostics_Layout.Register(&implementation);
    Diagnostics_Live.Register(&implementation);
    Diagnostics_Frame_Monitor.Register(&implementation);
    Diagnostics_Config_Page.Register(&implementation);
}

