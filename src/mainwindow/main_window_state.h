#pragma once
// The main window's state and the program's top-level windows, for the windows and units that
// ask for them without starting or stopping anything (the start-up and shutdown are
// form_orvix_lifecycle.h).

#include <QString>

class QWidget;

// The main window's state as UI_Window_Normal, UI_Window_Minimised or UI_Window_Maximised, and
// its change (nothing without the window).
int Main_Window_State();
void Main_Window_State_Set(int state);
// The skin manager of the main window: on or off, and its skin (nothing without the window).
void Skin_Manager_Skin(const QString &skin);
// A top-level window of the program by its object name ("Form_Tools"); nullptr when there is none.
QWidget *Window_By_Name(const QString &object_name);
