// The main window as the layers below it see it: one implementation of every interface they declare
// for it, registered in each slot. Its members are defined in the units that own the work; here are
// only those of no single unit: a routine of a window or timer guarded by its being there, the window
// itself, and the language pass, user fonts and info line that the libraries below it carry out.

#include "mainwindow/main_window_implementation.h"
#include "mainwindow/main_window_implementation_class.h"

#include "core_ui/lng_apply.h"
#include "core_ui/diagnostics_language_interface.h"
#include "core_ui/user_font.h"
#include "core/settings.h"
#include "mainwindow/design_geometry.h"
#include "link/link_window_interface.h"
#include "link/port_search.h"
#include "mainwindow/form_options.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/status_line.h"

#include <QLabel>
#include <QTimer>

void Main_Window_Implementation::Port_Search_Auto_Set(bool on)
{
    if (Timer_Get_List)
        Port_Auto_Search_Set(on);
}

void Main_Window_Implementation::Settings_EB_Armed()
{
    if (Form_Orvix && Form_Orvix->Timer_EB)
        Form_Orvix->Timer_EB->start(10000);
}

void Main_Window_Implementation::LNG_Apply_All() { ::LNG_Apply_All(); }

void Main_Window_Implementation::LNG_Apply_Menus() { ::LNG_Apply_Menus(); }

void Main_Window_Implementation::Main_Fonts_Refresh() { ::Main_Fonts_Refresh(); }

void Main_Window_Implementation::Options_Skin_Enable()
{
    if (Form_SET)
        Form_SET->Options_Skin_Enable();
}

void Main_Window_Implementation::OBD_Labels_Font(int n) { OBD_Labels_Design_Font(n); }

void OBD_Labels_Design_Font(int n)
{
    ::OBD_Labels_Font(n);
    // The size from the settings is a design size, as every font of the pages.
    if (Settings.OBD_Font_Size <= 0)
        return;
    const QList<QLabel *> labels = Diagnostics_Fonts().OBD_Value_Labels();
    for (int i = 0; i < n && i < labels.size(); ++i)
        if (labels[i])
            GEN_Set_Design_Font(labels[i], labels[i]->font());
}

void Main_Window_Implementation::LNG_Apply_Pages() { ::LNG_Apply_Pages(); }

void Main_Window_Implementation::IND_Add_Message(const QString &text, Color_Item_Id colour_item)
{
    if (QvIND_Class *line = QvIND())
        line->IND_Add_Message(text, colour_item);
}

QWidget *Main_Window_Implementation::Main_Window_Widget() { return Form_Orvix; }

void Main_Window_Implementation::Info_Line_Update() { Link_Indicators().Info_Line_Update(); }

Main_Window_Implementation &Main_Window_Implementation::Instance()
{
    static Main_Window_Implementation implementation;
    return implementation;
}

Window_Settings_Interface &Window_Settings_Instance() { return Main_Window_Implementation::Instance(); }
Window_Settings_Apply_Interface &Window_Settings_Apply_Instance() { return Main_Window_Implementation::Instance(); }
UI_Action_Window_Interface &UI_Action_Window_Instance() { return Main_Window_Implementation::Instance(); }
Window_Texts_Interface &Window_Texts_Instance() { return Main_Window_Implementation::Instance(); }
Window_Fonts_Interface &Window_Fonts_Instance() { return Main_Window_Implementation::Instance(); }
Message_Spinner_Interface &Message_Spinner_Instance() { return Main_Window_Implementation::Instance(); }

void Main_Window_Register()
{
    Window_Settings.Register(&Window_Settings_Instance());
    Window_Settings_Apply.Register(&Window_Settings_Apply_Instance());
    UI_Action_Window.Register(&UI_Action_Window_Instance());
    Window_Texts.Register(&Window_Texts_Instance());
    Window_Fonts.Register(&Window_Fonts_Instance());
    Message_Spinner.Register(&Message_Spinner_Instance());
}
