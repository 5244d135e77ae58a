#pragma once

// The service report of the running program: the page now shown, the layout name and the marks,
// and the routines that tie the page to the main window, the car file and the layout file.

#include "service/prn_layout.h"
#include "service/prn_print.h"

#include <QObject>
#include <QStringList>

#include <optional>

struct PRN_Report_State
{
    PRN_Page Page;
    bool Printed = false;  // Print was pressed since the last car-file write
    bool Design = false;   // the layout window is open
    bool Drag = false;
    bool Day_Always = false; // the layout window's "always set the second service date"
    int Layout_Writes = 0;   // layout files written (counted for the checks of the layout window)
    QStringList Not_Understood_Told; // layout files found to be no layout, told once a run
    // While a car-file save the page asked waits for the connect script: the page as it stood
    // then, whose service-book cells the save writes also when the window has closed since, and
    // the indicators of a Print as they stood at it.
    std::optional<PRN_Page> Save_Page;
    std::optional<PRN_Printed_Values> Save_Printed;
};
extern PRN_Report_State PRN_Report;

// What the report tells the print window, which connects to it while it exists.
class PRN_Report_Events : public QObject
{
    Q_OBJECT
signals:
    void Changed();       // the page changed: the window shows it again
    void Texts_Changed(); // only texts of boxes changed
};
PRN_Report_Events &PRN_Report_Notifier();

// The main window's fields and values as the page reads them (empty without a main window).
PRN_Main_Fields PRN_Main_Fields_Read();
void PRN_Main_Field_Write(int item, const QString &text);
PRN_Live_Source PRN_Live_Source_Read();
PRN_Printed_Values PRN_Printed_Values_Read();
PRN_Pictures PRN_Pictures_Read();

QString PRN_Layout_Name();            // the settings' layout name, "QV_Default" when empty
void PRN_Layout_Name_Set(const QString &name);
bool PRN_Car_File_Current();          // a car file is current

// The layout of the current name onto the page (the default layout when its file does not exist, or
// holds no layout: then with one message a run, the file left as it is), the main window's fields
// copied in and the service-time cells read from the current car file.
void PRN_Layout_Load();
// While the print window is open: the car file and the layout saved.
void PRN_Page_Save();
// Saved, reloaded, the main window's fields copied in again.
void PRN_Page_Refresh();
// The built-in layout after the page was saved; the name becomes "QV_Default".
void PRN_Layout_Default();
void PRN_Page_From_Main();
void PRN_Live_Values_Fill();
void PRN_Program_Fill();
// Message kind 3 for an installation date that is not a date.
void PRN_Second_Date_Run();
