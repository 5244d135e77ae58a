#pragma once

// Page 10 of the configuration editor: the car and owner data of the current car file, the
// workshop's service address and guarantee texts, the search over the saved car files, and New.
// The fields hold byte strings in the language's code page; the page shows them converted and
// stores typed text converted back, so a value nobody edited keeps its bytes.


#include <QDir>
#include <QString>
#include <QStringList>

class QWidget;

// What the car page's controls (page 10) report to the editor (View opens the clients database
// window, which its builder connects itself).
enum class Car_Page_Event
{
    Edit_Changed,   // a car or owner edit, or one of the three memos, was changed by the user
    Number_Changed, // the car number edit was changed by the user
    Search_Changed, // the search text was changed by the user
    Search_Toggled, // Find went down or up
    Again,
    New,
    Print,
    Date_Today,
};

struct Car_Page_Class
{
    // The search over the car files of Search_Folder (the car-file folder when the search began): the files in name order and the position of the
    // last match (-1 before the first); Open while a search position exists.
    bool Search_Open = false;
    QString Search_Folder;
    QStringList Search_Files;
    int Search_Position = -1;
    QString Search_Remembered_Name; // "CFG_File_Name" when Find went down
    bool Filling = false;           // the controls are being filled: their changes are not stored
};
extern Car_Page_Class Car_Page;

// The fields into the page's controls; the car-file status label follows.
void Car_Data_To_Controls();
// Enables or disables the captions, edits and the remarks memo of the car and owner data (the
// number edit and the search controls stay as they are).
void Car_Data_Enable(bool enable);
// A control of the page reports an event (`control` is the edit or memo concerned), or a key in one
// of its edits (true: the key moved the focus and is used up).
void Car_Page_Event_Handle(Car_Page_Event event, QWidget *control);
bool Car_Page_Key(QWidget *edit, int key);

// The number edit changed: trimmed, cut to 8 characters, made the current file name.
void Car_Number_Changed();
// The search.
bool CFG_Car_Owner_Match(const QString &text);
bool Car_File_Matches(const QString &folder, const QString &file_name, const QString &text);
void Car_Search_First();
void Car_Search_Next();
void Car_Search_Toggled(bool down);
void Car_Search_Text_Changed();
void Car_Captions_Reset();
// New car: car and owner data cleared, no file name, focus to the number edit.
void Car_Owner_New();
