// The main window's state as the other windows and the action queue ask for it and change it:
// minimised, maximised or normal, and the skin manager's switch and skin; and the program's
// top-level windows by name.

#include "mainwindow/main_window_state.h"
#include "mainwindow/main_window_implementation_class.h"

#include "core/ui_action.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/skin_manager.h"

#include <QApplication>
#include <QWidget>

QWidget *Window_By_Name(const QString &object_name)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (w->objectName() == object_name)
            return w;
    return nullptr;
}

int Main_Window_Implementation::Main_Window_State()
{
    const Qt::WindowStates state = Form_Orvix ? Form_Orvix->windowState() : Qt::WindowNoState;
    return int(state & Qt::WindowMinimized   ? UI_Window_Minimised
               : state & Qt::WindowMaximized ? UI_Window_Maximised
                                             : UI_Window_Normal);
}

int Main_Window_State() { return Main_Window_Implementation::Instance().Main_Window_State(); }

void Main_Window_Implementation::Main_Window_State_Set(int state)
{
    if (!Form_Orvix)
        return;
    if (state == UI_Window_Minimised)
        Form_Orvix->showMinimized();
    else if (state == UI_Window_Maximised)
        Form_Orvix->showMaximized();
    else
        Form_Orvix->showNormal();
}

void Main_Window_State_Set(int state) { Main_Window_Implementation::Instance().Main_Window_State_Set(state); }

void Main_Window_Implementation::Skin_Manager_Active(bool on)
{
    if (Form_Orvix)
        Form_Orvix->sSkinManager->Set_Active(on);
}

void Main_Window_Implementation::Skin_Manager_Skin(const QString &skin)
{
    if (Form_Orvix)
        Form_Orvix->sSkinManager->Set_SkinName(skin);
}

void Skin_Manager_Skin(const QString &skin) { Main_Window_Implementation::Instance().Skin_Manager_Skin(skin); }

