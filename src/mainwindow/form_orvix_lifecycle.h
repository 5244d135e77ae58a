#pragma once

// Start-up and shutdown of the main window, and its small routines that other parts call.
// The handlers themselves are members of TForm_Orvix (form_orvix.h, "start-up and shutdown").

#include "core/file_routines.h"
#include "mainwindow/main_window_state.h"

#include <QSize>
#include <QString>

class QFont;
class QWidget;

// What the start found of the data folder (the settings file's folder, with the car files',
// recordings' and prints' folders in it), for the one message shown once the main window shows.
struct Data_Folder_State
{
    QString Problem;               // the folder the message names; empty when all is well
    bool Made = false;             // the data folder exists
    bool Writable = false;         // a file can be written into the data folder
    bool Settings_Read = false;    // the settings came from its settings file (else the defaults)
    // What stands where a folder that could not be made should be (Problem then names that place):
    // Regular, Pipe, Link (to nothing) or Other; Missing when nothing does, and the folder lacks
    // permission or room.
    File_Kind Standing = File_Kind::Missing;
};
extern Data_Folder_State Data_Folder;
// The message's text: what could not be done at which folder, and what the program runs with.
// Empty when all is well.
QString Data_Folder_Message_Text(const Data_Folder_State &state);
// Application title: Program_Name + "  V" + Program_Version_Text.
extern QString Application_Title;


// Once, after the last window is created and before the message loop.
void Main_After_Create();
// First stage of shutdown.
void Main_Begin_Shutdown();
// Enables the main-window controls that need a connected controller.
void Connected_Controls_Enable(bool on);
// The hint of a float spin edit, padded in front with blanks until it is as wide as the control
// (target_width pixels in its font), then without its first three characters.
QString Main_Hint_Text(const QString &hint, const QFont &font, int target_width);
// Installs the application's hint handling (yellow hints that stay until the mouse leaves; float
// spin edits place theirs below themselves).
void Main_Show_Hint_Install();

// The window bounds in the settings (Position_Width, Position_Height) are outer sizes as the
// Windows builds keep them: the default 816 x 598 is the 800 x 540 root panel at 100 % with the
// frame, caption and menu bar around it. Here the window is the menu bar above the root panel
// (the window manager's frame comes on top), so a stored size is turned into the window size that
// gives the panel the same room, and the panel's size is stored back the same way.
constexpr int Stored_Extra_Width = 816 - 800;
constexpr int Stored_Extra_Height = 598 - 540;
QSize Window_Size_From_Stored(int stored_width, int stored_height, int menu_bar_height);
QSize Stored_Size_Of_Panel(QSize panel);

// The welcome sound; when it plays it arms the seasonal greeting.
void Sound_Welcome_Play();
